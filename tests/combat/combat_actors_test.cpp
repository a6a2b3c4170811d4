// The attack actors on their own: bullets, grenades and punches against real zombies.
// Contacts are delivered by calling the handlers, so each case controls exactly what is
// touched and when.

#include <vector>

#include "actor_world.h"
#include "actors/bullet_controller.h"
#include "actors/combat_prefabs.h"
#include "actors/grenade_controller.h"
#include "actors/punch_controller.h"
#include "actors/zombie_hits.h"
#include "platform/core/game_object.h"
#include "platform/math/euler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/random/random.h"

namespace gw {
namespace {

// Puts recorders in place of the ZombieHits callbacks, so each hit an actor reports lands in
// m_Bullets, m_Bombs or m_Punches for the test to read. A test spawns an actor, usually steps the
// world once with zero time to set it up, and then calls its contact handlers or lets physics make
// the contact. Destruction is seen through the object references, which compare equal to null
// after a later step. Pointers to components must not be used once that has happened.
class CombatActors : public test::ActorWorld {
 protected:
  void SetUp() override {
    ActorWorld::SetUp();
    RegisterCombatPrefabs();
    ZombieHits::s_Bullet = [this](ZombieManager& z, int n) { m_Bullets.push_back({&z, n}); };
    ZombieHits::s_Bomb = [this](ZombieManager& z) { m_Bombs.push_back(&z); };
    ZombieHits::s_Punch = [this](ZombieManager& z, int d) { m_Punches.push_back({&z, d}); };
  }
  void TearDown() override {
    // The callbacks hold a pointer to this fixture, so they are reset before the world is torn
    // down and the fixture goes away.
    ZombieHits::Reset();
    ActorWorld::TearDown();
  }

  // Returns null if the prefab cannot be made. The bullet type is set before the first step, so
  // set-up already sees it; for other actors the argument has no effect.
  template <typename T>
  T* Spawn(const std::string& key, BulletType eType = BulletType::e_NORMAL) {
    GameObjectRef o = m_World->Instantiate(key, Vector3(0.0f, 1.0f, 0.0f), IdentityRotation());
    if (o == nullptr) return nullptr;
    // For any other T this statement is discarded at compile time, so those types need no m_eType.
    if constexpr (std::is_same_v<T, bulletController>) o->GetComponent<T>()->m_eType = eType;
    m_Objects.push_back(o);
    return o->GetComponent<T>();
  }
  GameObjectRef Wall(const char* tag) {
    GameObjectRef w = m_World->CreateGameObject("Wall");
    w->SetTag(tag);
    w->AddComponent<BoxCollider>(Vector3(1.0f));
    return w;
  }
  // Thirty units ahead of where Spawn puts an actor, so nothing starts out in contact.
  ZombieManager* Zombie(float x) { return SpawnZombie("Monster/SimpleZombies_01_Grey", Vector3(x, 0.0f, 30.0f)); }
  int Effects() {
    int n = 0;
    for (const GameObjectRef& o : m_World->AllObjects()) n += o->name() == "Hit_01";
    return n;
  }
  // Not a plain query: it advances the world one frame before looking, so every call also costs dt
  // of the actors' time.
  bool Gone(std::size_t i, float dt = 1.0f / 60.0f) {
    Step(1, dt);
    return m_Objects[i] == nullptr;
  }

  // In order of spawning, so index 0 is the test's first actor. Walls and zombies are not in it.
  std::vector<GameObjectRef> m_Objects;
  // The number is the hit's place in the bullet's count, starting at 1; in m_Punches it is the
  // damage.
  std::vector<std::pair<ZombieManager*, int>> m_Bullets;
  std::vector<ZombieManager*> m_Bombs;
  std::vector<std::pair<ZombieManager*, int>> m_Punches;
};

TEST_F(CombatActors, EveryPrefabExists) {
  for (const std::string& key : CombatPrefabKeys()) {
    SCOPED_TRACE(key);
    EXPECT_NE(m_World->Instantiate(key, Vector3(0.0f), IdentityRotation()), nullptr);
  }
}

TEST_F(CombatActors, BulletFliesStraightAtFiftyAndExpiresAtThreeSeconds) {
  const test::ReportLog& game = InstallReportLog();
  bulletController* b = Spawn<bulletController>("Bullet/bullet_rifle");
  ASSERT_NE(b, nullptr);
  Step(1, 0.0f);  // set-up
  EXPECT_EQ(game.nShots, 1) << "the shot is reported to the game";
  // Four steps of 0.25 s make one second, which at 50 units a second puts the bullet at z = 50.
  // Quarters add up exactly in floating point, so the 3 s limit below is met without rounding.
  Step(4, 0.25f);
  EXPECT_NEAR(b->transform().position().z, 50.0f, 1e-3f);
  EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-5f);
  Step(7, 0.25f);  // 2.75 s
  ASSERT_NE(m_Objects[0], nullptr);
  EXPECT_FLOAT_EQ(b->totalTime, 2.75f);
  EXPECT_TRUE(Gone(0, 0.25f)) << "destroyed in the frame it reaches 3 s";
}

TEST_F(CombatActors, SniperBulletPiercesAndCountsItsHits) {
  ZombieManager* z[3] = {Zombie(0.0f), Zombie(2.0f), Zombie(4.0f)};
  bulletController* b = Spawn<bulletController>("Bullet/bullet_sniper", BulletType::e_SNIPER);
  b->SetAccurate(83);
  Step(1, 0.0f);
  for (ZombieManager* zm : z) b->OnTriggerEnter(zm->gameObject());
  ASSERT_EQ(m_Bullets.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m_Bullets[i].first, z[i]);
    EXPECT_EQ(m_Bullets[i].second, i + 1);
  }
  EXPECT_EQ(Effects(), 3);
  // This second meeting comes through the collision handler, the earlier one through the trigger
  // handler, so both must share one record of zombies already hit.
  b->OnCollisionEnter(z[1]->gameObject());
  EXPECT_EQ(m_Bullets.size(), 3u) << "a zombie met twice by one bullet counts once";
  EXPECT_FALSE(Gone(0)) << "a sniper bullet flies on";
}

TEST_F(CombatActors, OtherBulletsStopAtTheFirstZombie) {
  ZombieManager* a = Zombie(0.0f);
  ZombieManager* c = Zombie(2.0f);
  bulletController* b = Spawn<bulletController>("Bullet/bullet_pistol");
  Step(1, 0.0f);
  b->OnTriggerEnter(a->gameObject());
  b->OnTriggerEnter(c->gameObject());  // same frame: already spent
  ASSERT_EQ(m_Bullets.size(), 1u);
  EXPECT_EQ(m_Bullets[0].second, 1);
  EXPECT_TRUE(Gone(0));
}

TEST_F(CombatActors, AlarmCarsNeverRestartARunningAlarm) {
  GameObjectRef car = Wall("AlarmVehicles");
  // Enough bullets that the 2-in-15 draw comes up.
  dm().m_bVehicleAlarmEvent = true;
  // With independent draws, 60 bullets all miss a 2-in-15 chance about once in 5,000 runs:
  // (13/15)^60 is roughly 0.0002.
  for (int i = 0; i < 60; ++i) {
    bulletController* b = Spawn<bulletController>("Bullet/bullet_pistol");
    b->OnTriggerEnter(*car);
  }
  EXPECT_TRUE(dm().m_bVehicleAlarmEvent);
  Step(1);
  for (const GameObjectRef& o : m_Objects) EXPECT_EQ(o, nullptr);

  dm().m_bVehicleAlarmEvent = false;
  m_Objects.clear();
  for (int i = 0; i < 60 && !dm().m_bVehicleAlarmEvent; ++i) {
    Spawn<bulletController>("Bullet/bullet_pistol")->OnTriggerEnter(*car);
  }
  EXPECT_TRUE(dm().m_bVehicleAlarmEvent) << "a quiet street gets its alarm";
}

TEST_F(CombatActors, MissesLeaveAHitEffectExceptForShotgunBlasts) {
  GameObjectRef wall = Wall("Untagged");
  Spawn<bulletController>("Bullet/bullet_shotgun", BulletType::e_SHOTGUN)->OnTriggerEnter(*wall);
  EXPECT_EQ(Effects(), 0);
  // Effects counts over the whole world, so going from 0 to 1 ties the single effect to the rifle
  // bullet.
  Spawn<bulletController>("Bullet/bullet_rifle")->OnTriggerEnter(*wall);
  EXPECT_EQ(Effects(), 1);
  Step(1);
  EXPECT_EQ(m_Objects[0], nullptr);
  EXPECT_EQ(m_Objects[1], nullptr);
}

TEST_F(CombatActors, ShotgunSphereIsRaisedThenShrinksAway) {
  bulletController* b = Spawn<bulletController>("Bullet/bullet_shotgun", BulletType::e_SHOTGUN);
  Step(1, 0.0f);
  ASSERT_NE(b->m_Collider, nullptr);
  EXPECT_FLOAT_EQ(b->m_Collider->radius(), 1.9f);
  EXPECT_FLOAT_EQ(b->m_Collider->center().y, 8.0f);
  EXPECT_FALSE(b->m_Renderer->enabled());
  Step(6, 0.02f);  // 0.12 s
  // After six frames only one frame's shrinking is gone, 25 x 0.02 = 0.5, which leaves 1.4. The
  // sphere therefore holds its size at first and shrinks only after about 0.1 s.
  EXPECT_NEAR(b->m_Collider->radius(), 1.9f - 25.0f * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(b->m_Collider->center().y, 0.0f);
  // At that rate 1.4 goes to 0.9, 0.4 and below zero in three frames; the fourth is to spare.
  Step(4, 0.02f);
  EXPECT_EQ(m_Objects[0], nullptr) << "gone once the sphere has shrunk to nothing";
}

TEST_F(CombatActors, GrenadeBeepsBlowsUpAndHurtsWhatItTouches) {
  ZombieManager* z = Zombie(0.0f);
  GrenadeController* g = Spawn<GrenadeController>("Bullet/Grenade");
  ASSERT_NE(g, nullptr);
  g->m_pRigibody = nullptr;
  Step(1, 0.0f);
  EXPECT_TRUE(dm().m_bUsedGrenade);
  g->OnTriggerEnter(z->gameObject());
  EXPECT_TRUE(m_Bombs.empty()) << "nothing before the blast";
  int beeps = 0;
  for (int i = 0; i < 41; ++i) {  // 4.1 s in tenths
    Step(1, 0.1f);
    // Leaves before the recount, so beeps keeps the number from the last frame before the blast.
    // It is counted anew each frame because the flags stay set once raised.
    if (g->m_bBomb) break;
    beeps = 0;
    for (bool b : g->m_bBeep) beeps += b;
  }
  EXPECT_TRUE(g->m_bBomb);
  EXPECT_FALSE(dm().m_bUsedGrenade);
  EXPECT_FLOAT_EQ(g->m_pCollider->radius(), 7.0f);
  EXPECT_GE(beeps, 8);
  g->OnTriggerEnter(z->gameObject());
  g->OnCollisionEnter(z->gameObject());
  // The zombie also touched the grenade before the blast; that contact and the two after it must
  // come to one hurt in all.
  EXPECT_EQ(m_Bombs.size(), 1u) << "one blast hurts a zombie once";
  Step(2, 0.06f);
  EXPECT_EQ(m_Objects[0], nullptr);
}

TEST_F(CombatActors, PunchHurtsEveryZombieItTouchesDuringItsLife) {
  ZombieManager* a = Zombie(0.0f);
  ZombieManager* c = Zombie(2.0f);
  // Taken before the contact, because the punch handler moves the zombie.
  const float az = a->transform().position().z;
  PunchController* p = Spawn<PunchController>("Bullet/punch");
  Step(1, 0.0f);
  p->OnTriggerEnter(a->gameObject());
  p->OnTriggerEnter(c->gameObject());
  ASSERT_EQ(m_Punches.size(), 2u);
  for (const auto& [z, d] : m_Punches) {
    EXPECT_GE(d, 4);
    EXPECT_LE(d, 9);
  }
  EXPECT_NEAR(a->transform().position().z, az - 1.0f, 1e-4f) << "pushed back along its own axis";
  // Still there at 0.05 s and gone at 0.11 s, so the punch's life ends in between.
  Step(1, 0.05f);
  EXPECT_NE(m_Objects[0], nullptr);
  Step(1, 0.06f);
  EXPECT_EQ(m_Objects[0], nullptr);
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// The prefabs against real physics: nothing calls the handlers here.
TEST_F(CombatActors, BulletsMeetWallsAndZombiesThroughThePhysics) {
  struct Case {
    const char* name;
    float dt;
  };
  // At 20 frames a second a bullet covers 2.5 units a frame, from z = 10 to 12.5, and the wall is
  // only 0.3 deep around z = 12. Checking end positions alone could step right over it.
  for (const Case& c : {Case{"60 frames a second", 1.0f / 60.0f}, Case{"20 frames a second", 0.05f}}) {
    SCOPED_TRACE(c.name);
    m_Bullets.clear();
    ZombieManager* z = SpawnZombie("Monster/SimpleZombies_01_Grey", Vector3(0.0f, 0.0f, 12.0f), 180.0f);
    ASSERT_NE(z, nullptr);
    GameObjectRef wall = m_World->CreateGameObject("Wall");
    wall->transform().SetPosition(Vector3(6.0f, 1.0f, 12.0f));
    wall->AddComponent<BoxCollider>(Vector3(2.0f, 2.0f, 0.3f));

    GameObjectRef toZombie = m_World->Instantiate("Bullet/bullet_rifle", Vector3(0.0f, 1.0f, 0.0f), IdentityRotation());
    GameObjectRef toWall = m_World->Instantiate("Bullet/bullet_rifle", Vector3(6.0f, 1.0f, 0.0f), IdentityRotation());
    // About half a second, time for some 25 units of flight against targets 12 away. The cast
    // truncates, so rounding may cost one frame.
    Step(static_cast<int>(0.5f / c.dt), c.dt);
    EXPECT_EQ(toZombie, nullptr);
    EXPECT_EQ(toWall, nullptr);
    // Two bullets struck something, but only the one that met a zombie may be reported.
    ASSERT_EQ(m_Bullets.size(), 1u);
    EXPECT_EQ(m_Bullets[0].first, z);
    m_World->Destroy(z->gameObject());
    m_World->Destroy(wall);
    // Lets the destroyed zombie and wall go before the next case puts new ones in the same places.
    Step(1, 0.0f);
  }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST_F(CombatActors, TheBlastReachesZombiesWithinItsSphereOnce) {
  // The near zombie runs to the grenade and is already touching it when it blows up.
  ZombieManager* near = SpawnZombie("Monster/SimpleZombies_01_Grey", Vector3(4.0f, 0.0f, 0.0f));
  // The blast sphere has a radius of 7: the other zombie starts 4 units away, within it, while
  // this one at 60 is far outside.
  ZombieManager* far = SpawnZombie("Monster/SimpleZombies_01_Grey", Vector3(60.0f, 0.0f, 0.0f));
  GameObjectRef g = m_World->Instantiate("Bullet/Grenade", Vector3(0.0f, 1.0f, 0.0f), IdentityRotation());
  g->GetComponent<Rigidbody>()->SetIsKinematic(true);  // stays where it was dropped
  StepSeconds(4.3f);
  EXPECT_EQ(g, nullptr);
  ASSERT_EQ(m_Bombs.size(), 1u);
  EXPECT_EQ(m_Bombs[0], near);
  EXPECT_NE(m_Bombs[0], far);
}

}  // namespace
}  // namespace gw
