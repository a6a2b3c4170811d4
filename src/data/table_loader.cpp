/*
 * Parses one XML document and gives the table classes typed access to its rows. The constructor
 * keeps the source text beside the parsed tree, ForEachRow walks the tree and hands matching
 * elements to a callback, and the callback reads fields through the Attr and Child readers.
 * Malformed numbers go to Fail, which uses the kept text to work out the line for the exception.
 */
#include "data/table_loader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace gw {
namespace {

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be a number that fits 32 bits: " 12 " gives 12, while "12abc",
// "1.5", "3000000000" and empty text are refused. The plus sign is removed by hand because
// from_chars does not accept one.
bool ParseInt(std::string_view text, int32_t& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // Only plain decimal forms: digits, one point, optional exponent; no "inf" or "nan".
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E')) return false;
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check catches what the character filter lets through: "1.2.3" parses as 1.2 and stops
  // before the second point, so it is refused.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Keeps quoted values short in error messages: 50 bytes become the first 40 plus "...", while
// exactly 40 stay whole.
std::string Shorten(std::string_view s) {
  std::string out(s.substr(0, 40));
  if (s.size() > 40) out += "...";
  return out;
}

}  // namespace

TableDocument::TableDocument(std::string docName, std::string_view xml) : name_(std::move(docName)), text_(xml) {
  // Forcing UTF-8 avoids an encoding conversion, so the offsets pugixml reports can be looked up
  // in text_ by LineOf.
  const pugi::xml_parse_result result = doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default,
                                                         pugi::encoding_utf8);
  if (!result) {
    throw DataLoadError(name_ + ".xml: line " + std::to_string(LineOf(result.offset)) +
                        ": not well-formed XML: " + result.description());
  }
  if (!doc_.document_element()) throw DataLoadError(name_ + ".xml: the document has no root element");
}

std::string TableDocument::ReadDocumentFile(const std::string& folder, const std::string& docName) {
  const std::string path = folder + "/" + docName + ".xml";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataLoadError(docName + ".xml: cannot open " + path);
  std::ostringstream ss;
  // An empty file passes through here as empty text and is then rejected by the constructor.
  ss << in.rdbuf();
  if (in.bad()) throw DataLoadError(docName + ".xml: cannot read " + path);
  return ss.str();
}

void TableDocument::ForEachRow(const char* rowName, const std::function<void(const pugi::xml_node&)>& row) const {
  // Document order, at any depth, without recursion (a hostile document may nest deeply).
  pugi::xml_node node = doc_.first_child();
  while (node) {
    // Declarations and processing instructions have names too, hence the type check. A matching
    // element's own children are still searched afterwards.
    if (node.type() == pugi::node_element && std::string_view(node.name()) == rowName) row(node);
    // Goes down first, otherwise climbs to the nearest ancestor with a next sibling. Climbing past
    // the document node makes node null, which ends the loop.
    if (node.first_child()) {
      node = node.first_child();
    } else {
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
  }
}

int TableDocument::LineOf(ptrdiff_t offset) const {
  const size_t end = std::min(text_.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
  return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

void TableDocument::Fail(const pugi::xml_node& node, const std::string& what) const {
  throw DataLoadError(name_ + ".xml: line " + std::to_string(LineOf(node.offset_debug())) + ": <" + node.name() +
                      ">: " + what);
}

int32_t TableDocument::AttrInt(const pugi::xml_node& row, const char* name) const {
  const pugi::xml_attribute a = row.attribute(name);
  if (!a) return 0;
  int32_t v = 0;
  // A missing attribute has already returned 0, but one that is present and empty fails here,
  // since ParseInt refuses empty text.
  if (!ParseInt(a.value(), v)) Fail(row, std::string("attribute '") + name + "' is not a whole number: \"" + Shorten(a.value()) + "\"");
  return v;
}

std::string TableDocument::AttrString(const pugi::xml_node& row, const char* name) const {
  // No check is needed: pugixml returns an empty string as the value of a missing attribute.
  return row.attribute(name).value();
}

int32_t TableDocument::ChildInt(const pugi::xml_node& row, const char* name, int32_t fallback) const {
  const pugi::xml_node c = row.child(name);
  if (!c) return fallback;
  int32_t v = 0;
  // Fails on the child rather than the row, so the message gives the child's own line.
  if (!ParseInt(c.text().get(), v)) Fail(c, std::string("not a whole number: \"") + Shorten(c.text().get()) + "\"");
  return v;
}

float TableDocument::ChildFloat(const pugi::xml_node& row, const char* name, float fallback) const {
  const pugi::xml_node c = row.child(name);
  if (!c) return fallback;
  float v = 0;
  if (!ParseFloat(c.text().get(), v)) Fail(c, std::string("not a number: \"") + Shorten(c.text().get()) + "\"");
  return v;
}

std::string TableDocument::ChildString(const pugi::xml_node& row, const char* name, const std::string& fallback) const {
  const pugi::xml_node c = row.child(name);
  // Only an absent child gives the fallback; an empty element gives empty text.
  if (!c) return fallback;
  return c.text().get();
}

}  // namespace gw
