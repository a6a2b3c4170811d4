#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/colour.h"

namespace gw {

enum class WidgetKind { Panel, Label, Sprite, Button, Toggle, Slider, ProgressBar, InputField, Grid, ScrollView };

const char* WidgetKindName(WidgetKind kind);  // the layout element name: "panel", "label", …
std::optional<WidgetKind> WidgetKindFromName(std::string_view name);

// One widget element of a layout file, already checked: every attribute is known for
// its kind and holds a value of the right type.
struct LayoutNode {
  WidgetKind m_eKind = WidgetKind::Panel;
  std::string m_strName;
  std::map<std::string, std::string, std::less<>> m_Attributes;
  std::vector<LayoutNode> m_Children;
  std::string m_strFile;
  int m_nLine = 0;

  bool Has(std::string_view key) const { return m_Attributes.find(key) != m_Attributes.end(); }
  float Number(std::string_view key, float fallback) const;
  int Integer(std::string_view key, int fallback) const;
  bool Flag(std::string_view key, bool fallback) const;
  Colour ColourValue(std::string_view key, const Colour& fallback) const;
  std::string Text(std::string_view key, const std::string& fallback = {}) const;
};

// A named widget tree: a whole screen or a list row, created by its key
// ("UI/Test/Main", "UI/Lobby/RankOnPlayer").
struct LayoutDefinition {
  std::string m_strKey;
  LayoutNode m_Root;
};

struct LayoutParseResult {
  std::vector<LayoutDefinition> m_Layouts;
  // Empty on success, else "file:line: what is wrong".
  std::string m_strError;
  bool ok() const { return m_strError.empty(); }
};

LayoutParseResult ParseLayoutText(std::string_view text, const std::string& fileName);
LayoutParseResult ParseLayoutFile(const std::filesystem::path& path);

}  // namespace gw
