#include "render/ui/count_up.h"

#include <cmath>
#include <optional>

namespace gw::render {
namespace {

struct Number {
  size_t at = 0, length = 0;
  std::int64_t value = 0;
  bool commas = false;
};

// The first run of digits (commas between them allowed); none when there is none or
// it is too long to count exactly.
std::optional<Number> FindNumber(const std::string& text) {
  const size_t at = text.find_first_of("0123456789");
  if (at == std::string::npos) return std::nullopt;
  Number n;
  n.at = at;
  size_t end = at;
  int digits = 0;
  while (end < text.size()) {
    const char c = text[end];
    if (c >= '0' && c <= '9') {
      if (++digits > 18) return std::nullopt;
      n.value = n.value * 10 + (c - '0');
    } else if (c == ',' && end + 1 < text.size() && text[end + 1] >= '0' && text[end + 1] <= '9') {
      n.commas = true;
    } else {
      break;
    }
    ++end;
  }
  n.length = end - at;
  return n;
}

std::string Digits(std::int64_t value, bool commas) {
  std::string plain = std::to_string(value);
  if (!commas) return plain;
  std::string out;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && (plain.size() - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  return out;
}

}  // namespace

std::string CountUp::Frame(const std::string& text) {
  const std::optional<Number> now = FindNumber(text);
  if (!m_bSeen || text != m_strText) {
    // A new value: count from what is on screen now. The first text and a text
    // without a number are shown as they are.
    const std::optional<Number> before = m_bSeen ? FindNumber(m_strText) : std::nullopt;
    const bool count = before.has_value() && now.has_value() && m_nShown != now->value;
    m_bSeen = true;
    m_strText = text;
    if (!count) {
      m_nFrame = kFrames;
      m_nShown = now ? now->value : 0;
      return text;
    }
    m_nFrom = m_nShown;
    m_nTo = now->value;
    // The figures in between are written the way either end is.
    m_bCommas = now->commas || before->commas;
    m_nFrame = 0;
  }
  if (m_nFrame >= kFrames || !now) return text;
  ++m_nFrame;
  if (m_nFrame == kFrames) {
    m_nShown = now->value;
    return text;
  }
  const double t = static_cast<double>(m_nFrame) / kFrames;
  const double eased = 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
  m_nShown = m_nFrom + static_cast<std::int64_t>(std::llround(static_cast<double>(m_nTo - m_nFrom) * eased));
  return text.substr(0, now->at) + Digits(m_nShown, m_bCommas) + text.substr(now->at + now->length);
}

}  // namespace gw::render
