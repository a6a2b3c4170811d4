#include "server/access_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace gw::server {

namespace {

void AppendEscaped(std::string_view strText, std::string& out) {
  static constexpr char HEX[] = "0123456789abcdef";
  for (char ch : strText) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      out += "\\x";
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
}

template <typename Number>
void AppendNumber(Number n, std::string& out) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  (void)ec;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// "2026-12-23T08:00:00.000+00:00 ": the local time, its zone's offset from UTC.
void AppendLocalTime(std::string& out) {
  using namespace std::chrono;
  const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(now / 1000);
  // The date and time to the second, worked out once a second by each thread.
  struct Cached {
    std::time_t seconds = -1;
    char text[20];
    char zone[7];
  };
  thread_local Cached cached;
  if (cached.seconds != seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    std::strftime(cached.text, sizeof cached.text, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff;
    const auto minutes = static_cast<int>((offset < 0 ? -offset : offset) / 60 % (100 * 60));
    const int hours = minutes / 60;
    const char zone[7] = {offset < 0 ? '-' : '+',
                          static_cast<char>('0' + hours / 10),
                          static_cast<char>('0' + hours % 10),
                          ':',
                          static_cast<char>('0' + minutes % 60 / 10),
                          static_cast<char>('0' + minutes % 10),
                          '\0'};
    std::memcpy(cached.zone, zone, sizeof zone);
    cached.seconds = seconds;
  }
  out.append(cached.text, 19);
  const auto millis = static_cast<int>(now % 1000);
  out.push_back('.');
  out.push_back(static_cast<char>('0' + millis / 100));
  out.push_back(static_cast<char>('0' + millis / 10 % 10));
  out.push_back(static_cast<char>('0' + millis % 10));
  out.append(cached.zone, 6);
  out.push_back(' ');
}

}  // namespace

std::string EscapeForLog(std::string_view strText) {
  std::string out;
  out.reserve(strText.size());
  AppendEscaped(strText, out);
  return out;
}

void AssignLoggedPath(std::string_view strTarget, std::string& out) {
  std::string_view path = strTarget.substr(0, strTarget.find('?'));
  // An encoded '?' is no query to this server, but whoever reads the log would take
  // what follows it for one: it is left out like a query.
  for (std::size_t i = 0; i + 2 < path.size(); ++i) {
    if (path[i] == '%' && path[i + 1] == '3' && (path[i + 2] == 'F' || path[i + 2] == 'f')) {
      out.assign(path.substr(0, i));
      out += "%3F...";
      return;
    }
  }
  out.assign(path);
}

std::string LoggedPath(std::string_view strTarget) {
  std::string out;
  AssignLoggedPath(strTarget, out);
  return out;
}

AccessLog::AccessLog(const std::string& strTarget) {
  if (strTarget == "off") return;
  // Standard output gets every line as its request is answered, so a log collector
  // sees it at once; a file likewise, appended to.
  if (strTarget == "-" || strTarget.empty()) {
    m_fd = STDOUT_FILENO;
    return;
  }
  m_fd = ::open(strTarget.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (m_fd < 0) throw std::runtime_error("cannot open the access log " + strTarget + ": " + std::strerror(errno));
  m_bOwnFd = true;
}

AccessLog::~AccessLog() {
  if (m_bOwnFd) ::close(m_fd);
}

void AccessLog::Format(const AccessRecord& r, std::string& out) {
  AppendLocalTime(out);
  out += "access remote=";
  AppendEscaped(r.strRemote, out);
  out += " method=";
  AppendEscaped(r.strMethod, out);
  out += " path=\"";
  AppendEscaped(r.strPath, out);
  out += "\" status=";
  AppendNumber(r.nStatus, out);
  out += " bytes=";
  AppendNumber(r.nBytes, out);
  out += " us=";
  AppendNumber(r.nMicros, out);
  out += " player=";
  // The hash is the service's own hex digits, never request text.
  out += r.strPlayerHash.empty() ? std::string_view("-") : r.strPlayerHash;
  out += '\n';
}

void AccessLog::WriteLines(std::string_view lines) {
  if (m_fd < 0) return;
  std::lock_guard lock(m_mutex);
  while (!lines.empty()) {
    ssize_t n = ::write(m_fd, lines.data(), lines.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk or a closed pipe: the service goes on without its log
    lines.remove_prefix(static_cast<std::size_t>(n));
  }
}

void AccessLog::Write(const AccessRecord& record) {
  if (m_fd < 0) return;
  std::string line;
  Format(record, line);
  WriteLines(line);
}

}  // namespace gw::server
