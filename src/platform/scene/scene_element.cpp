/*
 * Turns the attribute text of one scene component into typed values and holds the table of
 * component factories. The typed getters share a contract: an absent attribute gives the fallback
 * (an empty list from GetFloats), while a present one must parse in full or Fail throws
 * SceneError. The loader fills a SceneElement, and the factory found by its type reads it later,
 * which is why each element carries its own file and line.
 */
#include "platform/scene/scene_element.h"

#include <charconv>
#include <cmath>

namespace gw {

namespace {
// The whole text must be one finite number: "1.5x" stops early at 'x', "inf" parses but is not
// finite, and from_chars takes no leading space or '+'.
bool ParseFloat(std::string_view text, float& out) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}
}  // namespace

// Any run of separators counts as one, so "1, 2,,3" gives {1, 2, 3}. Blank text succeeds with an
// empty list, so callers check the count; on failure out holds the numbers read before the bad
// one.
bool ParseFloats(std::string_view text, std::vector<float>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r')) {
      ++i;
    }
    if (i >= text.size()) break;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != '\t' && text[j] != '\n' &&
           text[j] != '\r') {
      ++j;
    }
    float v = 0.0f;
    if (!ParseFloat(text.substr(i, j - i), v)) return false;
    out.push_back(v);
    i = j;
  }
  return true;
}

bool ParseVector3(std::string_view text, Vector3& out) {
  std::vector<float> values;
  if (!ParseFloats(text, values) || values.size() != 3) return false;
  out = Vector3(values[0], values[1], values[2]);
  return true;
}

void SceneElement::Fail(const std::string& message) const {
  throw SceneError(file + ":" + std::to_string(line) + ": " + message);
}

// The loader keeps 'type' out of attributes, so factories need not list it.
void SceneElement::AllowOnly(std::initializer_list<std::string_view> names) const {
  for (const auto& [name, value] : attributes) {
    bool known = false;
    for (std::string_view n : names) known = known || n == name;
    if (!known) Fail("unknown attribute '" + name + "' of component " + type);
  }
}

std::string SceneElement::GetString(std::string_view name, const std::string& fallback) const {
  auto it = attributes.find(name);
  return it == attributes.end() ? fallback : it->second;
}

float SceneElement::GetFloat(std::string_view name, float fallback) const {
  auto it = attributes.find(name);
  if (it == attributes.end()) return fallback;
  float v = 0.0f;
  if (!ParseFloat(it->second, v)) Fail("attribute '" + std::string(name) + "' of <" + type + "> is not a number: '" + it->second + "'");
  return v;
}

int SceneElement::GetInt(std::string_view name, int fallback) const {
  auto it = attributes.find(name);
  if (it == attributes.end()) return fallback;
  int v = 0;
  const std::string& s = it->second;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // "2.5" stops at the '.', so ptr falls short of the end; a value too large for int sets ec.
  if (ec != std::errc() || ptr != s.data() + s.size()) {
    Fail("attribute '" + std::string(name) + "' of <" + type + "> is not a whole number: '" + s + "'");
  }
  return v;
}

bool SceneElement::GetBool(std::string_view name, bool fallback) const {
  auto it = attributes.find(name);
  if (it == attributes.end()) return fallback;
  if (it->second == "true" || it->second == "1") return true;
  if (it->second == "false" || it->second == "0") return false;
  // Fail does not return, so other spellings such as "True" end here with SceneError.
  Fail("attribute '" + std::string(name) + "' of <" + type + "> must be true or false: '" + it->second + "'");
}

Vector3 SceneElement::GetVector3(std::string_view name, const Vector3& fallback) const {
  auto it = attributes.find(name);
  if (it == attributes.end()) return fallback;
  Vector3 v;
  if (!ParseVector3(it->second, v)) {
    Fail("attribute '" + std::string(name) + "' of <" + type + "> must be three numbers: '" + it->second + "'");
  }
  return v;
}

std::vector<float> SceneElement::GetFloats(std::string_view name) const {
  auto it = attributes.find(name);
  if (it == attributes.end()) return {};
  std::vector<float> v;
  if (!ParseFloats(it->second, v)) {
    Fail("attribute '" + std::string(name) + "' of <" + type + "> must be a list of numbers");
  }
  return v;
}

// The first call runs the constructor that registers the engine's own types, so a later Register
// with such a name replaces the built-in factory.
SceneComponentRegistry& SceneComponentRegistry::Instance() {
  static SceneComponentRegistry registry;
  return registry;
}

void SceneComponentRegistry::Register(std::string type, SceneComponentFactory factory) {
  m_factories[std::move(type)] = std::move(factory);
}

const SceneComponentFactory* SceneComponentRegistry::Find(std::string_view type) const {
  auto it = m_factories.find(type);
  return it == m_factories.end() ? nullptr : &it->second;
}

}  // namespace gw
