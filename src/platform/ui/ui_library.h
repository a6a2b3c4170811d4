#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout_document.h"

namespace gw {

class GameObject;
class Widget;

// Every layout the game knows, by key. Loading a layout registers its key as a prefab,
// so a screen or a list row ("UI/Lobby/RankOnPlayer") is created like any other
// resource, by World::Instantiate or from a scene file.
class UiLibrary {
 public:
  static UiLibrary& Instance();

  // Loads every *.xml below the folder (sorted, so the order never depends on the file
  // system). Returns "" or the first error, "file:line: what"; files before it stay loaded.
  std::string LoadDirectory(const std::filesystem::path& folder);
  std::string LoadFile(const std::filesystem::path& path);
  std::string LoadText(std::string_view text, const std::string& fileName);

  const LayoutDefinition* Find(std::string_view key) const;
  std::vector<std::string> Keys() const;
  // Forgets every layout and withdraws their prefabs.
  void Clear();

 private:
  std::string Add(LayoutParseResult parsed, const std::string& fileName);
  std::map<std::string, LayoutDefinition, std::less<>> m_Layouts;
  std::map<std::string, std::string, std::less<>> m_Files;  // key -> file it came from
};

// Adds the widget component of a kind to an object.
Widget* AddWidget(GameObject& object, WidgetKind kind);
// Builds a layout node onto an object: names it, adds and configures its widget, and
// creates the children below it.
void BuildWidgetTree(GameObject& root, const LayoutNode& node);

}  // namespace gw
