#pragma once
// The desktop player's own settings, in <data dir>/settings.toml beside the save:
//
//   [keys]                     # see KeyBindings
//   fire = ["Space", "J"]
//   [audio]
//   music_volume = 0.8         # 0 … 1, on top of the game's music switch
//   effects_volume = 1.0       # 0 … 1, on top of the game's sound switch
//   [window]
//   width = 1280
//   height = 720
//   fullscreen = false
//   [mouse]
//   sensitivity = 1.0          # 0.25 … 4: how little the mouse drags the movement stick to full tilt
//
// The game's own options (sound and music on/off, graphics, controls, language) live in
// the account, as on every platform. Saving rewrites these tables and keeps any
// other table the file has.
#include "render/input/key_bindings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gw::render {

struct DesktopSettings {
  KeyBindings bindings = KeyBindings::Defaults();
  float musicVolume = 1.0f;
  float effectsVolume = 1.0f;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  float mouseSensitivity = 1.0f;

  // Reads the file over these values. A missing file changes nothing; a value out of
  // range or of the wrong type is skipped with a warning naming the file and line; a
  // file that is not valid TOML changes nothing and returns false with `error`.
  bool Load(const std::filesystem::path& file, std::vector<std::string>& warnings, std::string& error);
  static constexpr float kMinSensitivity = 0.25f, kMaxSensitivity = 4.0f;
  // Writes the file (through a temporary file renamed over it, so a crash never leaves
  // half a file). A file there that cannot be parsed is never overwritten.
  bool Save(const std::filesystem::path& file, std::string& error) const;
};

std::filesystem::path DesktopSettingsFile(const std::string& dataDir);

}  // namespace gw::render
