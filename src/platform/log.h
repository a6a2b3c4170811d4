#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/logger.h>

namespace gw {

// The engine log. Lines go to standard error by default (standard output belongs to
// the automation driver's JSON), and optionally to a file as well.
namespace log {

// The shared logger ("gw"); created on first use with a standard-error sink.
spdlog::logger& Get();
// Adds a file sink (appending). Returns false with a line on standard error when the
// file cannot be opened; the log then goes on to standard error alone.
bool AddFile(const std::string& path);
// Extra sinks (tests capture lines this way).
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void SetLevel(spdlog::level::level_enum level);

// Keeps every line logged while it lives; for tests that check what was reported.
class Capture {
 public:
  Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  ~Capture();
  std::vector<std::string> lines() const;
  // True when some line contains `text`.
  bool Contains(std::string_view text) const;

 private:
  std::shared_ptr<spdlog::sinks::sink> m_sink;
};

}  // namespace log

// Short forms used throughout the game ("WWW Error: ...", "m_fHP : ...").
template <class... Args>
void LogInfo(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  log::Get().info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void LogWarning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  log::Get().warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void LogError(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  log::Get().error(fmt, std::forward<Args>(args)...);
}

}  // namespace gw
