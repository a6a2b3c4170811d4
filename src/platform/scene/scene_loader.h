#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/scene_element.h"

namespace gw {

class World;

// One <object> of a scene file.
struct SceneObjectDesc {
  std::string prefab;  // resource key; empty for a plain object
  std::optional<std::string> name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  bool active = true;
  bool persistent = false;
  std::optional<Vector3> position;  // local to the parent object
  std::optional<Vector3> rotation;  // Euler degrees
  std::optional<Vector3> scale;
  std::vector<SceneElement> components;
  std::vector<SceneObjectDesc> children;
  int line = 0;
};

// A parsed scene file.
struct SceneDescription {
  std::string name;
  std::string file;
  std::string controllerClass;   // empty: no controller
  std::string controllerObject;  // object to attach it to (created when missing)
  int controllerLine = 0;
  std::vector<SceneObjectDesc> objects;
};

// Reads a scene file; throws SceneError naming the file and line on any fault
// (unreadable file, broken XML, unknown element, malformed attribute).
SceneDescription ParseSceneFile(const std::string& path);
SceneDescription ParseSceneText(const std::string& text, const std::string& fileLabel);

// Checks every prefab key, controller class and component type against the registries;
// throws SceneError naming the file and line of the first unknown one.
void ValidateScene(const SceneDescription& scene);

// Creates the scene's objects in `world` (inside a construction scope the caller holds)
// and attaches its controller. Returns the controller, or nullptr when the scene has none.
class Behaviour;
Behaviour* BuildScene(World& world, const SceneDescription& scene);

}  // namespace gw
