/*
 * Adds the desktop's own controls to the game's interface: a button that opens a settings panel,
 * the panel itself, and key caps on the HUD buttons. Update runs once a frame, before the scene
 * sees the input, so it can take key presses for itself. Panel handlers change the settings, pass
 * the change to the input or a hook, and call Refresh to rewrite the texts. A change of bindings
 * also raises m_nVersion, by which the key caps learn that their labels are stale. Widgets are
 * found by name, and a missing one is skipped.
 */
#include "render/app/desktop_ui.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "render/input/desktop_input.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace gw::render {
namespace {

std::string KeyName(int scancode) {
  const std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  return name == "Escape" ? "Esc" : name;
}

// The first key of an action, as a key cap shows it.
std::string FirstKey(const KeyBindings& b, GameAction a) {
  const std::vector<int>& keys = b.KeysFor(a);
  return keys.empty() ? std::string() : KeyName(keys.front());
}

// Rounds instead of cutting off: 0.678 shows as 68%, not 67%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%"; }

// The HUD buttons that get a key cap, and the action each stands for.
struct Cap {
  const char* button;
  GameAction action;
};
// AddKeyCaps and RefreshKeyCaps both walk this table, so a new row is enough to give another
// button its cap.
constexpr Cap kCaps[] = {{"ib_Fire", GameAction::e_FIRE},
                         {"ib_Punch", GameAction::e_PUNCH},
                         {"ib_Grenade", GameAction::e_GRENADE},
                         {"ib_Reload", GameAction::e_RELOAD},
                         {"ib_ChangeWeapon", GameAction::e_WEAPON_CHANGE},
                         {"ib_ItemSlot01Button", GameAction::e_ITEM_1},
                         {"ib_ItemSlot02Button", GameAction::e_ITEM_2},
                         {"ib_ItemSlot03Button", GameAction::e_ITEM_3},
                         {"ib_Pause", GameAction::e_PAUSE}};

// The cast yields null for a missing widget as well as for one that is not a Label, so both are
// passed over.
void SetLabel(World& world, const std::string& name, const std::string& text) {
  if (auto* l = dynamic_cast<Label*>(ui::FindWidget(world, name))) l->SetText(text);
}

}  // namespace

// Any hook may be empty: each is tested before it is called.
DesktopUi::DesktopUi(DesktopSettings& settings, DesktopInput& input, std::string settingsFile, DesktopUiHooks hooks)
    : m_Settings(settings), m_Input(input), m_strFile(std::move(settingsFile)), m_Hooks(std::move(hooks)) {}

// Openers and caps come before the IsOpen test because they must appear while the panel is closed.
// Capture is handled before the pause key, so Esc during a capture ends only the capture and the
// panel stays open.
void DesktopUi::Update(World& world, InputFrame& frame, bool fullscreen) {
  m_bFullscreen = fullscreen;
  AddOpener(world, "obj_OptionMenu", m_OptionsOpener, 0.0f, -220.0f);
  AddOpener(world, "PauseMenu", m_PauseOpener, 0.0f, -160.0f);
  AddKeyCaps(world);
  if (!IsOpen()) return;
  if (m_nCapturing >= 0 && frame.keyDown != 0) {
    const auto action = static_cast<GameAction>(m_nCapturing);
    // Esc gives up; any other key becomes the action's only key.
    if (frame.keyDown != SDL_SCANCODE_ESCAPE) {
      m_Settings.bindings.Bind(action, {frame.keyDown});
      m_Input.SetBindings(m_Settings.bindings);
      // The caps were already checked earlier in this call, so they pick up the new version on the
      // next frame.
      ++m_nVersion;
      Save();
    }
    m_nCapturing = -1;
    // The press is used up here; otherwise the key just chosen would also act in the game this
    // frame.
    frame.DropKeys();
    Refresh(world);
    return;
  }
  // Esc closes the panel before anything under it.
  if (frame.Pressed(GameAction::e_PAUSE)) {
    // This tests the pause action, not a fixed key, so rebinding pause also changes what closes
    // the panel.
    Close(world);
    frame.DropKeys();
  }
}

// Called every frame, it does nothing while `opener` holds an object or the menu is absent, so the
// button appears on the first frame that has the menu.
void DesktopUi::AddOpener(World& world, const char* parent, GameObjectRef& opener, float x, float y) {
  if (opener.get() != nullptr) return;
  Widget* menu = ui::FindWidget(world, parent);
  if (menu == nullptr) return;
  opener = world.Instantiate("UI/Desktop/SettingsButton", &menu->transform());
  auto* b = ui::Find<Button>(world, "ib_DesktopSettings");
  if (b == nullptr) return;
  // Above its menu's own widgets, wherever the menu sits in the drawing order.
  b->SetLocalPosition(x, y);
  b->SetSize(190.0f, b->Height());
  // Finds the highest depth among the menu and everything below it, walking up each widget's
  // parents to see whether the menu is one of them.
  int top = menu->EffectiveDepth();
  for (Widget* each : ui::AllWidgets(world)) {
    for (const Transform* t = each->transform().parent(); t != nullptr; t = t->parent()) {
      if (t == &menu->transform()) top = std::max(top, each->EffectiveDepth());
    }
  }
  // With its own depth at 0, EffectiveDepth gives just what the parents add. If they add 100 and
  // the top is 112, the button gets 13 and lands at 113.
  b->SetDepth(0);
  b->SetDepth(top + 1 - b->EffectiveDepth());
  World* w = &world;
  // The buttons of both menus share one name, so the handler is set on each match.
  for (Widget* each : ui::AllWidgets(world)) {
    if (auto* button = dynamic_cast<Button*>(each); button != nullptr && button->Name() == "ib_DesktopSettings") {
      button->SetOnClick([this, w](GameObject&) { Open(*w); });
    }
  }
}

// m_FirstCap stands for the whole set: while it holds an object, no caps are built again. The fire
// button serves as the sign that the HUD is there.
void DesktopUi::AddKeyCaps(World& world) {
  if (m_FirstCap.get() == nullptr) {
    if (ui::FindWidget(world, "ib_Fire") == nullptr) return;
    for (const Cap& c : kCaps) {
      Widget* button = ui::FindWidget(world, c.button);
      if (button == nullptr) continue;
      GameObjectRef cap = world.Instantiate("UI/Desktop/KeyCap", &button->transform());
      if (cap == nullptr) continue;
      // The action's name goes into the names of the cap and its label, which is how
      // RefreshKeyCaps finds them again.
      cap->SetName(std::string("spr_KeyCap_") + std::string(ActionName(c.action)));
      for (Transform* child : cap->transform().children()) {
        child->gameObject().SetName(std::string("lb_KeyCap_") + std::string(ActionName(c.action)));
      }
      if (m_FirstCap.get() == nullptr) m_FirstCap = cap;
    }
    // No real version is -1, so new caps are labelled below even when the bindings have not
    // changed.
    m_nCapsVersion = -1;
  }
  if (m_nCapsVersion != m_nVersion) RefreshKeyCaps(world);
}

void DesktopUi::RefreshKeyCaps(World& world) {
  m_nCapsVersion = m_nVersion;
  for (const Cap& c : kCaps) {
    const std::string action(ActionName(c.action));
    const std::string key = FirstKey(m_Settings.bindings, c.action);
    SetLabel(world, "lb_KeyCap_" + action, key);
    // A cap as wide as its key's name, tucked into the button's top right corner.
    Widget* cap = ui::FindWidget(world, "spr_KeyCap_" + action);
    const Widget* button = ui::FindWidget(world, c.button);
    if (cap == nullptr || button == nullptr) continue;
    // Allows 8 units a character plus 12 of margin, but at least 26: "J" needs 20 and gets 26,
    // "Space" gets 52. An action without a key keeps a blank cap of 26.
    const float w = std::max(26.0f, 8.0f * static_cast<float>(key.size()) + 12.0f);
    cap->SetSize(w, 24.0f);
    if (Widget* label = ui::FindWidget(world, "lb_KeyCap_" + action)) label->SetSize(w, 24.0f);
    // Taking positions as centres, the cap sticks out 4 units to the right and above. On a button
    // 100 wide, a cap of 26 sits at 41 and ends at 54, past the edge at 50.
    cap->SetLocalPosition(button->Width() * 0.5f - w * 0.5f + 4.0f, button->Height() * 0.5f - 8.0f);
  }
}

// Builds the panel and connects its widgets; a second call while it is open does nothing. The
// handlers keep `this` and the world's address, so both must outlive the panel.
void DesktopUi::Open(World& world) {
  if (IsOpen()) return;
  m_Panel = world.Instantiate("UI/Desktop/Settings");
  if (m_Panel == nullptr) return;
  World* w = &world;
  const auto onClick = [&](const std::string& name, std::function<void()> act) {
    if (auto* b = ui::Find<Button>(world, name)) b->SetOnClick([act](GameObject&) { act(); });
  };
  for (int a = 0; a < kActionCount; ++a) {
    // `a` is captured by value, so each row's button keeps its own action. The click only starts
    // the capture; Update takes the key on a later frame.
    onClick("ib_Key_" + std::string(ActionName(static_cast<GameAction>(a))), [this, w, a] {
      m_nCapturing = a;
      Refresh(*w);
    });
  }
  onClick("ib_KeysReset", [this, w] {
    m_Settings.bindings = KeyBindings::Defaults();
    m_Input.SetBindings(m_Settings.bindings);
    // A capture under way is dropped, or the next key would overwrite one of the restored
    // defaults.
    m_nCapturing = -1;
    ++m_nVersion;
    Save();
    Refresh(*w);
  });
  onClick("ib_DesktopSettingsClose", [this, w] { Close(*w); });
  // Picks the last size no wider than the current one and moves from there, which needs kSizes
  // sorted by rising width. With widths 1000, 1200 and 1400 and a window of 1300, larger gives
  // 1400 and smaller gives 1000. At either end the clamp keeps the size where it is.
  const auto step = [this, w](int by) {
    int at = 0;
    for (int i = 0; i < static_cast<int>(std::size(kSizes)); ++i) {
      if (kSizes[i][0] <= m_Settings.windowWidth) at = i;
    }
    at = std::clamp(at + by, 0, static_cast<int>(std::size(kSizes)) - 1);
    m_Settings.windowWidth = kSizes[at][0];
    m_Settings.windowHeight = kSizes[at][1];
    if (m_Hooks.setWindowSize) m_Hooks.setWindowSize(m_Settings.windowWidth, m_Settings.windowHeight);
    Save();
    Refresh(*w);
  };
  onClick("ib_WindowSmaller", [step] { step(-1); });
  onClick("ib_WindowLarger", [step] { step(1); });
  const auto slider = [&](const char* name, float& value) {
    if (auto* s = ui::Find<Slider>(world, name)) {
      // The value is set before the handler is attached, so filling in the slider does not count
      // as a change by the player.
      s->SetValue(value);
      // `value` refers to the settings field itself, not to a local, so it is still valid when the
      // handler runs after Open has returned.
      s->SetOnChange([this, w, &value](GameObject& o) {
        if (auto* self = o.GetComponent<Slider>()) value = self->Value();
        if (m_Hooks.applyVolumes) m_Hooks.applyVolumes();
        Refresh(*w);
      });
    }
  };
  if (auto* s = ui::Find<Slider>(world, "sld_MouseSensitivity")) {
    // Even steps of the slider double or halve the sensitivity.
    s->SetValue(std::log2(m_Settings.mouseSensitivity / DesktopSettings::kMinSensitivity) / 4.0f);
    s->SetOnChange([this, w](GameObject& o) {
      if (auto* self = o.GetComponent<Slider>()) {
        // The inverse of the formula above: 0.75 on the slider gives 0.25 * 2^3 = 2.
        m_Settings.mouseSensitivity = DesktopSettings::kMinSensitivity * std::exp2(4.0f * self->Value());
        m_Input.SetMouseSensitivity(m_Settings.mouseSensitivity);
      }
      Refresh(*w);
    });
  }
  slider("sld_MusicVolume", m_Settings.musicVolume);
  slider("sld_EffectsVolume", m_Settings.effectsVolume);
  if (auto* t = ui::Find<Toggle>(world, "tg_Fullscreen")) {
    // Shows the window's real state, which can differ from the saved setting when the command line
    // asked for fullscreen.
    t->SetValue(m_bFullscreen);
    t->SetOnChange([this](GameObject& o) {
      if (auto* self = o.GetComponent<Toggle>()) {
        m_Settings.fullscreen = self->Value();
        if (m_Hooks.setFullscreen) m_Hooks.setFullscreen(m_Settings.fullscreen);
        Save();
      }
    });
  }
  Refresh(world);
}

void DesktopUi::Close(World& world) {
  // Without this, a panel closed in mid-capture would open next time still waiting for a key.
  m_nCapturing = -1;
  if (GameObject* p = m_Panel.get()) world.Destroy(*p);
  m_Panel.reset();
  Save();  // the volumes are saved when the panel closes, not at every step of a drag
}

// Rewrites every text from the settings, so a handler needs to change only the value and then call
// this. The row being captured shows the prompt in place of its keys, which are otherwise joined
// as in "Space, J".
void DesktopUi::Refresh(World& world) {
  for (int a = 0; a < kActionCount; ++a) {
    const auto action = static_cast<GameAction>(a);
    std::string text;
    if (a == m_nCapturing) {
      text = "[ffcc00]press a key[-]";
    } else {
      for (int code : m_Settings.bindings.KeysFor(action)) text += (text.empty() ? "" : ", ") + KeyName(code);
    }
    if (auto* b = ui::Find<Button>(world, "ib_Key_" + std::string(ActionName(action)))) b->SetText(text);
  }
  SetLabel(world, "lb_MusicVolume", Percent(m_Settings.musicVolume));
  SetLabel(world, "lb_EffectsVolume", Percent(m_Settings.effectsVolume));
  char sensitivity[16];
  std::snprintf(sensitivity, sizeof sensitivity, "%.2fx", static_cast<double>(m_Settings.mouseSensitivity));
  SetLabel(world, "lb_MouseSensitivity", sensitivity);
  SetLabel(world, "lb_WindowSize", std::to_string(m_Settings.windowWidth) + "x" + std::to_string(m_Settings.windowHeight));
}

// A failed write is only logged; the changed settings stay in force for this run.
void DesktopUi::Save() {
  std::string error;
  if (!m_Settings.Save(m_strFile, error)) spdlog::error("{}", error);
}

}  // namespace gw::render
