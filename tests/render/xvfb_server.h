#pragma once
// A private Xvfb server for the window tests: it picks a free display itself
// (-displayfd), so tests running side by side never collide, and it is shut
// down with the fixture.
#include <string>
#include <sys/types.h>

#include <vector>

namespace gw::render::testing_support {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server; false with the reason in `error` (e.g. no Xvfb).
  bool Start(std::string& error);
  void Stop();
  const std::string& Display() const { return m_strDisplay; }

 private:
  pid_t m_nPid = -1;
  std::string m_strDisplay;
};

// Runs a command line with extra environment, capturing stdout and stderr.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, int timeoutSeconds);

// Closes the top-level window of that title on the display, as a player's click would end
// it (its client is disconnected); false when no such window is open.
bool CloseWindowTitled(const std::string& display, const std::string& title);

}  // namespace gw::render::testing_support
