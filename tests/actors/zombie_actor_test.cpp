// The zombie in a running world: set-up by mode and event, the sleep check at the sight
// edge, chasing a grenade, the lunge phases, poison, feeding, freezing and death.

#include <gtest/gtest.h>

#include <cmath>

#include "actor_world.h"
#include "data/constants.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/ui/widgets.h"
#include "platform/core/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gw::test {
namespace {

// Runs ZombieManager frame by frame and checks where the zombie ends up, which animation it plays
// and which of its components stay enabled. Game mode, day, night and game state are written
// before the spawn, and the event setters run in the hook of SpawnZombie, because set-up turns
// them into hit points, speed and move type. Many tests then put the player beyond the sight
// distance of 25 so that no chase disturbs the result, and start lunges or contacts by direct
// calls. Two tests near the end let the zombie approach or touch the player by itself.
class ZombieActor : public ActorWorld {};

const char* const kWalker = "Monster/SimpleZombies_01_Blue";

TEST_F(ZombieActor, StoryNightZombieOfDay12) {
  dm().m_nDay = 12;
  dm().m_bNight = true;
  // Installed before the zombie, since the log can only count spawns reported while it is the
  // scene controller.
  const ReportLog& game = InstallReportLog();
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 40), 0, [](ZombieManager& m) { m.SetNightEvent(true); });
  ASSERT_NE(z, nullptr);
  // The day 12 factor of 1.5 and the night division by 1.5 cancel out, which leaves the plain
  // table value.
  const float hp = dm().GetMonsterData().GetHP(12) * 1.0f * 1.5f / 1.5f;
  EXPECT_NEAR(z->m_fMaxHP, hp, 1e-3f);
  EXPECT_EQ(z->m_fHP, z->m_fMaxHP);
  EXPECT_EQ(z->m_eMoveType, MONSTER_MOVE_TYPE::e_ZOMBIE_RUN);
  // Day 12 has the speed divisor 11, and night adds a tenth: 30 / 11 x 1.1 = 3.0 and 35 / 11 x 1.1
  // = 3.5 are the limits.
  EXPECT_GE(z->m_fAddMoveSpeed, 30.0f / 11.0f * 1.1f - 1e-4f);
  EXPECT_LE(z->m_fAddMoveSpeed, 35.0f / 11.0f * 1.1f + 1e-4f);
  EXPECT_EQ(game.nSpawned, 1);
}

TEST_F(ZombieActor, EventStepsScaleHitPointsInOrder) {
  const float base = dm().GetMonsterData().GetHP(1);
  struct Case { bool alarm, dayOver, night; float want; };
  // Unlike the sight distance, where one event wins, alarm and day over both apply here: a third
  // times 1.2 leaves 0.4 of the base.
  const Case cases[] = {
      {true, false, false, base / 3.0f},
      {false, true, false, base * 1.2f},
      {true, true, false, base / 3.0f * 1.2f},
      {false, false, false, base},
  };
  for (const Case& c : cases) {
    ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 60), 0, [&](ZombieManager& m) {
      m.SetAlarmEvent(c.alarm);
      m.SetDayOverEvent(c.dayOver);
      m.SetNightEvent(c.night);
    });
    EXPECT_NEAR(z->m_fMaxHP, c.want, 1e-3f) << c.alarm << c.dayOver << c.night;
    EXPECT_EQ(z->m_fHP, z->m_fMaxHP);
  }
}

TEST_F(ZombieActor, InfinityZombieHitPoints) {
  dm().m_nGameMode = GameMode::UNLIMIT;
  // Opened before the spawn so that the line logged while the strength is set is caught.
  log::Capture capture;
  ZombieManager* strong = SpawnZombie("Monster/SimpleZombies_Tank", Vector3(0, 0, 60), 0,
                                      [](ZombieManager& m) { m.SetInfinityZombieStat(1000.0f); });
  // 1000 seconds is past the cap, so the scale is 3. The tank counts tenfold here, although its
  // lunge damage is only threefold.
  EXPECT_NEAR(strong->m_fHP, 3.0f * dm().GetMonsterData().GetHP(1) * 10.0f, 1e-2f);
  EXPECT_TRUE(capture.Contains("m_fHP : "));
  // Never given its strength: nothing to take away, the first damaging hit kills it.
  ZombieManager* bare = SpawnZombie(kWalker, Vector3(0, 0, 70));
  EXPECT_EQ(bare->m_fMaxHP, 0.0f);
  EXPECT_EQ(bare->m_fHP, 0.0f);
}

TEST_F(ZombieActor, VoiceSetByClassAndLayer) {
  struct Case { const char* key; MONSTER_SOUND voice; };
  const Case cases[] = {{"Monster/SimpleZombies_Tank", MONSTER_SOUND::e_TANK},
                        {"Monster/SimpleZombies_Boomer", MONSTER_SOUND::e_BOOMER},
                        {"Monster/SimpleZombies_02_Grey", MONSTER_SOUND::e_FEMALE},
                        {"Monster/SimpleZombies_Sherif_Green", MONSTER_SOUND::e_MALE}};
  // Tank and boomer have voices of their own; the other two rows get a female or a male voice.
  for (const Case& c : cases) EXPECT_EQ(SpawnZombie(c.key, Vector3(0, 0, 80))->m_eMonsterSoundType, c.voice) << c.key;
}

// The sight edge: 24.9 units away the zombie starts the chase and stays awake; at
// exactly 25 it stands and the next check puts it to sleep.
TEST_F(ZombieActor, SleepsAtTwentyFiveChasesJustInside) {
  SpawnPlayer(Vector3(0, 0, 0));
  struct Case { float distance; bool chases; };
  for (const Case c : {Case{24.9f, true}, Case{25.0f, false}}) {
    // Yaw 180 turns the zombie towards the player at the origin.
    ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, c.distance), 180.0f);
    // Long enough for the repeated sleep check to come round at least once.
    StepSeconds(1.2f);
    EXPECT_EQ(z->m_bMove, c.chases) << c.distance;
    EXPECT_EQ(z->m_Animator->enabled(), c.chases) << c.distance;
    EXPECT_EQ(z->m_Collider->enabled(), c.chases) << c.distance;
    const float now = Distance(z->transform().position(), Vector3(0, 0, 0));
    if (c.chases) {
      EXPECT_LT(now, c.distance - 1.0f);
    } else {
      EXPECT_FLOAT_EQ(now, c.distance);
    }
    // The first zombie is removed and an empty frame run before the next spawn, so the two never
    // stand in the same lane.
    m_World->Destroy(z->gameObject());
    Step(1, 0.0f);
  }
}

TEST_F(ZombieActor, WakesWhenThePlayerComesNear) {
  PlayerControl* p = SpawnPlayer(Vector3(0, 0, 0));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 30), 180.0f);
  StepSeconds(1.2f);
  // Makes sure the zombie really went to sleep at 30 units; otherwise the waking below would prove
  // nothing.
  ASSERT_FALSE(z->m_Animator->enabled());
  // The gap shrinks from 30 to 20 units, inside the sight distance of 25.
  p->transform().SetPosition(Vector3(0, 0, 10));
  StepSeconds(1.2f);
  EXPECT_TRUE(z->m_Animator->enabled());
  EXPECT_TRUE(z->m_Collider->enabled());
  EXPECT_TRUE(z->m_bMove);
}

TEST_F(ZombieActor, RunsToALiveGrenadeWithinReach) {
  SpawnPlayer(Vector3(0, 0, 0));
  // The player is about 28.3 units away, out of sight, while the grenade will lie 20 units away.
  // Any movement is therefore due to the grenade.
  ZombieManager* near = SpawnZombie(kWalker, Vector3(20, 0, 20), 180.0f);
  // About 58 units from the grenade and 42 from the player, so it has no reason to move.
  ZombieManager* far = SpawnZombie(kWalker, Vector3(-30, 0, -30), 0);
  GameObjectRef grenade = m_World->CreateGameObject("Grenade");
  grenade->SetTag("Grenade");
  grenade->transform().SetPosition(Vector3(20, 0, 0));
  dm().m_bUsedGrenade = true;
  // A grenade run adds 5 to the zombie's own bonus. After one second the remaining distance must
  // be 20 minus that speed.
  const float speed = near->m_fAddMoveSpeed + 5.0f;
  StepSeconds(1.0f);
  EXPECT_NEAR(Distance(near->transform().position(), Vector3(20, 0, 0)), 20.0f - speed, 0.05f);
  EXPECT_EQ(near->m_strAniName, "Zombie_Run");
  EXPECT_FLOAT_EQ(Distance(far->transform().position(), Vector3(-30, 0, -30)), 0.0f);
}

TEST_F(ZombieActor, BackdropZombiesShuffleStraightAhead) {
  dm().m_nGameState = GameState::LOBBY;
  SpawnPlayer(Vector3(0, 0, 0));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(10, 0, 0), 0);  // facing +z, not the player
  StepSeconds(1.0f);
  const Vector3 pos = z->transform().position();
  // The player is 10 units to the side, so a chase would show up as a change in x.
  EXPECT_NEAR(pos.x, 10.0f, 1e-3f);
  EXPECT_GT(pos.z, 1.0f);  // 1 + a slow bonus of 0.15 to 0.6 units a second
  EXPECT_LT(pos.z, 1.7f);
  EXPECT_NEAR(z->transform().eulerAngles().y, 0.0f, 1e-3f);
}

// A full lunge: back about 7 degrees, forward about 15 while moving 0.75 units, then
// upright again; phase 2 ends on the read-back wrap below zero.
TEST_F(ZombieActor, LungePhasesReadThePitchBack) {
  // The player is 30 units away, so the forward movement measured below comes from the lunge and
  // not from a chase.
  PlayerControl* p = SpawnPlayer(Vector3(0, 0, 30));
  (void)p;
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 0), 0);
  z->StartAttack();
  ASSERT_TRUE(z->IsAttack());
  ASSERT_TRUE(z->m_Rigibody->isKinematic());
  int seen[3] = {0, 0, 0};
  float minPitch = 0.0f;
  float maxPitch = 0.0f;
  const float z0 = z->transform().position().z;
  int frames = 0;
  // The limit of 240 frames, four seconds, ends the loop if the lunge never finishes.
  while (z->IsAttack() && frames < 240) {
    // The phase is read before the step, while a lunge is known to be running, and must be 0, 1 or
    // 2 to stay inside the array.
    seen[z->GetAttackFlag()]++;
    Step(1);
    float pitch = z->transform().eulerAngles().x;
    // Angles read back from 0 to 360, so 7 degrees backwards appears as 353 and is turned into -7.
    if (pitch > 180.0f) pitch -= 360.0f;
    minPitch = std::min(minPitch, pitch);
    maxPitch = std::max(maxPitch, pitch);
    ++frames;
  }
  EXPECT_FALSE(z->IsAttack());
  EXPECT_GT(seen[0], 5);
  EXPECT_GT(seen[1], 5);
  EXPECT_GT(seen[2], 5);
  EXPECT_NEAR(minPitch, -7.0f, 0.8f);
  // From -7 the body swings 15 degrees forward, which ends at +8. The tolerance leaves room for a
  // frame that steps past the limit.
  EXPECT_NEAR(maxPitch, 8.0f, 0.8f);
  EXPECT_NEAR(z->transform().position().z - z0, 0.75f, 0.06f);
  EXPECT_NEAR(z->transform().eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_FALSE(z->m_Rigibody->isKinematic());
  EXPECT_LT(frames, 40);  // about 0.6 s at 60 frames a second
}

TEST_F(ZombieActor, BoomerPoisonsAtMostOnce) {
  SpawnPlayer(Vector3(0, 0, 30));
  ZombieManager* b = SpawnZombie("Monster/SimpleZombies_Boomer", Vector3(0, 0, 0));
  int poisonLunges = 0;
  for (int i = 0; i < 12; ++i) {
    // Remembered before the call, so the lunge that sets the poison flag can be told from those
    // that come after it.
    const bool before = b->m_bPoison;
    b->StartAttack();
    if (!before && b->m_bPoison) {
      ++poisonLunges;
      EXPECT_EQ(b->m_strAniName, "Zombie_Walk");
      EXPECT_NE(m_World->Find("BlindPosion_Green"), nullptr);
    } else {
      EXPECT_EQ(b->m_strAniName, "Attack_03");
    }
    // Ends the lunge by hand so that the next StartAttack can begin one. No frame runs inside the
    // loop.
    b->m_bAttack = false;
  }
  EXPECT_EQ(poisonLunges, 1);
  StepSeconds(3.2f);
  EXPECT_TRUE(b->m_bPoisonEnd);
  // The timer stops at 3.0 although 3.2 seconds have passed.
  EXPECT_FLOAT_EQ(b->m_fPoisonTime, 3.0f);
  // The flag stays set after the poison has ended, and that keeps the boomer from poisoning a
  // second time.
  EXPECT_TRUE(b->m_bPoison);
}

TEST_F(ZombieActor, ContactWithThePlayer) {
  PlayerControl* p = SpawnPlayer(Vector3(0, 0, 30));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 0));
  // A trigger contact with the living player starts nothing.
  z->OnTriggerEnter(p->gameObject());
  EXPECT_FALSE(z->IsAttack());
  z->OnCollisionEnter(p->gameObject());
  EXPECT_TRUE(z->IsAttack());
  EXPECT_EQ(z->GetAttackFlag(), 0);
  // Once the player is dead the next touch starts feeding, for good.
  p->m_bDead = true;
  z->m_bAttack = false;
  z->OnTriggerEnter(p->gameObject());
  EXPECT_TRUE(z->IsEating());
  EXPECT_EQ(z->m_strAniName, "Zombie_Eating");
  EXPECT_FALSE(z->m_Collider->enabled());
  EXPECT_FALSE(z->IsAttack());
}

TEST_F(ZombieActor, BumpStepsBackOnceAndIgnoresBulletsAndGrenades) {
  SpawnPlayer(Vector3(0, 0, 30));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 0));
  GameObjectRef bullet = m_World->CreateGameObject("b");
  bullet->SetTag("Bullet");
  GameObjectRef wall = m_World->CreateGameObject("wall");
  z->OnCollisionEnter(*bullet);
  EXPECT_FALSE(z->m_bCollision);
  z->OnCollisionEnter(*wall);
  EXPECT_TRUE(z->m_bCollision);
  // The zombie faces +z, so a step back of 0.15 leads to -0.15.
  EXPECT_NEAR(z->transform().position().z, -0.15f, 1e-5f);
  z->OnTriggerEnter(*wall);  // already recovering: no second step
  EXPECT_NEAR(z->transform().position().z, -0.15f, 1e-5f);
  // The recovery lasts no longer than 1.1 seconds; after it the zombie can be bumped again.
  StepSeconds(1.1f);
  EXPECT_FALSE(z->m_bCollision);
}

TEST_F(ZombieActor, ResultFreezesZombiesOnlyWhileThePlayerLives) {
  PlayerControl* p = SpawnPlayer(Vector3(0, 0, 0));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 10), 180.0f);
  // The zombie is 10 units away and facing the player, so without the result flag it would chase.
  dm().m_bResult = true;
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(z->transform().position().z, 10.0f);
  // The result flag stays set; the player's death alone releases the zombie.
  p->m_bDead = true;
  StepSeconds(0.5f);
  EXPECT_LT(z->transform().position().z, 10.0f);
}

TEST_F(ZombieActor, DeathLeavesSmokeAndTakesItsHudAlong) {
  SpawnPlayer(Vector3(0, 0, 30));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 0));
  // These references compare equal to null once their object is destroyed, which lets the test
  // watch the zombie, its bar and its damage display disappear.
  GameObjectRef self = z->gameObject().ref();
  GameObjectRef bar = z->m_objHPBar;
  GameObjectRef damage = z->m_objDamage;
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(damage, nullptr);
  z->SetDead(1);
  EXPECT_EQ(z->m_strAniName, "Death_02");
  EXPECT_FALSE(z->m_Collider->enabled());
  // Checks at 2.9 and 3.1 seconds enclose the removal, which is due 3 seconds after the death.
  StepSeconds(2.9f);
  EXPECT_NE(self, nullptr);
  StepSeconds(0.2f);
  EXPECT_EQ(self, nullptr);
  EXPECT_EQ(bar, nullptr);
  EXPECT_EQ(damage, nullptr);
  GameObjectRef smoke = m_World->Find("SmokePuff");
  ASSERT_NE(smoke, nullptr);
  // The smoke must hang on no parent, or it would be removed together with the zombie.
  EXPECT_EQ(smoke->transform().parent(), nullptr);
  EXPECT_NEAR(smoke->transform().position().y, 0.7f, 1e-4f);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

// Real bodies and contacts: a zombie walks into the character, lunges and hurts it.
TEST_F(ZombieActor, WalkingIntoTheCharacterStartsALungeThatHurts) {
  PlayerControl* p = SpawnPlayer(Vector3(0, 0, 0));
  ZombieManager* z = SpawnZombie("Monster/SimpleZombies_Tank", Vector3(0, 0, 6), 180.0f);
  const float full = p->GetCurrentHP();
  bool lunged = false;
  // Stops at the first loss of hit points, or after 600 frames, which is ten seconds.
  for (int i = 0; i < 600 && p->GetCurrentHP() == full; ++i) {
    Step(1);
    // Kept once true, because the lunge may be over by the time the loop ends.
    lunged = lunged || z->IsAttack();
  }
  EXPECT_TRUE(lunged);
  // The cost depends on the phase at the moment of contact, so only a loss is required and not an
  // amount.
  EXPECT_LT(p->GetCurrentHP(), full);
}

}  // namespace
}  // namespace gw::test

namespace gw::test {
namespace {

TEST_F(ZombieActor, TankJumpsWhenCloseThenRunsAgain) {
  SpawnPlayer(Vector3(0, 0, 0));
  ZombieManager* t = SpawnZombie("Monster/SimpleZombies_Tank", Vector3(0, 0, 4.5f), 180.0f);
  // Without its speed bonus the tank barely leaves its place 4.5 units from the player during the
  // two frames.
  t->m_fAddMoveSpeed = 0.0f;
  Step(2);
  ASSERT_TRUE(t->m_bMove);
  EXPECT_EQ(t->m_strAniName, "Jump");
  t->transform().SetPosition(Vector3(0, 0, 10));  // out of the jump band: the jump plays out
  StepSeconds(1.1f);
  EXPECT_EQ(t->m_strAniName, "Run");
}

TEST_F(ZombieActor, HealthBarFadesAfterAHit) {
  SpawnPlayer(Vector3(0, 0, 0));
  GameObjectRef cam = m_World->CreateGameObject("Main Camera");
  // The bar is placed on the screen through the main camera, which is found by its tag.
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform().SetPosition(Vector3(0, 10, -10));
  cam->transform().SetEulerAngles(Vector3(45, 0, 0));
  ZombieManager* z = SpawnZombie(kWalker, Vector3(0, 0, 20));
  ASSERT_NE(z->m_sldHPBar, nullptr);
  EXPECT_FALSE(z->m_sldHPBar->IsEnabled());
  // What a hit does to the bar: shown at full alpha for 2.5 s.
  z->m_fHP = z->m_fMaxHP * 0.5f;
  z->m_fHPViewCount = 2.5f;
  z->m_sldHPBar->Enable(true);
  Step(1);
  EXPECT_FLOAT_EQ(z->m_sldHPBar->Value(), 0.5f);
  EXPECT_NE(z->m_objHPBar->transform().position(), Vector3(0.0f));
  StepSeconds(2.6f);
  // Exactly zero: the countdown must stop there and not run below it.
  EXPECT_EQ(z->m_fHPViewCount, 0.0f);
  EXPECT_FALSE(z->m_sldHPBar->IsEnabled());
  // A zombie without hit points shows an empty bar, not a division by zero.
  z->m_fMaxHP = 0.0f;
  z->m_fHP = 0.0f;
  Step(1);
  EXPECT_EQ(z->m_sldHPBar->Value(), 0.0f);
}

}  // namespace
}  // namespace gw::test
