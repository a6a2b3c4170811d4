#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace gw {

class GameObject;

// A scene file that cannot be used; the message names the file and the line.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One <component type="..." .../> element of a scene file, with typed attribute
// readers that fail with the file and line when a value is malformed.
struct SceneElement {
  std::string type;
  std::map<std::string, std::string, std::less<>> attributes;
  std::string file;
  int line = 0;

  bool Has(std::string_view name) const { return attributes.find(name) != attributes.end(); }
  std::string GetString(std::string_view name, const std::string& fallback = {}) const;
  float GetFloat(std::string_view name, float fallback) const;
  int GetInt(std::string_view name, int fallback) const;
  bool GetBool(std::string_view name, bool fallback) const;
  // "x y z" (spaces or commas).
  Vector3 GetVector3(std::string_view name, const Vector3& fallback) const;
  // A list of numbers ("0 1 2 ...").
  std::vector<float> GetFloats(std::string_view name) const;
  // Fails on any attribute not in the list (a misspelt name would otherwise be ignored).
  void AllowOnly(std::initializer_list<std::string_view> names) const;
  [[noreturn]] void Fail(const std::string& message) const;
};

// Parses "x y z" / "x,y,z"; false when the text is not exactly three finite numbers.
bool ParseVector3(std::string_view text, Vector3& out);
bool ParseFloats(std::string_view text, std::vector<float>& out);

// Component type name in scene files ("BoxCollider", "Camera") -> adds and configures it.
using SceneComponentFactory = std::function<void(GameObject& object, const SceneElement& element)>;

// Process-wide. The engine registers its own components; later code may add more.
class SceneComponentRegistry {
 public:
  static SceneComponentRegistry& Instance();
  void Register(std::string type, SceneComponentFactory factory);
  const SceneComponentFactory* Find(std::string_view type) const;

 private:
  SceneComponentRegistry();
  std::map<std::string, SceneComponentFactory, std::less<>> m_factories;
};

}  // namespace gw
