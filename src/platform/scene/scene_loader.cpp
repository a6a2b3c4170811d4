/*
 * Loads a scene in three steps that must run in order: parse the XML into a SceneDescription,
 * validate the names in it, then build objects in a World. Parsing touches no registry or world;
 * it checks structure and the attributes of objects, but keeps component attributes as text.
 * ValidateScene then looks up the prefab, component and controller names, and BuildScene relies on
 * that because it dereferences what Find returns. Component values are read only during the build,
 * so SceneError can still be thrown there, after some objects exist.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "platform/core/world.h"
#include "platform/math/euler.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/prefab_registry.h"

namespace gw {

namespace {

// A scene file is outside input: nesting beyond this is refused before the recursive
// reader can exhaust the stack, and an oversized file before pugixml copies it.
constexpr int kMaxObjectDepth = 64;
// 16,777,216 bytes (16 MiB); a text of exactly that size still passes, as the checks use >.
constexpr std::size_t kMaxSceneBytes = 16u << 20;

// Turns byte offsets into line numbers by binary search over the newline positions, collected once
// in ascending order, so that asking for the line of every element stays cheap.
class LineMap {
 public:
  explicit LineMap(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') m_newlines.push_back(static_cast<std::ptrdiff_t>(i));
    }
  }
  int LineOf(std::ptrdiff_t offset) const {
    return static_cast<int>(std::lower_bound(m_newlines.begin(), m_newlines.end(), offset) - m_newlines.begin()) + 1;
  }

 private:
  std::vector<std::ptrdiff_t> m_newlines;
};

struct Parser {
  const std::string& file;
  const LineMap& lines;

  [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const {
    throw SceneError(file + ":" + std::to_string(lines.LineOf(node.offset_debug())) + ": " + message);
  }
  int Line(const pugi::xml_node& node) const { return lines.LineOf(node.offset_debug()); }

  // Absent gives nullopt rather than zero, which lets BuildObject leave a prefab's own transform
  // alone unless the file sets it.
  std::optional<Vector3> Vec(const pugi::xml_node& node, const char* attr) const {
    const pugi::xml_attribute a = node.attribute(attr);
    if (!a) return std::nullopt;
    Vector3 v;
    if (!ParseVector3(a.value(), v)) {
      Fail(node, std::string("attribute '") + attr + "' must be three numbers: '" + a.value() + "'");
    }
    return v;
  }

  bool Bool(const pugi::xml_node& node, const char* attr, bool fallback) const {
    const pugi::xml_attribute a = node.attribute(attr);
    if (!a) return fallback;
    const std::string v = a.value();
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    Fail(node, std::string("attribute '") + attr + "' must be true or false: '" + v + "'");
  }

  // Reads one object and its nested ones depth first. Top-level objects start at depth 1, so 64
  // levels pass and the 65th is refused.
  SceneObjectDesc Object(const pugi::xml_node& node, int depth) const {
    if (depth > kMaxObjectDepth) {
      Fail(node, "objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    }
    SceneObjectDesc d;
    d.line = Line(node);
    for (const pugi::xml_attribute a : node.attributes()) {
      const std::string n = a.name();
      if (n == "prefab") {
        d.prefab = a.value();
        if (d.prefab.empty()) Fail(node, "attribute 'prefab' is empty");
      } else if (n == "name") {
        d.name = a.value();
      } else if (n == "tag") {
        d.tag = a.value();
      } else if (n == "layer") {
        const std::string v = a.value();
        char* end = nullptr;
        const long layer = std::strtol(v.c_str(), &end, 10);
        // An empty string would otherwise read as layer 0, since strtol leaves end at the
        // terminator. "12x" leaves end at 'x', and an overflowing number is clamped by strtol and
        // fails the range test.
        if (v.empty() || *end != '\0' || layer < 0 || layer > 31) {
          Fail(node, "attribute 'layer' must be a whole number from 0 to 31: '" + v + "'");
        }
        d.layer = static_cast<int>(layer);
      } else if (n == "active") {
        d.active = Bool(node, "active", true);
      } else if (n == "persistent") {
        d.persistent = Bool(node, "persistent", false);
      } else if (n == "position") {
        d.position = Vec(node, "position");
      } else if (n == "rotation") {
        d.rotation = Vec(node, "rotation");
      } else if (n == "scale") {
        d.scale = Vec(node, "scale");
      } else {
        Fail(node, "unknown attribute '" + n + "' of <object>");
      }
    }
    for (const pugi::xml_node child : node.children()) {
      // Text between elements is skipped rather than refused.
      if (child.type() != pugi::node_element) continue;
      const std::string n = child.name();
      if (n == "object") {
        d.children.push_back(Object(child, depth + 1));
      } else if (n == "component") {
        SceneElement e;
        // Attribute values are checked later by the factory, which has no Parser, so the element
        // takes its own file and line along.
        e.file = file;
        e.line = Line(child);
        for (const pugi::xml_attribute a : child.attributes()) {
          if (std::string(a.name()) == "type") {
            e.type = a.value();
          } else {
            e.attributes[a.name()] = a.value();
          }
        }
        if (e.type.empty()) Fail(child, "<component> needs a 'type'");
        d.components.push_back(std::move(e));
      } else {
        Fail(child, "unknown element <" + n + "> inside <object>");
      }
    }
    return d;
  }
};

// Checks an object's prefab, then its components, then its children, and throws at the first
// unknown name. Component attribute values are not checked here.
void ValidateObject(const SceneDescription& scene, const SceneObjectDesc& d) {
  auto fail = [&](int line, const std::string& message) {
    throw SceneError(scene.file + ":" + std::to_string(line) + ": " + message);
  };
  if (!d.prefab.empty() && !PrefabRegistry::Instance().Contains(d.prefab)) {
    fail(d.line, "unknown prefab '" + d.prefab + "'");
  }
  for (const SceneElement& c : d.components) {
    if (SceneComponentRegistry::Instance().Find(c.type) == nullptr) fail(c.line, "unknown component type '" + c.type + "'");
  }
  for (const SceneObjectDesc& child : d.children) ValidateObject(scene, child);
}

// Creates d under parent (null for a root), applies the file's settings over the prefab's, adds
// components, then recurses. Optional fields left unset keep what the prefab builder or the new
// object already has.
GameObject* BuildObject(World& world, const SceneObjectDesc& d, Transform* parent) {
  GameObjectRef ref;
  if (!d.prefab.empty()) {
    ref = world.Instantiate(d.prefab, parent);
  } else {
    ref = world.CreateGameObject(d.name.value_or("GameObject"), parent);
  }
  GameObject* object = ref.get();
  if (object == nullptr) return nullptr;
  if (d.name) object->SetName(*d.name);
  if (d.tag) object->SetTag(*d.tag);
  if (d.layer) object->SetLayer(*d.layer);
  Transform& t = object->transform();
  if (d.position) t.SetLocalPosition(*d.position);
  if (d.rotation) t.SetLocalEulerAngles(*d.rotation);
  if (d.scale) t.SetLocalScale(*d.scale);
  if (d.persistent) object->DontDestroyOnLoad();
  // Dereferences Find directly: ValidateScene must have accepted the types, and they must still be
  // registered.
  for (const SceneElement& c : d.components) {
    (*SceneComponentRegistry::Instance().Find(c.type))(*object, c);
  }
  for (const SceneObjectDesc& child : d.children) BuildObject(world, child, &t);
  if (!d.active) object->SetActive(false);
  return object;
}

}  // namespace

SceneDescription ParseSceneText(const std::string& text, const std::string& fileLabel) {
  if (text.size() > kMaxSceneBytes) {
    throw SceneError(fileLabel + ":0: the scene file is larger than " + std::to_string(kMaxSceneBytes) + " bytes");
  }
  const LineMap lines(text);
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) {
    throw SceneError(fileLabel + ":" + std::to_string(lines.LineOf(result.offset)) + ": XML error: " +
                     result.description());
  }
  Parser p{fileLabel, lines};
  const pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "scene") p.Fail(root, "the root element must be <scene>, not <" + std::string(root.name()) + ">");
  SceneDescription scene;
  scene.file = fileLabel;
  scene.name = root.attribute("name").value();
  for (const pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string n = child.name();
    if (n == "object") {
      scene.objects.push_back(p.Object(child, 1));
    } else if (n == "controller") {
      // An earlier controller is recognised by its non-empty class, which works because an empty
      // class throws just below.
      if (!scene.controllerClass.empty()) p.Fail(child, "a scene has one <controller>");
      scene.controllerClass = child.attribute("class").value();
      if (scene.controllerClass.empty()) p.Fail(child, "<controller> needs a 'class'");
      scene.controllerObject = child.attribute("object").value();
      // Class "GameControl" without an 'object' attribute thus looks for an object named
      // "GameControl".
      if (scene.controllerObject.empty()) scene.controllerObject = scene.controllerClass;
      scene.controllerLine = p.Line(child);
    } else {
      p.Fail(child, "unknown element <" + n + "> inside <scene>");
    }
  }
  return scene;
}

SceneDescription ParseSceneFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ":0: cannot open the scene file");
  std::error_code ec;
  // Checks the size before reading anything into memory. If file_size fails, reading goes ahead
  // and ParseSceneText applies the same limit to the text.
  if (const auto bytes = std::filesystem::file_size(path, ec); !ec && bytes > kMaxSceneBytes) {
    throw SceneError(path + ":0: the scene file is larger than " + std::to_string(kMaxSceneBytes) + " bytes");
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw SceneError(path + ":0: cannot read the scene file");
  return ParseSceneText(ss.str(), path);
}

void ValidateScene(const SceneDescription& scene) {
  if (!scene.controllerClass.empty() && !ControllerRegistry::Instance().Contains(scene.controllerClass)) {
    throw SceneError(scene.file + ":" + std::to_string(scene.controllerLine) + ": unknown controller class '" +
                     scene.controllerClass + "'");
  }
  for (const SceneObjectDesc& d : scene.objects) ValidateObject(scene, d);
}

// Builds the roots in file order and attaches the controller last, so that it can find its host
// among them and the scene's objects already exist when its factory runs.
Behaviour* BuildScene(World& world, const SceneDescription& scene) {
  std::vector<GameObjectRef> roots;
  for (const SceneObjectDesc& d : scene.objects) {
    if (GameObject* o = BuildObject(world, d, nullptr)) roots.push_back(o->ref());
  }
  if (scene.controllerClass.empty()) return nullptr;
  // The controller goes on the scene's own object of that name (GameControl on
  // "Main Camera"), never on an object left from the previous scene.
  GameObjectRef host;
  // Only top-level objects are searched, and the first match in file order wins; a nested object
  // of that name is passed over and a new host is created.
  for (const GameObjectRef& o : roots) {
    if (o && o->name() == scene.controllerObject) {
      host = o;
      break;
    }
  }
  if (!host) host = world.CreateGameObject(scene.controllerObject);
  Behaviour* controller = (*ControllerRegistry::Instance().Find(scene.controllerClass))(*host);
  if (controller != nullptr) world.SetSceneController(*controller);
  return controller;
}

}  // namespace gw
