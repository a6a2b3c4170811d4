/*
 * Holds the parsed layouts by key and builds widget trees from them. Each way of loading ends in
 * Add, which stores a file's layouts and registers a prefab for each key. When such a prefab is
 * built, it looks its layout up by key and passes it to BuildWidgetTree, which recurses through
 * the nodes.
 */
#include "platform/ui/ui_library.h"

#include <algorithm>
#include <system_error>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/prefab_registry.h"
#include "platform/ui/widgets.h"

namespace gw {

UiLibrary& UiLibrary::Instance() {
  static UiLibrary library;
  return library;
}

std::string UiLibrary::LoadDirectory(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return folder.string() + ":0: not a folder";
  std::vector<std::filesystem::path> files;
  // Errors of the walk arrive in ec instead of as exceptions, so ec is tested again after the loop
  // to tell a broken walk from a finished one.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".xml") files.push_back(it->path());
  }
  if (ec) return folder.string() + ":0: " + ec.message();
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    if (std::string error = LoadFile(file); !error.empty()) return error;
  }
  return {};
}

std::string UiLibrary::LoadFile(const std::filesystem::path& path) {
  // The path string also identifies the file in Add, so "ui/a.xml" and "./ui/a.xml" count as two
  // files and the second is refused for its keys.
  return Add(ParseLayoutFile(path), path.string());
}

std::string UiLibrary::LoadText(std::string_view text, const std::string& fileName) {
  return Add(ParseLayoutText(text, fileName), fileName);
}

std::string UiLibrary::Add(LayoutParseResult parsed, const std::string& fileName) {
  if (!parsed.ok()) return parsed.m_strError;
  // Check every key first so a file is taken whole or not at all.
  for (const LayoutDefinition& def : parsed.m_Layouts) {
    auto it = m_Files.find(def.m_strKey);
    // A key that came from this same file passes, which is what lets a file be loaded again to
    // replace its layouts.
    if (it != m_Files.end() && it->second != fileName) {
      return fileName + ":" + std::to_string(def.m_Root.m_nLine) + ": layout key \"" + def.m_strKey +
             "\" is already defined in " + it->second;
    }
  }
  for (LayoutDefinition& def : parsed.m_Layouts) {
    // Copied because def is moved from below, while the key is still needed for the registration
    // and inside the lambda.
    const std::string key = def.m_strKey;
    m_Files[key] = fileName;
    m_Layouts[key] = std::move(def);
    PrefabRegistry::Instance().Register(key, [key](GameObject& root) {
      // Looked up when built, so a reloaded layout takes effect at once.
      if (const LayoutDefinition* layout = UiLibrary::Instance().Find(key)) BuildWidgetTree(root, layout->m_Root);
    });
  }
  return {};
}

// The pointer leads into the map itself: loading the key again changes the layout behind it, and
// Clear leaves it dangling.
const LayoutDefinition* UiLibrary::Find(std::string_view key) const {
  auto it = m_Layouts.find(key);
  return it == m_Layouts.end() ? nullptr : &it->second;
}

std::vector<std::string> UiLibrary::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, def] : m_Layouts) keys.push_back(key);
  return keys;
}

void UiLibrary::Clear() {
  // The keys are read from m_Layouts, so the prefabs must be withdrawn before the maps are
  // emptied.
  for (const auto& [key, def] : m_Layouts) PrefabRegistry::Instance().Unregister(key);
  m_Layouts.clear();
  m_Files.clear();
}

Widget* AddWidget(GameObject& object, WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Panel: return object.AddComponent<Panel>();
    case WidgetKind::Label: return object.AddComponent<Label>();
    case WidgetKind::Sprite: return object.AddComponent<Sprite>();
    case WidgetKind::Button: return object.AddComponent<Button>();
    case WidgetKind::Toggle: return object.AddComponent<Toggle>();
    case WidgetKind::Slider: return object.AddComponent<Slider>();
    case WidgetKind::ProgressBar: return object.AddComponent<ProgressBar>();
    case WidgetKind::InputField: return object.AddComponent<InputField>();
    case WidgetKind::Grid: return object.AddComponent<Grid>();
    case WidgetKind::ScrollView: return object.AddComponent<ScrollView>();
  }
  // Reached when no case matches; BuildWidgetTree uses the result without a null test, so a plain
  // panel stands in.
  return object.AddComponent<Panel>();
}

void BuildWidgetTree(GameObject& root, const LayoutNode& node) {
  root.SetName(node.m_strName);
  Widget* widget = AddWidget(root, node.m_eKind);
  widget->Configure(node);
  for (const LayoutNode& child : node.m_Children) {
    GameObjectRef object = root.world().CreateGameObject(child.m_strName, &root.transform());
    // A child whose object could not be created is skipped together with everything below it.
    if (object) BuildWidgetTree(*object, child);
  }
  // Done after the loop, once the children and all their descendants have been built.
  if (auto* grid = dynamic_cast<Grid*>(widget)) grid->Reposition();
}

}  // namespace gw
