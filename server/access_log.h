#pragma once
// One line per answered request. Request text is escaped before it is written,
// and a player appears only as a short hash of its device identifier.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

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

// Lines are written whole with one system call per batch: a request thread gathers the
// lines of the requests it answers in one turn of its loop and writes them together
// (HttpServer), so threads do not take turns on the log for every request.
class AccessLog {
 public:
  // strTarget: "-" for standard output, "off" for none, otherwise a file to append to;
  // throws std::runtime_error when the file cannot be opened.
  explicit AccessLog(const std::string& strTarget);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;
  bool Enabled() const { return m_fd >= 0; }
  // Appends the record's line, local time first, to out.
  static void Format(const AccessRecord& record, std::string& out);
  // Whole lines, written at once.
  void WriteLines(std::string_view lines);
  void Write(const AccessRecord& record);

 private:
  int m_fd = -1;
  bool m_bOwnFd = false;
  std::mutex m_mutex;  // one batch after another, never two mixed
};

}  // namespace gw::server
