#pragma once
// Log lines never carry bytes that are not UTF-8: each such byte is written as \xNN,
// so a log viewer shows the line whole and nobody can hide text in broken sequences.
// Header-only: the game's log and the web service's log share it.
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/details/log_msg.h>
#include <spdlog/formatter.h>
#include <spdlog/sinks/sink.h>

#include "encoding/utf8_sequence.h"  // beside this header, found from any include path

namespace gw::log {

// Valid UTF-8 is kept as it is; every byte of an ill-formed sequence becomes \xNN.
inline std::string EscapeInvalidUtf8(std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t n = Utf8SequenceLength(text);
    if (n == 0) {
      const auto c = static_cast<unsigned char>(text[0]);
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 15];
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
  return out;
}

// Wraps a sink: messages reach it with their invalid bytes escaped.
class EscapingSink final : public spdlog::sinks::sink {
 public:
  explicit EscapingSink(std::shared_ptr<spdlog::sinks::sink> inner) : m_inner(std::move(inner)) {}
  const std::shared_ptr<spdlog::sinks::sink>& Inner() const { return m_inner; }

  void log(const spdlog::details::log_msg& msg) override {
    if (!m_inner->should_log(msg.level)) return;
    const std::string_view payload(msg.payload.data(), msg.payload.size());
    if (Utf8IsWellFormed(payload)) {
      m_inner->log(msg);
      return;
    }
    const std::string escaped = EscapeInvalidUtf8(payload);
    spdlog::details::log_msg copy = msg;
    copy.payload = spdlog::string_view_t(escaped.data(), escaped.size());
    m_inner->log(copy);
  }
  void flush() override { m_inner->flush(); }
  void set_pattern(const std::string& pattern) override { m_inner->set_pattern(pattern); }
  void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
    m_inner->set_formatter(std::move(formatter));
  }

 private:
  std::shared_ptr<spdlog::sinks::sink> m_inner;
};

}  // namespace gw::log
