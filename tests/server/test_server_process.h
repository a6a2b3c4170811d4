#pragma once
// The real gravewick-server executable, started for a test and stopped with a signal.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gw::server::test {

std::string ReadFile(const std::filesystem::path& path);

// A loopback port nobody listens on right now (bound, read and released).
int FreeLoopbackPort();

class ServerProcess {
 public:
  // Starts the server on a free loopback port with its output in dir/server.out;
  // bDefaultDb adds --db sqlite:dir/gravewick.db. Port() is 0 when it did not start.
  ServerProcess(const std::filesystem::path& dir, std::vector<std::string> extra, bool bDefaultDb = true);
  ~ServerProcess();
  std::uint16_t Port() const { return m_port; }
  // Sends a signal and waits for the exit; returns the exit code, or 128 + signal,
  // or -1 when the server is not running.
  int Stop(int signal);
  std::string Output() const { return ReadFile(m_log); }

 private:
  std::filesystem::path m_log;
  pid_t m_pid = -1;
  std::uint16_t m_port = 0;
};

}  // namespace gw::server::test
