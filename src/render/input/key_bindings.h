#pragma once
// Which keys and gamepad buttons trigger which game action. Defaults follow the
// desktop controls (WASD and arrows move, space fires, Return punches, G
// grenade, R reload, Q weapon change, 1-3 item slots, Esc pause); the user's
// settings file may rebind any action under [keys]:
//
//   [keys]
//   fire = ["Space", "J"]
//   punch = "Return"
//
// Key names are SDL's scancode names ("W", "Left", "Space", "Return", "Keypad 8").
#include "render/input/input_state.h"

#include <array>
#include <string>
#include <vector>

namespace gw::render {

class KeyBindings {
 public:
  static KeyBindings Defaults();

  // Applies the [keys] table of a settings document. An unknown action or key
  // name is skipped with a message in `warnings` (naming the file and line);
  // the rest of the table still applies. A document that is not valid TOML
  // leaves every binding as it was and returns false with `error` set.
  bool LoadToml(const std::string& text, const std::string& sourceName, std::vector<std::string>& warnings,
                std::string& error);

  // Actions bound to a scancode (an SDL_Scancode value).
  std::vector<GameAction> ActionsFor(int scancode) const;
  const std::vector<int>& KeysFor(GameAction action) const { return m_Keys[static_cast<size_t>(action)]; }
  void Bind(GameAction action, std::vector<int> scancodes) { m_Keys[static_cast<size_t>(action)] = std::move(scancodes); }

 private:
  std::array<std::vector<int>, kActionCount> m_Keys{};
};

// SDL scancode for a key name, or 0 (SDL_SCANCODE_UNKNOWN) when unknown.
int ScancodeFromName(const std::string& name);

}  // namespace gw::render
