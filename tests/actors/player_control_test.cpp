// The character in a running world: stats from the account, lunge damage and death,
// weapon display, auto-aim, exits and the animation operations.

#include <gtest/gtest.h>

#include "account/account.h"
#include "actor_world.h"
#include "data/constants.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/access.h"

namespace gw::test {
namespace {

// Drives a spawned PlayerControl through its public methods and contact handlers, and reads the
// result from its getters, fields and animator. Account and game state live in the session that
// ActorWorld creates anew for each test, so a test may change them freely. What the character
// reads at set-up, such as its level, must be written before SpawnPlayer. Zombies that only serve
// as a source of damage stand 50 units away, and their lunge fields are set by hand, so the
// outcome does not hang on movement or real contacts.
class PlayerActor : public ActorWorld {};

TEST_F(PlayerActor, StatsComeFromTheSelectedCharacterAndLevel) {
  Account& account = dm().GetAccount();
  account.m_nCharSelectSlot = 0;
  // Must come before the spawn, which turns the account's level into stats.
  account.GetPlayer(0).SetLevel(10);
  PlayerControl* p = SpawnPlayer(Vector3(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetCharacterID(), 1001);
  EXPECT_EQ(p->m_nLevel, 10);
  const float baseHP = static_cast<float>(dm().GetPlayerData().GetHP(1001));
  // Level 10 adds a quarter of the base for each of the nine levels above the first, 3.25 times
  // the base in total.
  EXPECT_NEAR(p->GetMaxHP(), baseHP + 0.25f * baseHP * 9.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p->GetCurrentHP(), p->GetMaxHP());
  // GetHP and GetEndurance return the filled share of the maximum, whereas GetCurrentHP returns
  // the points themselves.
  EXPECT_FLOAT_EQ(p->GetHP(), 1.0f);
  EXPECT_FLOAT_EQ(p->GetEndurance(), 1.0f);
}

TEST_F(PlayerActor, HitPointAndEnduranceCaps) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  p->SetHP(p->GetMaxHP() - 1.0f);
  // One point is missing and 50 are added, so the surplus of 49 has to be dropped.
  p->AddHP(50.0f);
  EXPECT_EQ(p->GetCurrentHP(), p->GetMaxHP());
  p->SetEndurance(3.0f);
  // 3 - 10 would be -7; the value stops at zero.
  p->RemoveEndurance(10.0f);
  EXPECT_EQ(p->GetCurrentEndurance(), 0.0f);
  p->AddEndurance(1000.0f);
  EXPECT_EQ(p->GetCurrentEndurance(), p->GetMaxEndurance());
}

TEST_F(PlayerActor, LungeDamageByPhaseOnDayOne) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  ZombieManager* tank = SpawnZombie("Monster/SimpleZombies_Tank", Vector3(0, 0, 50));
  struct Case { bool lunging; int phase; float cost; };
  const Case cases[] = {{true, 1, 3 * 2.072f}, {true, 0, 3 * 2.072f * 0.25f}, {true, 2, 3 * 2.072f * 0.5f},
                        {false, 1, 0.0f}};
  for (const Case& c : cases) {
    // Refilled for each row, so the cost is measured from 100 and does not add up over the rows.
    p->SetHP(100.0f);
    tank->m_bAttack = c.lunging;
    // No frame runs between setting these fields and the contact, so the zombie's own update
    // cannot move the lunge on. The tank rows cost 6.216, 1.554 and 3.108 points, and a contact
    // without a lunge costs nothing.
    tank->m_nAttackFlag = c.phase;
    p->OnCollisionEnter(tank->gameObject());
    EXPECT_NEAR(100.0f - p->GetCurrentHP(), c.cost, 1e-4f) << c.lunging << "/" << c.phase;
  }
}

TEST_F(PlayerActor, DiesOnceWhenHitPointsRunOut) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  ZombieManager* z = SpawnZombie("Monster/SimpleZombies_03_Grey", Vector3(0, 0, 50));
  z->m_bAttack = true;
  z->m_nAttackFlag = 1;
  // An ordinary zombie's full lunge on day 1 costs 2.072, more than the single point left. The
  // value is set after the spawns because those run frames.
  p->SetHP(1.0f);
  p->SetDamage(z);
  EXPECT_TRUE(p->IsDead());
  EXPECT_TRUE(p->m_Rigibody->isKinematic());
  const std::string& state = p->m_Animator->currentState();
  // Either death animation is accepted; the test does not fix which one is played.
  EXPECT_TRUE(state == "Death_01" || state == "Death_02") << state;
  // Taken after the death, so the check holds whatever value the fatal hit left behind.
  const float hp = p->GetCurrentHP();
  p->SetDamage(z);  // a dead character takes nothing more
  EXPECT_EQ(p->GetCurrentHP(), hp);
}

TEST_F(PlayerActor, BackdropFigureTakesNoDamage) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  ZombieManager* z = SpawnZombie("Monster/SimpleZombies_Tank", Vector3(0, 0, 50));
  z->m_bAttack = true;
  z->m_nAttackFlag = 1;
  for (int state : {GameState::TITLE, GameState::LOBBY}) {
    // The state changes only after both actors were set up in play, so nothing but the state can
    // hold back a hit that would otherwise cost 6.216 points.
    dm().m_nGameState = state;
    const float hp = p->GetCurrentHP();
    p->SetDamage(z);
    EXPECT_EQ(p->GetCurrentHP(), hp) << state;
  }
}

TEST_F(PlayerActor, WeaponDisplayShowsOnlyTheChosenModelAtItsPose) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  // No game controller in this scene: the figure starts unarmed.
  EXPECT_FALSE(p->m_objWeaponPistol->activeSelf());
  p->SetWeapon(WEAPON_TYPE::e_M4, true);
  EXPECT_TRUE(p->m_objWeaponM4->activeSelf());
  EXPECT_FALSE(p->m_objWeaponAK47->activeSelf());
  EXPECT_EQ(p->GetSelectedWeapon(), WEAPON_TYPE::e_M4);
  const Vector3 pos = p->m_objWeaponRootJnt->transform().localPosition();
  EXPECT_NEAR(pos.x, -0.31f, 1e-5f);
  EXPECT_NEAR(pos.z, 1.56f, 1e-5f);
  // With false the weapon is recorded as selected but no model is shown.
  p->SetWeapon(WEAPON_TYPE::e_AK47, false);
  EXPECT_FALSE(p->m_objWeaponAK47->activeSelf());
  EXPECT_FALSE(p->IsWeaponEnable());
  EXPECT_EQ(p->GetSelectedWeapon(), WEAPON_TYPE::e_AK47);
  // Choosing e_NONE hides the models and keeps the last real selection, here the AK47.
  p->SetWeapon(WEAPON_TYPE::e_NONE, true);
  EXPECT_EQ(p->GetSelectedWeapon(), WEAPON_TYPE::e_AK47);
  // Pointers to the references let one loop cover all seven model fields without copying them.
  for (const GameObjectRef* w : {&p->m_objWeaponPistol, &p->m_objWeaponShougun, &p->m_objWeaponM4, &p->m_objWeaponAK47,
                                 &p->m_objWeaponUZI, &p->m_objWeaponRifle, &p->m_objWeaponSniper}) {
    EXPECT_FALSE((*w)->activeSelf());
  }
}

TEST_F(PlayerActor, AutoAimTurnsToTheNearestLivingZombie) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  ZombieManager* dead = SpawnZombie("Monster/SimpleZombies_01_Blue", Vector3(3, 0, 0));
  // At 3 units this one would be the nearest, so it proves that the dead are passed over.
  dead->m_bDead = true;
  SpawnZombie("Monster/SimpleZombies_01_Green", Vector3(0, 0, -40));  // far, asleep, still a target
  ZombieManager* near = SpawnZombie("Monster/SimpleZombies_01_Grey", Vector3(-10, 0, 0));
  EXPECT_EQ(p->GetZombieFireButton(), near->gameObject().ref());
  // The list holds the green and the grey zombie. The green one is 40 units off, so a target need
  // not be within the zombies' own sight distance of 25.
  ASSERT_EQ(p->m_lstTargetZombies.size(), 2u);

  // Held stick: the fire button never turns the character.
  Input::SetStick("Joystick0", 0.0f, 1.0f, TouchPhase::Moved);
  p->AutoLockFireButton();
  EXPECT_NEAR(p->transform().eulerAngles().y, 0.0f, 1e-3f);
  Input::SetStick("Joystick0", 0.0f, 0.0f, TouchPhase::NoTouch);
  p->AutoLockFireButton();
  // Yaw 0 faces +z and turns towards +x, so a target on the -x side lies at 270 degrees.
  EXPECT_NEAR(p->transform().eulerAngles().y, 270.0f, 1e-2f);
}

TEST_F(PlayerActor, AutoAimWithoutTargetsKeepsTheFacing) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  p->transform().SetEulerAngles(Vector3(0, 45, 0));
  // Aiming is active for the whole second, so the facing is kept because there is no target and
  // not because aiming is off.
  p->SetUsedWeapon(true);
  StepSeconds(1.0f);
  EXPECT_EQ(p->GetZombie(), nullptr);
  EXPECT_NEAR(p->transform().eulerAngles().y, 45.0f, 1e-3f);
  p->SetUsedWeapon(false);
  SpawnZombie("Monster/SimpleZombies_01_Blue", Vector3(10, 0, 0));
  EXPECT_EQ(p->GetZombie(), nullptr);  // not using a weapon: no target at all
}

TEST_F(PlayerActor, ExitContactIsRemembered) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  GameObjectRef exit = m_World->CreateGameObject("Exit");
  exit->SetTag("Exit");
  EXPECT_FALSE(p->IsCollExit());
  // The handler is called by hand, so the exit object needs a tag but no collider.
  p->OnTriggerEnter(*exit);
  EXPECT_TRUE(p->IsCollExit());
}

TEST_F(PlayerActor, ShootAndReloadStatesFollowTheWeapon) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  Animator* a = p->m_Animator;
  struct Case { WEAPON_TYPE type; const char* shoot; const char* reload; };
  const Case cases[] = {{WEAPON_TYPE::e_PISTOL, "Handgun_Shoot", "Handgun_Reload"},
                        {WEAPON_TYPE::e_SNIPER, "SniperRifle_Shoot_Reload", "Rifle_Reload"},
                        {WEAPON_TYPE::e_UZI, "UZI_FullAuto_Shoot", "UZI_Reload"}};
  for (const Case& c : cases) {
    p->SetWeapon(c.type, true);
    p->WeaponAniPlay(false);
    // A shot called with false takes over both layers.
    EXPECT_EQ(a->currentState(Animator::kBaseLayer), c.shoot);
    EXPECT_EQ(a->currentState(Animator::kUpperBodyLayer), c.shoot);
    p->WeaponAniReloadPlay(true);
    // A reload called with true leaves the legs walking on the base layer and plays only on the
    // upper body. The sniper rifle uses the general rifle reload.
    EXPECT_EQ(a->currentState(Animator::kBaseLayer), "Walk 0");
    EXPECT_EQ(a->currentState(Animator::kUpperBodyLayer), c.reload);
  }
  p->PunchAniPlay(false);
  EXPECT_EQ(a->currentState(Animator::kUpperBodyLayer), "Punch");
  // Every state the controller names exists on the model.
  for (const char* s : {"Idle", "Walk 0", "Idle_CheckWatch", "Idle_WipeMouth", "Idle_HandOnHips", "Idle_CrossedArms",
                        "GrenadeThrow"}) {
    // The upper body layer is checked after each call, so a state name missing from the model
    // fails on its own row.
    p->AnimationPlay2L(s);
    EXPECT_EQ(a->currentState(Animator::kUpperBodyLayer), s);
  }
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

// Members are addressed by type and field name. One character and one zombie are in the world, so
// each name can only mean one actor.
TEST_F(PlayerActor, DriverReadsAndWritesTheActors) {
  PlayerControl* p = SpawnPlayer(Vector3(0));
  ZombieManager* z = SpawnZombie("Monster/SimpleZombies_01_Blue", Vector3(0, 0, 40));
  EXPECT_EQ(reflect::Get("PlayerControl.m_nID").value, 1001);
  ASSERT_TRUE(reflect::Set("PlayerControl.m_fHP", 12.5).ok);
  // 12.5 has an exact float value, so the round trip can be compared without a tolerance.
  EXPECT_EQ(p->GetCurrentHP(), 12.5f);
  EXPECT_EQ(reflect::Get("ZombieManager.m_fMaxHP").value.get<float>(), z->m_fMaxHP);
  // A dotted path reaches into a nested structure, and a vector comes back as an array of three
  // numbers.
  EXPECT_EQ(reflect::Get("PlayerControl.m_wtTransform.PistolPos").value, reflect::Json::array({-0.49f, -0.77f, 1.55f}));
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(PlayerActor, VoicesFollowTheCharacterLayer) {
  PlayerControl* p = SpawnPlayer(Vector3(0));  // Player_04: layer 21, the man's voice
  // Each slot must hold the clip with its own number, 0 to 3. The assertion on the hit clip stops
  // the test before a null clip is read.
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(p->m_acPlayerHit[static_cast<size_t>(i)], nullptr);
    EXPECT_EQ(p->m_acPlayerHit[static_cast<size_t>(i)]->key, "Sound/player/man/man_hit_0" + std::to_string(i));
    EXPECT_EQ(p->m_acPlayerDeath[static_cast<size_t>(i)]->key, "Sound/player/man/man_death_0" + std::to_string(i));
  }
  // A figure on any other layer stays silent.
  GameObjectRef other = m_World->Instantiate("Character/Player_05");
  // SpawnPlayer would run the first frame at once. Instantiating directly leaves room to change
  // the layer before the voices are chosen.
  other->SetLayer(0);
  Step(1, 0.0f);
  EXPECT_EQ(other->GetComponent<PlayerControl>()->m_acPlayerHit[0], nullptr);
}

}  // namespace
}  // namespace gw::test
