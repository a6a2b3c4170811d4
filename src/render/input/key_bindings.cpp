/*
 * Turns the names in a settings document into key bindings and tells which actions a key triggers.
 * One table of names, indexed by action, serves both directions of the action lookup, while key
 * names go through SDL. LoadToml changes the bindings the object already has, action by action, so
 * actions the document leaves out keep the keys they had, for example those from Defaults.
 */
#include "render/input/key_bindings.h"

#include <SDL.h>
#include <toml++/toml.h>

#include <algorithm>

namespace gw::render {
namespace {

// The position is the enum value, so the order must follow GameAction exactly. A name left out
// would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, kActionCount> kNames = {
    "move_up", "move_down", "move_left", "move_right", "fire", "punch", "grenade",
    "reload", "weapon_change", "item_1", "item_2", "item_3", "pause"};

}  // namespace

std::string_view ActionName(GameAction action) {
  const auto i = static_cast<size_t>(action);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

// The match is exact and case counts: "fire" is found, "Fire" gives e_COUNT, which LoadToml
// reports as an unknown action.
GameAction ActionFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<GameAction>(i);
  }
  return GameAction::e_COUNT;
}

int ScancodeFromName(const std::string& name) {
  if (name.empty()) return SDL_SCANCODE_UNKNOWN;
  return static_cast<int>(SDL_GetScancodeFromName(name.c_str()));
}

// Scancodes name places on the keyboard, not letters, so WASD keeps its shape on other layouts.
KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  b.Bind(GameAction::e_MOVE_UP, {SDL_SCANCODE_W, SDL_SCANCODE_UP});
  b.Bind(GameAction::e_MOVE_DOWN, {SDL_SCANCODE_S, SDL_SCANCODE_DOWN});
  b.Bind(GameAction::e_MOVE_LEFT, {SDL_SCANCODE_A, SDL_SCANCODE_LEFT});
  b.Bind(GameAction::e_MOVE_RIGHT, {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT});
  b.Bind(GameAction::e_FIRE, {SDL_SCANCODE_SPACE});
  b.Bind(GameAction::e_PUNCH, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER});
  b.Bind(GameAction::e_GRENADE, {SDL_SCANCODE_G});
  b.Bind(GameAction::e_RELOAD, {SDL_SCANCODE_R});
  b.Bind(GameAction::e_WEAPON_CHANGE, {SDL_SCANCODE_Q});
  b.Bind(GameAction::e_ITEM_1, {SDL_SCANCODE_1});
  b.Bind(GameAction::e_ITEM_2, {SDL_SCANCODE_2});
  b.Bind(GameAction::e_ITEM_3, {SDL_SCANCODE_3});
  b.Bind(GameAction::e_PAUSE, {SDL_SCANCODE_ESCAPE});
  return b;
}

bool KeyBindings::LoadToml(const std::string& text, const std::string& sourceName,
                           std::vector<std::string>& warnings, std::string& error) {
  toml::table doc;
  try {
    doc = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    error = sourceName + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
    return false;
  }
  const toml::table* keys = doc["keys"].as_table();
  if (keys == nullptr) return true;
  // Edits go to a copy that starts from the present keys, so an action not in the table carries
  // over unchanged.
  std::array<std::vector<int>, kActionCount> next = m_Keys;
  for (const auto& [name, node] : *keys) {
    const std::string where = sourceName + ":" + std::to_string(node.source().begin.line);
    const GameAction action = ActionFromName(name.str());
    if (action == GameAction::e_COUNT) {
      warnings.push_back(where + ": unknown action '" + std::string(name.str()) + "'");
      continue;
    }
    std::vector<std::string> names;
    if (const auto* one = node.as_string()) {
      names.push_back(one->get());
    } else if (const auto* list = node.as_array()) {
      for (const auto& item : *list) {
        if (const auto* s = item.as_string()) {
          names.push_back(s->get());
        } else {
          warnings.push_back(where + ": key names must be text");
        }
      }
    } else {
      warnings.push_back(where + ": '" + std::string(name.str()) + "' needs a key name or a list of them");
      continue;
    }
    std::vector<int> codes;
    for (const std::string& key : names) {
      const int code = ScancodeFromName(key);
      if (code == SDL_SCANCODE_UNKNOWN) {
        warnings.push_back(where + ": unknown key '" + key + "'");
      } else if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
        // ["Space", "space"] yields one code, since SDL ignores case in key names and the second
        // find hits.
        codes.push_back(code);
      }
    }
    // An action left with no usable key keeps its old keys, so a typo never
    // leaves the player without a way to fire or pause.
    if (!codes.empty()) next[static_cast<size_t>(action)] = std::move(codes);
  }
  m_Keys = std::move(next);
  return true;
}

// Results come in enum order. One key may serve several actions: with fire rebound to Return and
// punch left alone, Return gives e_FIRE and then e_PUNCH.
std::vector<GameAction> KeyBindings::ActionsFor(int scancode) const {
  std::vector<GameAction> out;
  for (size_t i = 0; i < m_Keys.size(); ++i) {
    if (std::find(m_Keys[i].begin(), m_Keys[i].end(), scancode) != m_Keys[i].end()) {
      out.push_back(static_cast<GameAction>(i));
    }
  }
  return out;
}

}  // namespace gw::render
