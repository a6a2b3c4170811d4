#pragma once
// One line per answered request. Request text is escaped before it is written,
// and a player appears only as a short hash of its device identifier.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace gw::server {

// Bytes below 0x20, 0x7F, non-ASCII bytes, '"' and '\' become \xNN, so a request
// cannot forge log lines or fields.
std::string EscapeForLog(std::string_view strText);

// The part of a request target that may be logged: the path before the query, and
// before an encoded '?' (%3F), so an identifier cannot ride in with one.
std::string LoggedPath(std::string_view strTarget);
// The same into out, which keeps its storage from request to request.
void AssignLoggedPath(std::string_view strTarget, std::string& out);

struct AccessRecord {
  std::string_view strRemote;
  std::string_view strMethod;
  std::string_view strPath;  // the path only: the query carries the device identifier
  int nStatus = 0;
  std::size_t nBytes = 0;
  std::int64_t nMicros = 0;
  std::string_view strPlayerHash;
};

class AccessLog {
 public:
  // strTarget: "-" for standard output, "off" for none, otherwise a file to append to.
  explicit AccessLog(const std::string& strTarget);
  ~AccessLog();
  bool Enabled() const { return m_logger != nullptr; }
  void Write(const AccessRecord& record);
  void Flush();

 private:
  std::shared_ptr<spdlog::logger> m_logger;
};

}  // namespace gw::server
