#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class World;

// Builds a scene in code (tests, tools); runs inside the world's construction scope.
using SceneBuilder = std::function<void(World& world)>;

// Where each scene comes from: a registered builder, a registered file, or by default
// the file <scene directory>/<name>.xml. Process-wide.
class SceneRegistry {
 public:
  static SceneRegistry& Instance();

  // The folder searched for <name>.xml; defaults to $GW_ASSETS/scenes, else the shipped
  // assets' scenes folder.
  void SetSceneDirectory(std::string directory);
  const std::string& sceneDirectory() const { return m_directory; }

  void RegisterFile(std::string name, std::string path);
  void RegisterBuilder(std::string name, SceneBuilder builder);
  bool Unregister(std::string_view name);

  struct Source {
    std::string path;      // set for a file scene
    SceneBuilder builder;  // set for a code scene
  };
  // Where a scene comes from, or nothing when no scene of that name exists. Names used
  // for the default file lookup are letters, digits, '_' and '-' only: a name from
  // outside (the automation driver) must not reach other folders.
  std::optional<Source> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name).has_value(); }
  // Every scene name known: registered ones and the files of the scene directory.
  std::vector<std::string> Names() const;

  static bool IsSafeSceneName(std::string_view name);

 private:
  SceneRegistry();
  std::string m_directory;
  std::map<std::string, std::string, std::less<>> m_files;
  std::map<std::string, SceneBuilder, std::less<>> m_builders;
};

}  // namespace gw
