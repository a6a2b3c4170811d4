// Feeds arbitrary bytes to the scene reader and the checks run before a scene is built.
// A scene either loads or throws SceneError naming "file:line"; anything else (a crash,
// a hang, a runaway allocation, another exception) is a finding. What loads has every
// component attribute read through each typed reader the component factories use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/scene/scene_element.h"
#include "platform/scene/scene_loader.h"

namespace {

template <class F> void Expect(F&& read) {
  try {
    read();
  } catch (const gw::SceneError& e) {
    if (std::string(e.what()).rfind("fuzz.xml:", 0) != 0) std::abort();
  }
}

void Walk(const gw::SceneObjectDesc& d) {
  for (const gw::SceneElement& c : d.components) {
    for (const auto& attribute : c.attributes) {
      const std::string& name = attribute.first;
      Expect([&] { (void)c.GetFloat(name, 0.0f); });
      Expect([&] { (void)c.GetInt(name, 0); });
      Expect([&] { (void)c.GetBool(name, false); });
      Expect([&] { (void)c.GetVector3(name, gw::Vector3()); });
      Expect([&] { (void)c.GetFloats(name); });
    }
    Expect([&] { c.AllowOnly({"size", "center", "radius"}); });
  }
  for (const gw::SceneObjectDesc& child : d.children) Walk(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  gw::SceneDescription scene;
  try {
    scene = gw::ParseSceneText(text, "fuzz.xml");
  } catch (const gw::SceneError& e) {
    if (std::string(e.what()).rfind("fuzz.xml:", 0) != 0) std::abort();
    return 0;
  }
  for (const gw::SceneObjectDesc& d : scene.objects) Walk(d);
  Expect([&] { gw::ValidateScene(scene); });
  return 0;
}
