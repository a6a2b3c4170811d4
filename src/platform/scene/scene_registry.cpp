/*
 * Resolves a scene name to its source: a registered builder, a registered file, or an .xml file of
 * that name in the scene directory, tried in that order. Registering a name in one map drops it
 * from the other, so the latest registration wins. The directory is consulted anew on each lookup
 * that reaches it, so files added while running are found.
 */
#include "platform/scene/scene_registry.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/build_info.h"

namespace gw {

namespace fs = std::filesystem;

SceneRegistry& SceneRegistry::Instance() {
  static SceneRegistry registry;
  return registry;
}

// An empty GW_ASSETS counts as unset and falls back to the shipped assets; SetSceneDirectory can
// replace the result later.
SceneRegistry::SceneRegistry() {
  const char* env = std::getenv("GW_ASSETS");
  const std::string assets = (env != nullptr && *env != '\0') ? std::string(env) : std::string(ShippedAssetsDir());
  m_directory = (fs::path(assets) / "scenes").string();
}

void SceneRegistry::SetSceneDirectory(std::string directory) { m_directory = std::move(directory); }

void SceneRegistry::RegisterFile(std::string name, std::string path) {
  // name is moved from on the next line, so the erase has to come first.
  m_builders.erase(name);
  m_files[std::move(name)] = std::move(path);
}

void SceneRegistry::RegisterBuilder(std::string name, SceneBuilder builder) {
  m_files.erase(name);
  m_builders[std::move(name)] = std::move(builder);
}

bool SceneRegistry::Unregister(std::string_view name) {
  bool removed = false;
  if (auto it = m_files.find(name); it != m_files.end()) {
    m_files.erase(it);
    removed = true;
  }
  if (auto it = m_builders.find(name); it != m_builders.end()) {
    m_builders.erase(it);
    removed = true;
  }
  return removed;
}

// '.', '/' and '\' are refused, so a name joined to the directory stays a plain file name inside
// it: "../menu" fails at its first character.
bool SceneRegistry::IsSafeSceneName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<SceneRegistry::Source> SceneRegistry::Find(std::string_view name) const {
  if (auto it = m_builders.find(name); it != m_builders.end()) return Source{{}, it->second};
  if (auto it = m_files.find(name); it != m_files.end()) return Source{it->second, {}};
  if (!IsSafeSceneName(name)) return std::nullopt;
  const fs::path path = fs::path(m_directory) / (std::string(name) + ".xml");
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return Source{path.string(), {}};
}

std::vector<std::string> SceneRegistry::Names() const {
  std::set<std::string> names;
  for (const auto& [k, v] : m_files) names.insert(k);
  for (const auto& [k, v] : m_builders) names.insert(k);
  std::error_code ec;
  // A missing or unreadable directory sets ec and ends the loop, leaving the names gathered so
  // far.
  for (fs::directory_iterator it(m_directory, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".xml" && IsSafeSceneName(p.stem().string())) names.insert(p.stem().string());
  }
  return {names.begin(), names.end()};
}

}  // namespace gw
