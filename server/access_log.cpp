#include "server/access_log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

namespace gw::server {

std::string EscapeForLog(std::string_view strText) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(strText.size());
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
  static std::atomic<int> s_count{0};
  std::string name = "access" + std::to_string(s_count.fetch_add(1));
  // A file is written through its buffer and flushed at shutdown; standard output
  // is flushed line by line so a log collector sees every request at once.
  if (strTarget == "-" || strTarget.empty()) {
    m_logger = std::make_shared<spdlog::logger>(name, std::make_shared<spdlog::sinks::stdout_sink_mt>());
  } else {
    m_logger = std::make_shared<spdlog::logger>(name, std::make_shared<spdlog::sinks::basic_file_sink_mt>(strTarget));
  }
  m_logger->set_pattern("%Y-%m-%dT%H:%M:%S.%e%z %v");
}

AccessLog::~AccessLog() {
  if (m_logger) {
    m_logger->flush();
  }
}

void AccessLog::Flush() {
  if (m_logger) m_logger->flush();
}

void AccessLog::Write(const AccessRecord& r) {
  if (!m_logger) return;
  m_logger->info("access remote={} method={} path=\"{}\" status={} bytes={} us={} player={}", EscapeForLog(r.strRemote),
                 EscapeForLog(r.strMethod), EscapeForLog(r.strPath), r.nStatus, r.nBytes, r.nMicros,
                 r.strPlayerHash.empty() ? std::string_view("-") : r.strPlayerHash);
}

}  // namespace gw::server
