// The zombie's health bar and damage number.

#include <string>

#include "actors/monster_damage_view.h"
#include "content/prefabs.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/prefab_registry.h"
#include "platform/ui/widgets.h"

namespace gw::content {

// Registers two UI prefabs, each built by a callback that fills in the root it is given. The
// health bar is a red 60 by 8 slider set to 1.0. The damage number gets four digit children,
// thousands first, at x -18, -6, 6 and 18, evenly about the root, before its view component is
// added.
void RegisterHudPrefabs() {
  AddPrefab("UI/InGame/Paneo_Slider_HP_Bar", [](GameObject& root) {
    auto* slider = root.AddComponent<Slider>();
    slider->SetSize(60.0f, 8.0f);
    slider->SetSpriteName("ui_hp_bar");
    slider->SetColour(Colour{0.85f, 0.1f, 0.1f, 1.0f});
    slider->SetValue(1.0f);
  });
  AddPrefab("UI/InGame/Paneo_Monster_Damage", [](GameObject& root) {
    const char* names[] = {"Number1000", "Number100", "Number10", "Number1"};
    float x = -18.0f;
    for (const char* name : names) {
      GameObjectRef digit = root.world().CreateGameObject(name, &root.transform());
      auto* sprite = digit->AddComponent<Sprite>();
      sprite->SetSize(12.0f, 16.0f);
      sprite->SetLocalPosition(x, 0.0f);
      sprite->SetSpriteName("text_combo_0");
      x += 12.0f;
    }
    root.AddComponent<MonsterDamageView>();
  });
}

}  // namespace gw::content
