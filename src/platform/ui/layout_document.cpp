/*
 * Reads XML layout files into trees of LayoutNode and refuses a whole file at its first error.
 * Parser::Run checks the size and the outer ui and layout elements, then Widget walks each tree
 * recursively, testing every attribute against kAttributes. Values are stored as the text they
 * were written in; the LayoutNode getters parse them again with the same helpers used for the
 * check, so a checked value converts the same way later. The text given to the parser must stay
 * alive while it runs, but the result owns its strings.
 */
#include "platform/ui/layout_document.h"
#include "platform/ui/widgets.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace gw {

namespace {

enum class AttrType { Number, Integer, Flag, ColourHex, Text, FillDirection, Anchor };

// One bit per kind, so a rule can name several kinds in one mask: Label has the value 1, giving 1
// << 1 = 2.
constexpr unsigned Bit(WidgetKind k) { return 1u << static_cast<unsigned>(k); }
constexpr unsigned kAll = 0xFFFFu;
constexpr unsigned kTextKinds = Bit(WidgetKind::Label) | Bit(WidgetKind::Button) | Bit(WidgetKind::Toggle) |
                                Bit(WidgetKind::InputField);
constexpr unsigned kSpriteKinds = Bit(WidgetKind::Panel) | Bit(WidgetKind::Sprite) | Bit(WidgetKind::Button) |
                                  Bit(WidgetKind::Toggle) | Bit(WidgetKind::Slider) |
                                  Bit(WidgetKind::ProgressBar) | Bit(WidgetKind::InputField);
constexpr unsigned kValueKinds = Bit(WidgetKind::Toggle) | Bit(WidgetKind::Slider) | Bit(WidgetKind::ProgressBar);

struct AttrRule {
  const char* name;
  AttrType type;
  unsigned kinds;
};

// The single list of accepted attributes: one not listed here, or listed for other kinds only,
// makes the file fail. A new attribute needs a row here before a layout can use it.
constexpr AttrRule kAttributes[] = {
    {"name", AttrType::Text, kAll},
    {"x", AttrType::Number, kAll},
    {"y", AttrType::Number, kAll},
    {"z", AttrType::Number, kAll},
    {"w", AttrType::Number, kAll},
    {"h", AttrType::Number, kAll},
    {"scale", AttrType::Number, kAll},
    {"alpha", AttrType::Number, kAll},
    {"depth", AttrType::Integer, kAll},
    {"visible", AttrType::Flag, kAll},
    {"enabled", AttrType::Flag, kAll},
    {"color", AttrType::ColourHex, kAll},
    {"anchor", AttrType::Anchor, kAll},
    {"sprite", AttrType::Text, kSpriteKinds},
    {"fill", AttrType::Number, Bit(WidgetKind::Sprite)},
    {"fillDirection", AttrType::FillDirection, Bit(WidgetKind::Sprite)},
    {"text", AttrType::Text, kTextKinds},
    {"size", AttrType::Number, kTextKinds},
    {"align", AttrType::Text, kTextKinds},
    {"textColor", AttrType::ColourHex, Bit(WidgetKind::Button) | Bit(WidgetKind::Toggle) | Bit(WidgetKind::InputField)},
    {"onClick", AttrType::Text, Bit(WidgetKind::Button)},
    {"onPress", AttrType::Text, Bit(WidgetKind::Button)},
    {"onRelease", AttrType::Text, Bit(WidgetKind::Button)},
    {"value", AttrType::Number, kValueKinds},
    {"group", AttrType::Integer, Bit(WidgetKind::Toggle)},
    {"onChange", AttrType::Text, Bit(WidgetKind::Toggle) | Bit(WidgetKind::Slider) | Bit(WidgetKind::InputField)},
    {"maxLength", AttrType::Integer, Bit(WidgetKind::InputField)},
    {"onSubmit", AttrType::Text, Bit(WidgetKind::InputField)},
    {"placeholder", AttrType::Text, Bit(WidgetKind::InputField)},
    {"columns", AttrType::Integer, Bit(WidgetKind::Grid)},
    {"cellWidth", AttrType::Number, Bit(WidgetKind::Grid)},
    {"cellHeight", AttrType::Number, Bit(WidgetKind::Grid)},
};

// A layout file is outside input: nesting beyond this is refused before the recursive
// reader can exhaust the stack, and an oversized file before pugixml copies it.
constexpr int kMaxWidgetDepth = 64;
// 8u << 20 is 8388608 bytes; a file of exactly that size still passes.
constexpr std::size_t kMaxLayoutBytes = 8u << 20;

// Indexed by WidgetKind, so the order must match the enum; an entry out of place would give an
// element the wrong kind.
constexpr const char* kKindNames[] = {"panel",    "label", "sprite", "button", "toggle",
                                      "slider",   "progress", "input", "grid", "scroll"};

bool ParseNumber(std::string_view s, float& out) {
  // std::from_chars for float is exact and locale-free.
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars accepts no leading plus, so it is stepped over here.
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  // The whole text must be used and the value finite: "12px" stops at 'p', and "inf" parses but is
  // refused.
  return ec == std::errc() && ptr == last && std::isfinite(out);
}

// Unlike ParseNumber this takes no leading plus; "2.5" stops at the point and an overflowing value
// sets ec, so both fail.
bool ParseInteger(std::string_view s, int& out) {
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && first != last;
}

bool ParseFlag(std::string_view s, bool& out) {
  // The comma operator stores the flag, then returns true for "understood"; out is untouched on
  // failure.
  if (s == "true" || s == "1") return out = true, true;
  if (s == "false" || s == "0") return out = false, true;
  return false;
}

// Made for one Run(): m_strError keeps the first failure and is not reset in between.
class Parser {
 public:
  Parser(std::string_view text, std::string file) : m_Text(text), m_strFile(std::move(file)) {
    for (std::size_t i = 0; i < m_Text.size(); ++i) {
      if (m_Text[i] == '\n') m_Newlines.push_back(static_cast<std::ptrdiff_t>(i));
    }
  }

  // Binary search over the newline offsets: counting from the start for every widget
  // made a large file with many widgets take quadratic time.
  int LineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 1;
    return 1 + static_cast<int>(std::lower_bound(m_Newlines.begin(), m_Newlines.end(), offset) - m_Newlines.begin());
  }
  std::string Where(const pugi::xml_node& node) const {
    return m_strFile + ":" + std::to_string(LineOf(node.offset_debug())) + ": ";
  }

  // Keeps the first message only and returns false, so callers can fail and return in one
  // statement.
  bool Fail(const pugi::xml_node& node, const std::string& message) {
    if (m_strError.empty()) m_strError = Where(node) + message;
    return false;
  }

  // Fills out from one element and its children, depth first. On false, out may be partly filled
  // and must be dropped, as Run does by discarding all layouts.
  bool Widget(const pugi::xml_node& element, LayoutNode& out, int depth) {
    // The root widget is depth 1, so 64 levels pass and the 65th is refused.
    if (depth > kMaxWidgetDepth) {
      return Fail(element, "widgets are nested more than " + std::to_string(kMaxWidgetDepth) + " deep");
    }
    auto kind = WidgetKindFromName(element.name());
    if (!kind) return Fail(element, std::string("unknown widget <") + element.name() + ">");
    out.m_eKind = *kind;
    out.m_strFile = m_strFile;
    out.m_nLine = LineOf(element.offset_debug());
    out.m_strName = element.name();
    for (const pugi::xml_attribute& attr : element.attributes()) {
      const std::string key = attr.name();
      const AttrRule* rule = nullptr;
      for (const AttrRule& s : kAttributes) {
        if (key == s.name) rule = &s;
      }
      if (rule == nullptr || (rule->kinds & Bit(*kind)) == 0) {
        return Fail(element, "attribute \"" + key + "\" is not known for <" + element.name() + ">");
      }
      const std::string value = attr.value();
      // These only receive the trial conversion; what is kept is the text itself.
      float f = 0;
      int i = 0;
      bool b = false;
      bool good = true;
      switch (rule->type) {
        case AttrType::Number: good = ParseNumber(value, f); break;
        case AttrType::Integer: good = ParseInteger(value, i); break;
        case AttrType::Flag: good = ParseFlag(value, b); break;
        case AttrType::ColourHex: good = ParseHexColour(value).has_value(); break;
        case AttrType::Text: break;
        case AttrType::FillDirection: good = ParseFillDirection(value).has_value(); break;
        case AttrType::Anchor: good = ParseAnchor(value).has_value(); break;
      }
      if (!good) return Fail(element, "attribute \"" + key + "\" has a bad value \"" + value + "\"");
      out.m_Attributes[key] = value;
    }
    if (auto it = out.m_Attributes.find("name"); it != out.m_Attributes.end()) {
      if (it->second.empty()) return Fail(element, "a widget name may not be empty");
      out.m_strName = it->second;
    }
    for (const pugi::xml_node& child : element.children()) {
      if (child.type() != pugi::node_element) continue;
      LayoutNode node;
      if (!Widget(child, node, depth + 1)) return false;
      out.m_Children.push_back(std::move(node));
    }
    return true;
  }

  LayoutParseResult Run() {
    LayoutParseResult result;
    // ParseLayoutFile checks this too, but ParseLayoutText can be called without it.
    if (m_Text.size() > kMaxLayoutBytes) {
      result.m_strError = m_strFile + ":0: the file is larger than " + std::to_string(kMaxLayoutBytes) + " bytes";
      return result;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(m_Text.data(), m_Text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
      result.m_strError = m_strFile + ":" + std::to_string(LineOf(parsed.offset)) + ": " + parsed.description();
      return result;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "ui") {
      result.m_strError = Where(root) + "the root element must be <ui>, not <" + root.name() + ">";
      return result;
    }
    std::set<std::string> keys;
    for (const pugi::xml_node& layout : root.children()) {
      if (layout.type() != pugi::node_element) continue;
      if (std::string_view(layout.name()) != "layout") {
        Fail(layout, std::string("expected <layout>, found <") + layout.name() + ">");
        break;
      }
      // A missing attribute reads as empty text, so an absent key and an empty one fail alike.
      const std::string key = layout.attribute("key").value();
      if (key.empty()) {
        Fail(layout, "a <layout> needs a key");
        break;
      }
      if (!keys.insert(key).second) {
        Fail(layout, "layout key \"" + key + "\" appears twice");
        break;
      }
      for (const pugi::xml_attribute& attr : layout.attributes()) {
        if (std::string_view(attr.name()) != "key") {
          Fail(layout, std::string("attribute \"") + attr.name() + "\" is not known for <layout>");
          // This leaves only the attribute loop; the m_strError test further down ends the layout
          // loop.
          break;
        }
      }
      std::vector<pugi::xml_node> widgets;
      for (const pugi::xml_node& child : layout.children()) {
        if (child.type() == pugi::node_element) widgets.push_back(child);
      }
      if (m_strError.empty() && widgets.size() != 1) {
        Fail(layout, "layout \"" + key + "\" must hold exactly one root widget");
      }
      if (!m_strError.empty()) break;
      LayoutDefinition def;
      def.m_strKey = key;
      if (!Widget(widgets[0], def.m_Root, 1)) break;
      result.m_Layouts.push_back(std::move(def));
    }
    result.m_strError = m_strError;
    // One bad layout drops them all, so a caller cannot use part of a faulty file.
    if (!result.ok()) result.m_Layouts.clear();
    return result;
  }

 private:
  std::string_view m_Text;
  // Ascending, because the constructor fills it front to back; the search in LineOf needs that.
  std::vector<std::ptrdiff_t> m_Newlines;
  std::string m_strFile;
  std::string m_strError;
};

}  // namespace

const char* WidgetKindName(WidgetKind kind) { return kKindNames[static_cast<int>(kind)]; }

std::optional<WidgetKind> WidgetKindFromName(std::string_view name) {
  // The bound has to grow with kKindNames, or a new name is never found.
  for (int i = 0; i < 10; ++i) {
    if (name == kKindNames[i]) return static_cast<WidgetKind>(i);
  }
  return std::nullopt;
}

// The fallback covers a missing key and also text that is not a number, as when a text attribute
// is asked for here.
float LayoutNode::Number(std::string_view key, float fallback) const {
  auto it = m_Attributes.find(key);
  float v = fallback;
  return it != m_Attributes.end() && ParseNumber(it->second, v) ? v : fallback;
}

int LayoutNode::Integer(std::string_view key, int fallback) const {
  auto it = m_Attributes.find(key);
  int v = fallback;
  return it != m_Attributes.end() && ParseInteger(it->second, v) ? v : fallback;
}

bool LayoutNode::Flag(std::string_view key, bool fallback) const {
  auto it = m_Attributes.find(key);
  bool v = fallback;
  return it != m_Attributes.end() && ParseFlag(it->second, v) ? v : fallback;
}

Colour LayoutNode::ColourValue(std::string_view key, const Colour& fallback) const {
  auto it = m_Attributes.find(key);
  if (it == m_Attributes.end()) return fallback;
  return ParseHexColour(it->second).value_or(fallback);
}

// A key that is present with empty text returns that empty text, not the fallback.
std::string LayoutNode::Text(std::string_view key, const std::string& fallback) const {
  auto it = m_Attributes.find(key);
  return it == m_Attributes.end() ? fallback : it->second;
}

// The temporary Parser lives to the end of this expression, and the result holds copies, so
// nothing points back into text.
LayoutParseResult ParseLayoutText(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).Run();
}

LayoutParseResult ParseLayoutFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LayoutParseResult r;
    r.m_strError = path.string() + ":0: cannot open the file";
    return r;
  }
  std::error_code ec;
  // The error_code form does not throw; if the size cannot be read, loading goes on and Run still
  // checks the length.
  if (const auto bytes = std::filesystem::file_size(path, ec); !ec && bytes > kMaxLayoutBytes) {
    LayoutParseResult r;
    r.m_strError = path.string() + ":0: the file is larger than " + std::to_string(kMaxLayoutBytes) + " bytes";
    return r;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  return ParseLayoutText(text, path.string());
}

}  // namespace gw
