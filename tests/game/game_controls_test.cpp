// Controls: stick headings, both schemes, sliding, endurance, idle animations, the
// keyboard routines, the cameras and the minimap marker.

#include <gtest/gtest.h>

#include <cmath>

#include "game/in_game_map.h"
#include "game_fixture.h"
#include "platform/camera/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {
namespace {

using Controls = GameFixture;

// Heading in degrees about the vertical axis: 0 faces +z, 90 faces +x and 270 faces -x.
float Yaw(GameControl& g) { return g.PlayerTransform()->eulerAngles().y; }

// Sets the movement stick. The value stays held over the following steps until another call
// changes it, so tests set it once and then run many frames.
void Stick(float x, float y, TouchPhase phase = TouchPhase::Moved) { Input::SetStick("Joystick0", x, y, phase); }

TEST_F(Controls, MovementStickTurnsTheCharacter) {
  struct Case {
    float x, y, yaw;
  };
  // The headings follow 270 + atan2(x, y) in degrees, wrapped at 360: right gives 270 + 90 = 360,
  // read as 0, and the diagonal gives 270 + 45 = 315. Up means -x because the main camera stands
  // on the character's +x side.
  const Case cases[] = {{0, 1, 270}, {1, 0, 0}, {0, -1, 90}, {-1, 0, 180}, {0.7f, 0.7f, 315}};
  Load();
  for (const Case& c : cases) {
    Stick(c.x, c.y);
    Step(1);
    EXPECT_NEAR(Yaw(gc()), c.yaw, 1e-2) << c.x << "," << c.y;
    EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_MOVE);
  }
}

TEST_F(Controls, OnlyAnUntouchedStickStops) {
  Load();
  Stick(0, 1);
  Step(1);
  // A stick in the Ended phase still counts as moving. The stop comes only with the NoTouch phase.
  Stick(0, 1, TouchPhase::Ended);
  Step(1);
  EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_MOVE);
  Stick(0, 0, TouchPhase::NoTouch);
  Step(1);
  EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_STOP);
}

TEST_F(Controls, WalkingSpeedAndEnduranceUse) {
  struct Case {
    bool staminaItem;
    bool exhausted;
    float drainPerSecond;
    float speedFactor;
  };
  // The stamina item cuts the drain by a fifth, from 2.0 to 1.6 a second. With no endurance left
  // there is nothing to drain, and walking drops to half speed.
  const Case cases[] = {{false, false, 2.0f, 1.0f}, {true, false, 1.6f, 1.0f}, {false, true, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    Load();
    gc().m_bHaveStaminaItem = c.staminaItem;
    Stick(1, 0);  // faces +z
    // This frame turns the character and starts the walk, so the 60 frames measured below are all
    // spent walking along +z.
    Step(1);
    // Emptied before the starting value is read, so the expected drain is zero.
    if (c.exhausted) player().SetEndurance(0.0f);
    const float before = player().GetCurrentEndurance();
    const Vector3 from = PlayerPosition();
    Step(60);
    const float walked = PlayerPosition().z - from.z;
    EXPECT_NEAR(walked, 3.2f * player().GetSpeed() * c.speedFactor, 0.01f) << c.staminaItem << c.exhausted;
    EXPECT_NEAR(before - player().GetCurrentEndurance(), c.drainPerSecond, 0.01f);
  }
}

TEST_F(Controls, StandingRefillsEndurance) {
  for (bool item : {false, true}) {
    Load();
    gc().m_bHaveStaminaItem = item;
    // Starting from zero leaves room for a full second of refill: 5 points, or 7 with the item.
    player().SetEndurance(0.0f);
    Step(60);
    EXPECT_NEAR(player().GetCurrentEndurance(), item ? 7.0f : 5.0f, 0.01f);
  }
}

TEST_F(Controls, IdleAnimationAfterThreeSecondsPutsTheWeaponAway) {
  Load();
  player().SetWeapon(WEAPON_TYPE::e_PISTOL, true);
  ASSERT_TRUE(player().IsWeaponEnable());
  Seconds(2.9f);
  EXPECT_TRUE(player().IsWeaponEnable());
  // About 3.1 s in total: the limit has passed, the weapon is away and the idle time has started
  // over, leaving only the small remainder checked below.
  Seconds(0.2f);
  EXPECT_FALSE(player().IsWeaponEnable());
  EXPECT_LT(gc().m_fIdleTime, 0.2f);
  Seconds(2.8f);
  EXPECT_GT(gc().m_fIdleTime, 2.7f);  // and again every further 3 seconds
  Seconds(0.3f);
  EXPECT_LT(gc().m_fIdleTime, 0.3f);
}

TEST_F(Controls, AWeaponThatIsNotReadyHoldsIdleTimeAndSpawnCount) {
  Load();
  Step(10);
  const float idle = gc().m_fIdleTime;
  const float spawn = gc().m_Spawner.m_fZombieSpawnCount;
  gc().m_Weapons.m_bReload = true;
  // The reload has to outlast the four seconds below, which are themselves longer than the
  // three-second idle limit. Both counters must then be exactly unchanged, not merely close.
  gc().m_Weapons.m_fReload = 100.0f;
  Seconds(4);
  EXPECT_EQ(gc().m_fIdleTime, idle);
  EXPECT_EQ(gc().m_Spawner.m_fZombieSpawnCount, spawn);
}

TEST_F(Controls, StoppingDrawsANewIdleSpawnDelay) {
  Load();
  Stick(1, 0);
  Step(5);
  EXPECT_FALSE(gc().m_bMoveStop);
  // -1 lies outside the range of 0 to 4 that a draw can give, so a value inside it proves that
  // stopping drew a new one.
  gc().m_Spawner.m_nZombieSpawnAddCount = -1;
  Stick(0, 0, TouchPhase::NoTouch);
  Step(2);
  EXPECT_TRUE(gc().m_bMoveStop);
  EXPECT_GE(gc().m_Spawner.m_nZombieSpawnAddCount, 0);
  EXPECT_LE(gc().m_Spawner.m_nZombieSpawnAddCount, 4);
  EXPECT_EQ(gc().m_fIdleTime, 0.0f);
}

TEST_F(Controls, NormalSchemeSlidesWhileAttackingAndAimsWithTheSecondStick) {
  dm().GetAccount().m_nController = 1;
  Load();
  // The preset heading of 90 differs from the 0 that a stick pushed right would give, so a slide
  // that turned the character would show up in the yaw check.
  gc().PlayerTransform()->SetEulerAngles(Vector3(0, 90, 0));
  gc().OnButtonFirePress();
  const Vector3 from = PlayerPosition();
  Stick(1, 0);  // right: along the pad's forward (+z)
  Step(10);
  // The slide is a fixed distance per frame, speed * 0.023, so ten frames cover ten times that,
  // along z only.
  const float s = player().GetSpeed() * 0.023f;
  EXPECT_NEAR(PlayerPosition().z - from.z, 10 * s, 1e-3);
  EXPECT_NEAR(PlayerPosition().x - from.x, 0.0f, 1e-3);
  EXPECT_NEAR(Yaw(gc()), 90.0f, 1e-2);  // keeps its heading
  EXPECT_TRUE(gc().m_bOneStickButtonPadParent);

  // While attacking, the second stick takes over aiming with the same mapping as the movement
  // stick: up is 270.
  Input::SetStick("Joystick1", 0, 1, TouchPhase::Moved);
  Step(1);
  EXPECT_NEAR(Yaw(gc()), 270.0f, 1e-2);

  // Without an attack the movement stick steers again.
  gc().OnButtonFireRelease();
  // Joystick1 is not released here, yet the heading goes from 270 to the 90 of the movement stick,
  // since the attack has ended.
  Stick(0, -1);
  Step(1);
  EXPECT_NEAR(Yaw(gc()), 90.0f, 1e-2);
  EXPECT_FALSE(gc().m_bOneStickButtonPadParent);
}

TEST_F(Controls, NoSlideWhilePaused) {
  dm().GetAccount().m_nController = 1;
  Load();
  gc().OnButtonFirePress();
  Stick(1, 0);
  // One frame runs with fire and stick held before the pause. Both stay held afterwards, so only
  // the pause can keep the position exactly equal.
  Step(1);
  gc().OnPressPauseMenu();
  const Vector3 from = PlayerPosition();
  Step(30);
  EXPECT_EQ(PlayerPosition(), from);
}

TEST_F(Controls, EasySchemeFacesTheStickAlsoWhileFiring) {
  Load();
  gc().OnButtonFirePress();
  const Vector3 from = PlayerPosition();
  // With m_nController left alone, the movement stick turns the character even during an attack,
  // where the normal scheme would slide it sideways.
  Stick(0, 1);
  Step(30);
  EXPECT_NEAR(Yaw(gc()), 270.0f, 1e-2);
  EXPECT_LT(PlayerPosition().x, from.x);  // walks forward, toward -x
}

TEST_F(Controls, KeyboardHeadings) {
  // Set before Load, after which m_bKeyboardControl must be on.
  Device::SetPlatform(PlatformKind::Linux);
  struct Case {
    std::vector<const char*> keys;
    float yaw;
  };
  // Two keys give the heading midway between their own: W is 270 and D is 0, or 360, so together
  // 315. Letters and arrows map alike.
  const std::vector<Case> cases = {
      {{"W", "D"}, 315}, {{"RightArrow", "DownArrow"}, 45}, {{"S", "A"}, 135}, {{"LeftArrow", "UpArrow"}, 225},
      {{"W"}, 270},      {{"D"}, 0},                        {{"DownArrow"}, 90}, {{"A"}, 180},
  };
  Load();
  EXPECT_TRUE(gc().m_bKeyboardControl);
  for (const Case& c : cases) {
    for (const char* k : c.keys) Input::SetKey(k, true);
    Step(1);
    EXPECT_NEAR(Yaw(gc()), c.yaw, 1e-2) << c.keys[0];
    EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_MOVE);
    // The keys are released and a frame is run so that they do not mix with the next case, and so
    // that the stop can be seen.
    for (const char* k : c.keys) Input::SetKey(k, false);
    Step(1);
    EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_STOP);
  }
}

TEST_F(Controls, KeyboardAxesSteerLikeTheStickWithAGentlerSlide) {
  dm().GetAccount().m_nController = 1;
  Load();
  gc().PlayerTransform()->SetEulerAngles(Vector3(0, 90, 0));
  Input::SetAxis("Vertical", 1.0f);
  // Called directly with no frame stepped, so the slide measured further down comes from exactly
  // one call.
  gc().ControlKeyboardAxis();
  EXPECT_NEAR(Yaw(gc()), 270.0f, 1e-2);
  EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_MOVE);
  // Attacking in the normal scheme: the heading stays and the slide is 0.01 per call.
  gc().OnButtonFirePress();
  const Vector3 from = PlayerPosition();
  Input::SetAxis("Vertical", 0.0f);
  // Right alone would steer to 0. The heading staying at 270 shows that the attack turns steering
  // into a slide, here 0.01 * speed against the stick's 0.023.
  Input::SetAxis("Horizontal", 1.0f);
  gc().ControlKeyboardAxis();
  EXPECT_NEAR(Yaw(gc()), 270.0f, 1e-2);
  EXPECT_NEAR(PlayerPosition().z - from.z, player().GetSpeed() * 0.01f, 1e-4);
  // With both axes at zero the character stops, even though fire is still pressed.
  Input::SetAxis("Horizontal", 0.0f);
  gc().ControlKeyboardAxis();
  EXPECT_EQ(gc().m_ePlayerStaus, PLAYER_STATUS::e_STOP);
}

TEST_F(Controls, KeyboardFireAndPunch) {
  Device::SetPlatform(PlatformKind::Linux);
  Load();
  Input::SetKey("Space", true);
  Step(1);
  EXPECT_EQ(gc().m_Weapons.m_eAttackStatus, ATTACK_STATUS::e_GUN);
  // Firing lasts only as long as the key is held: one frame after the release the attack status is
  // back to e_STOP.
  Input::SetKey("Space", false);
  Step(1);
  EXPECT_EQ(gc().m_Weapons.m_eAttackStatus, ATTACK_STATUS::e_STOP);
  Input::SetKey("Return", true);
  Step(1);
  EXPECT_TRUE(gc().m_Weapons.m_bPunch);
}

TEST_F(Controls, CamerasFollowTheCharacter) {
  Load();
  Stick(0, 1);
  Step(30);
  const Vector3 p = PlayerPosition();
  const Vector3 main = gc().MainCamera()->transform().position();
  // The main camera keeps a fixed offset of (9, 10, 0) from the character. The minimap camera
  // hangs 19 below it, which puts it at (9, -9, 0) from the character.
  EXPECT_NEAR(glm::length(main - (p + Vector3(9, 10, 0))), 0.0f, 1e-3);
  EXPECT_NEAR(glm::length(gc().m_MiniMapCamera->transform().position() - (main - Vector3(0, 19, 0))), 0.0f, 1e-3);
}

TEST_F(Controls, MiniMapMarker) {
  Load();
  gc().PlayerTransform()->SetPosition(Vector3(-75.29f, 2.0f, 146.75f));
  // The marker is read only after a frame has run with the new position.
  Step(1);
  // This local hides the fixture's player() for the rest of the test.
  Sprite* player = ui::Find<Sprite>(world(), "spr_MapPlayer");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(player->LocalX(), 165.0f, 1e-3);
  EXPECT_NEAR(player->LocalY(), -155.0f, 1e-3);
}

}  // namespace
}  // namespace gw
