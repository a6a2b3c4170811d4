#pragma once
// The desktop's own screens inside the game's: a "Desktop & keys" button in the lobby's
// options and in the pause menu, which opens the desktop settings panel (volumes, window
// size and full screen, key bindings with a reset, and the controls), and the key caps
// beside the HUD's buttons that show which key does what. Every change is applied at
// once and saved in settings.toml.
#include "render/app/desktop_settings.h"
#include "render/input/input_state.h"

#include "platform/core/object_ref.h"

#include <functional>
#include <string>

namespace gw {
class World;
class GameObject;
}  // namespace gw

namespace gw::render {

class DesktopInput;

struct DesktopUiHooks {
  std::function<void()> applyVolumes;                  // the settings' volumes changed
  std::function<void(bool)> setFullscreen;
  std::function<void(int, int)> setWindowSize;
};

class DesktopUi {
 public:
  DesktopUi(DesktopSettings& settings, DesktopInput& input, std::string settingsFile, DesktopUiHooks hooks);

  // Before the world's frame. While a key button waits for its new key, the frame's
  // key goes to it and nothing else sees it.
  void Update(World& world, InputFrame& frame, bool fullscreen);
  bool IsOpen() const { return m_Panel.get() != nullptr; }

  // Picks the shipped window sizes in order (the settings panel's arrows).
  static constexpr int kSizes[][2] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

 private:
  void Open(World& world);
  void Close(World& world);
  void Refresh(World& world);
  void Save();
  void AddOpener(World& world, const char* parent, GameObjectRef& opener, float x, float y);
  void AddKeyCaps(World& world);
  void RefreshKeyCaps(World& world);

  DesktopSettings& m_Settings;
  DesktopInput& m_Input;
  std::string m_strFile;
  DesktopUiHooks m_Hooks;
  GameObjectRef m_Panel, m_OptionsOpener, m_PauseOpener, m_FirstCap;
  int m_nCapturing = -1;  // the action waiting for its key
  bool m_bFullscreen = false;
  int m_nCapsVersion = -1, m_nVersion = 0;  // bindings shown on the key caps / now
};

}  // namespace gw::render
