// Every prefab the actors and the controller instantiate builds the object they expect.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actors/monster_damage_view.h"
#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "content/prefabs.h"
#include "platform/audio/audio_clip.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/prefab_registry.h"
#include "platform/ui/widgets.h"

namespace gw {
namespace {

// Registers the content prefabs, builds them by key in a fresh World and checks the tags, layers,
// components, animation states and child names that other code looks up by exact string. The
// registry is one instance shared by the whole process, so registrations outlive a single test.
// The last test depends on the order of its calls: a program's own prefab goes in first, the
// fill-in must leave it alone, and the explicit registration then replaces it.
class Prefabs : public ::testing::Test {
 protected:
  void SetUp() override { content::RegisterContentPrefabs(); }
  World m_World;
};

TEST_F(Prefabs, ZombieTemplatesCarryTheirClassTagLayerAndStates) {
  struct Case { std::string key; MONSTER_CLASS cls; int layer; };
  std::vector<Case> cases;
  for (const std::string& key : content::OrdinaryZombieKeys()) {
    // The match is on part of the key, so any suffix after these two stems still counts. Such a
    // zombie is expected on layer 26 and the others on 25.
    const bool female = key.find("SimpleZombies_02") != std::string::npos ||
                        key.find("SimpleZombies_Punk") != std::string::npos;
    cases.push_back({key, MONSTER_CLASS::e_NORMAL, female ? 26 : 25});
  }
  // Checked before the boomer and the tank are added, so 21 counts ordinary zombies alone. A
  // shortened key list would otherwise pass unnoticed, because the loop would just run fewer
  // times.
  ASSERT_EQ(cases.size(), 21u);
  cases.push_back({"Monster/SimpleZombies_Boomer", MONSTER_CLASS::e_BOOMER, 25});
  cases.push_back({"Monster/SimpleZombies_Tank", MONSTER_CLASS::e_TANK, 25});
  for (const Case& c : cases) {
    GameObjectRef z = m_World.Instantiate(c.key);
    ASSERT_NE(z, nullptr) << c.key;
    EXPECT_EQ(z->tag(), "Enemy") << c.key;
    EXPECT_EQ(z->layer(), c.layer) << c.key;
    ASSERT_NE(z->GetComponent<ZombieManager>(), nullptr) << c.key;
    EXPECT_EQ(z->GetComponent<ZombieManager>()->GetClass(), c.cls) << c.key;
    EXPECT_NE(z->GetComponent<CapsuleCollider>(), nullptr) << c.key;
    EXPECT_NE(z->GetComponent<Rigidbody>(), nullptr) << c.key;
    Animator* a = z->GetComponent<Animator>();
    ASSERT_NE(a, nullptr) << c.key;
    // A missing state name makes Find return null. "Walk" and "Zombie_Walk", like "Run" and
    // "Zombie_Run", are separate states and both are needed.
    for (const char* s : {"Zombie_Idle", "Zombie_Walk", "Walk", "Zombie_Run", "Walk2", "Run", "Jump", "Attack_01",
                          "Attack_02", "Attack_03", "Zombie_Eating", "Death_01", "Death_02"}) {
      EXPECT_NE(a->controller()->Find(s), nullptr) << c.key << " " << s;
    }
  }
}

TEST_F(Prefabs, CharactersHaveTheChildrenThePlayerLooksUp) {
  std::set<int> layers;
  for (int slot = 0; slot < 4; ++slot) {
    const std::string key = content::CharacterResource(slot);
    GameObjectRef p = m_World.Instantiate(key);
    ASSERT_NE(p, nullptr) << key;
    EXPECT_EQ(p->tag(), "Player");
    EXPECT_EQ(p->layer(), content::CharacterLayer(slot));
    // A set drops duplicates, so two slots sharing a layer would leave fewer than four entries.
    layers.insert(p->layer());
    auto* pc = p->GetComponent<PlayerControl>();
    ASSERT_NE(pc, nullptr);
    // These strings are lookup keys, odd spellings included. Renaming a child in the prefab alone
    // makes its lookup return null.
    for (const char* child : {"SimpleMilitary_Characters", "Weapons_Root_jnt", "Weapon_Pistol", "Weapon_Shotgun",
                              "Weapon_AssultRifle01", "Weapon_AssultRifle02", "Weapon_SubMachineGun", "Weapon_Rifle",
                              "Weapon_SniperRifle", "GunFirePoint"}) {
      EXPECT_NE(pc->GetChildObject(child), nullptr) << key << " " << child;
    }
    EXPECT_NE(pc->GetChildObject("SimpleMilitary_Characters")->GetComponent<Animator>(), nullptr);
  }
  // The check inside the loop compares the prefab with CharacterLayer, so both could move
  // together. This one pins the actual numbers.
  EXPECT_EQ(layers, (std::set<int>{21, 22, 23, 24}));
  // Slot order is not name order: slot 0 gives Player_04 and slot 3 gives Player_03, so a name
  // can't be built from the slot number.
  EXPECT_STREQ(content::CharacterResource(0), "Character/Player_04");
  EXPECT_STREQ(content::CharacterResource(3), "Character/Player_03");
  EXPECT_NE(m_World.Instantiate("Character/OnStickButtonPad"), nullptr);
}

TEST_F(Prefabs, HudAndEffects) {
  GameObjectRef bar = m_World.Instantiate("UI/InGame/Paneo_Slider_HP_Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->GetComponentInChildren<Slider>(), nullptr);
  GameObjectRef damage = m_World.Instantiate("UI/InGame/Paneo_Monster_Damage");
  ASSERT_NE(damage, nullptr);
  auto* view = damage->GetComponent<MonsterDamageView>();
  ASSERT_NE(view, nullptr);
  // A zero-length step gives the new view a frame without moving time on.
  m_World.Step(0.0f);
  // More than four digits is shown as 9999. The ones sprite proves the cap, since the last digit
  // of 12345 would be 5.
  view->SetDamage(12345);
  EXPECT_EQ(view->m_sprNumber1000->SpriteName(), "text_combo_9");
  EXPECT_EQ(view->m_sprNumber1->SpriteName(), "text_combo_9");
  // A smaller number must hide the digits the previous one used. With 42 two digits are missing,
  // and the shift is -0.02 for each of them, so -0.04.
  view->SetDamage(42);
  EXPECT_FALSE(view->m_sprNumber100->gameObject().activeSelf());
  EXPECT_EQ(view->m_sprNumber10->SpriteName(), "text_combo_4");
  EXPECT_FLOAT_EQ(view->m_fDamageFixedPos, -0.04f);

  for (const std::string& key : content::EffectKeys()) {
    EXPECT_NE(m_World.Instantiate(key), nullptr) << key;
  }
  // A one-shot effect goes by itself.
  GameObjectRef hit = m_World.Instantiate("Effect/Hit_01");
  // Sixty steps make one second. The reference held in hit compares equal to null once its object
  // is destroyed, which is what the next check relies on.
  for (int i = 0; i < 60; ++i) m_World.Step(1.0f / 60.0f);
  EXPECT_EQ(hit, nullptr);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST(ContentRegistration, StartUpFillInKeepsAProgramsOwnPrefabs) {
  PrefabRegistry& r = PrefabRegistry::Instance();
  // Replaces whatever an earlier test left under this key, so the result does not depend on test
  // order.
  r.Register("Monster/SimpleZombies_Tank", [](GameObject& root) { root.SetTag("StandIn"); });
  content::RegisterMissingContentPrefabs();
  World world;
  EXPECT_EQ(world.Instantiate("Monster/SimpleZombies_Tank")->tag(), "StandIn");
  EXPECT_EQ(world.Instantiate("Monster/SimpleZombies_Boomer")->tag(), "Enemy");
  content::RegisterContentPrefabs();  // the explicit call puts the real one back
  EXPECT_EQ(world.Instantiate("Monster/SimpleZombies_Tank")->tag(), "Enemy");
}

}  // namespace
}  // namespace gw
