// Moving the character: the two stick schemes, the keyboard routines, endurance, the
// walk, stand and idle animations, and the cameras that follow the character.

#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "actors/player_control.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/random/random.h"

namespace gw {

namespace {

// At speed 1 the character walks 3.2 units per second, and half that once endurance is gone.
constexpr float kWalkFactor = 3.2f;
// The two slide factors are distances per call at speed 1 and full deflection, with no delta time
// in them, so their effect on screen depends on the frame rate.
constexpr float kStickSlideFactor = 0.023f;
constexpr float kKeyboardSlideFactor = 0.01f;
constexpr float kIdleAnimationSeconds = 3.0f;
const Vector3 kMiniMapBelowMain{0.0f, 19.0f, 0.0f};

// A finger resting still counts as touching, so a stick held at one angle keeps steering.
bool Touched(TouchPhase phase) { return phase == TouchPhase::Moved || phase == TouchPhase::Stationary; }

// Zero and negative settings choose the easy scheme, where the character walks the way it faces
// even while attacking. A positive one chooses the scheme with the sliding pad.
bool EasyScheme(const World& world) { return DataOf(world).GetAccount().m_nController <= 0; }

// Drops the height and scales the rest to length 1, so a tilted axis does not shorten the slide. A
// purely vertical vector has no direction left and gives zero instead of a division by zero.
Vector3 Flat(Vector3 v) {
  v.y = 0.0f;
  const float len = std::sqrt(v.x * v.x + v.z * v.z);
  return len > 0.0f ? v / len : Vector3(0.0f);
}

bool KeyHeld(const char* arrow, const char* letter) { return Input::GetKey(arrow) || Input::GetKey(letter); }
bool KeyUp(const char* arrow, const char* letter) { return Input::GetKeyUp(arrow) || Input::GetKeyUp(letter); }

}  // namespace

// Turns a stick position into a yaw in degrees, between -90 and 270. Right (1, 0) gives 0, down
// (0, -1) gives 90, left (-1, 0) gives 180 and up (0, 1) gives -90, which is the same heading as
// the 270 used in ControlKeyBoard.
float GameControl::StickHeading(float x, float y) {
  return static_cast<float>(std::atan2(-x, -y)) * 57.29578f + 90.0f;
}

// Sets pitch and roll to zero along with the yaw, so the character stays upright whatever tilt it
// had.
void GameControl::SetPlayerHeading(float fYaw) {
  if (Transform* t = PlayerTransform()) t->SetEulerAngles(Vector3(0.0f, fYaw, 0.0f));
}

void GameControl::ControlJoyStick() {
  const TouchPhase phase = Input::GetStickPhase("Joystick0");
  if (Touched(phase)) {
    m_JoyStickX = Input::GetStickAxis("Joystick0", "Horizontal");
    m_JoyStickY = Input::GetStickAxis("Joystick0", "Vertical");
    const bool aim = Touched(Input::GetStickPhase("Joystick1"));
    const float ax = aim ? Input::GetStickAxis("Joystick1", "Horizontal") : 0.0f;
    const float ay = aim ? Input::GetStickAxis("Joystick1", "Vertical") : 0.0f;
    // The second stick only matters while an attack is on in the pad scheme, and an untouched one
    // is passed on as "not aiming" rather than as a heading of its own.
    ApplyMovementStick(m_JoyStickX, m_JoyStickY, aim, ax, ay, kStickSlideFactor);
  } else if (phase == TouchPhase::NoTouch && m_ePlayerStaus == PLAYER_STATUS::e_MOVE) {
    // Began and ended change nothing; only an untouched stick stops the character.
    m_ePlayerStaus = PLAYER_STATUS::e_STOP;
  }
}

// Shared by the touch sticks and the keyboard axes. It turns the character and marks it as moving;
// the walking itself happens in UpdateMovement. The one exception is the slide during an attack,
// which moves the character here.
void GameControl::ApplyMovementStick(float x, float y, bool bAimStick, float fAimX, float fAimY,
                                     float fSlideFactor) {
  Transform* t = PlayerTransform();
  if (EasyScheme(world())) {
    SetPlayerHeading(StickHeading(x, y));
  } else {
    // The character is let go before the pad is placed again. Were it still a child, moving the
    // pad onto it would carry it along. It is attached again below only if the slide goes on.
    if (m_bOneStickButtonPadParent) {
      if (t != nullptr) t->SetParent(nullptr);
      m_bOneStickButtonPadParent = false;
    }
    if (m_Weapons.m_eAttackStatus != ATTACK_STATUS::e_STOP) {
      // While attacking the character keeps its heading and slides along the pad.
      GameObject* pad = m_objOneStickButtonPad.get();
      PlayerControl* player = Player();
      // The slide is a distance per frame, not per second, so a paused game (delta 0)
      // must skip it or the character would glide about behind the pause menu.
      const bool running = world().time().deltaTime() > 0.0f;
      if (pad != nullptr && t != nullptr && running) {
        pad->transform().SetPosition(t->position());
        t->SetParent(&pad->transform());
        m_bOneStickButtonPadParent = true;
        // Without a PlayerControl the speed counts as 1. An exhausted character slides at half
        // speed, the same penalty as in walking.
        float s = (player != nullptr ? player->GetSpeed() : 1.0f) * fSlideFactor;
        if (player != nullptr && player->GetEndurance() <= 0.0f) s *= 0.5f;
        const Vector3 F = Flat(pad->transform().forward());
        const Vector3 R = Flat(pad->transform().right());
        // Moving the pad carries its new child. Stick right goes along the pad's forward axis and
        // stick up against its right axis, which for an unturned pad agrees with the headings of
        // StickHeading.
        pad->transform().Translate(y * (-R) * s + x * F * s, Space::Self);
      }
      if (bAimStick) SetPlayerHeading(StickHeading(fAimX, fAimY));
    } else {
      SetPlayerHeading(StickHeading(x, y));
    }
  }
  // Only a stopped character starts to move; other states are left as they are.
  if (m_ePlayerStaus == PLAYER_STATUS::e_STOP) m_ePlayerStaus = PLAYER_STATUS::e_MOVE;
}

// After the result or a death the stick is no longer read, so the movement state keeps its last
// value.
void GameControl::ControlPlayer() {
  if (!m_Results.m_bResult && !m_bPlayerDead) ControlJoyStick();
}

void GameControl::ControlKeyboardAxis() {
  const float x = Input::GetAxis("Horizontal");
  const float y = Input::GetAxis("Vertical");
  if (x != 0.0f || y != 0.0f) {
    ApplyMovementStick(x, y, false, 0.0f, 0.0f, kKeyboardSlideFactor);
  } else if (m_ePlayerStaus == PLAYER_STATUS::e_MOVE) {
    m_ePlayerStaus = PLAYER_STATUS::e_STOP;
  }
  // Runs after the movement, so letting go of Space has the last word and leaves the character
  // stopped for this call, even with a direction held.
  ControlWeapon();
  if (Input::GetKeyDown("G")) OnGrenadeThrow();
}

// The weapon keys come first here, so a direction still held can set the character moving again in
// the same call after Space is released.
void GameControl::ControlKeyBoard() {
  ControlWeapon();
  const bool up = KeyHeld("UpArrow", "W");
  const bool down = KeyHeld("DownArrow", "S");
  const bool left = KeyHeld("LeftArrow", "A");
  const bool right = KeyHeld("RightArrow", "D");
  // Diagonals are tested before single keys, because up and right together would also satisfy the
  // plain "up" branch. With opposite keys alone, up wins over down and right over left.
  if (up && right) {
    SetPlayerHeading(315.0f);
  } else if (right && down) {
    SetPlayerHeading(45.0f);
  } else if (down && left) {
    SetPlayerHeading(135.0f);
  } else if (left && up) {
    SetPlayerHeading(225.0f);
  } else if (up) {
    SetPlayerHeading(270.0f);
  } else if (right) {
    SetPlayerHeading(0.0f);
  } else if (down) {
    SetPlayerHeading(90.0f);
  } else if (left) {
    SetPlayerHeading(180.0f);
  }
  if ((up || down || left || right) && m_ePlayerStaus == PLAYER_STATUS::e_STOP) {
    m_ePlayerStaus = PLAYER_STATUS::e_MOVE;
  }
  // Letting go of one key stops the character for this call even if another is held; the next call
  // sets it moving again.
  const bool released = KeyUp("UpArrow", "W") || KeyUp("DownArrow", "S") || KeyUp("LeftArrow", "A") ||
                        KeyUp("RightArrow", "D");
  if (released && m_ePlayerStaus == PLAYER_STATUS::e_MOVE) m_ePlayerStaus = PLAYER_STATUS::e_STOP;
  if (Input::GetKeyDown("G")) OnGrenadeThrow();
}

void GameControl::ControlWeapon() {
  // A press between two shots is dropped, not queued.
  if (Input::GetKeyDown("Space") && m_Weapons.m_bReFire) OnButtonFirePress();
  if (Input::GetKeyUp("Space")) {
    OnButtonFireRelease();
    m_ePlayerStaus = PLAYER_STATUS::e_STOP;
    if (PlayerControl* p = Player()) p->SetUsedWeapon(false);
  }
  if (Input::GetKeyDown("Return") && !m_Weapons.m_bPunch) OnButtonPunchPress();
}

void GameControl::PlayMoveAnimation(bool bMove) {
  PlayerControl* p = Player();
  if (p == nullptr) return;
  switch (m_Weapons.m_eAttackStatus) {
    case ATTACK_STATUS::e_GUN:
      if (m_Weapons.m_bReload) {
        p->WeaponAniReloadPlay(bMove);
      } else {
        p->WeaponAniPlay(bMove);
      }
      break;
    case ATTACK_STATUS::e_PUNCH: p->PunchAniPlay(bMove); break;
    case ATTACK_STATUS::e_GRANADE: p->GrenadeAniPlay(bMove); break;
    default:
      // A reload can go on with no attack under way, so it is checked here as well, before the
      // plain walk or idle.
      if (m_Weapons.m_bReload) {
        p->WeaponAniReloadPlay(bMove);
      } else {
        p->AnimationPlay2L(bMove ? "Walk 0" : "Idle");
      }
      break;
  }
}

// Moves the character one frame, drains or restores endurance and switches animations when moving
// starts or ends. It returns false only when the character was already standing and its weapon is
// busy.
bool GameControl::UpdateMovement() {
  PlayerControl* p = Player();
  Transform* t = PlayerTransform();
  if (p == nullptr || t == nullptr) return true;
  const float dt = world().time().deltaTime();
  SoundManager::Of(world())->StepFootsteps(dt, m_ePlayerStaus == PLAYER_STATUS::e_MOVE);
  if (m_ePlayerStaus == PLAYER_STATUS::e_MOVE) {
    // In the pad scheme an attacking character has already been moved by ApplyMovementStick, so a
    // step here would move it twice.
    if (EasyScheme(world()) || m_Weapons.m_eAttackStatus == ATTACK_STATUS::e_STOP) {
      float step = kWalkFactor * dt * p->GetSpeed();
      if (p->GetEndurance() <= 0.0f) step *= 0.5f;
      t->SetPosition(t->position() + t->forward() * step);
    }
    // Ten seconds of walking cost 20 endurance, or 16 with the stamina item. Standing gives back 5
    // per second, or 7 with the item.
    p->RemoveEndurance(dt * (m_bHaveStaminaItem ? 1.6f : 2.0f));
    // m_bMoveStop is true once the standing pose has been started. It lets each animation start
    // once per change instead of restarting every frame.
    if (m_bMoveStop) {
      PlayMoveAnimation(true);
      m_bMoveStop = false;
    }
    return true;
  }

  p->AddEndurance(dt * (m_bHaveStaminaItem ? 7.0f : 5.0f));
  if (!m_bMoveStop) {
    PlayMoveAnimation(false);
    m_fIdleTime = 0.0f;
    m_Spawner.m_nZombieSpawnAddCount = Random::Int(0, 4);
    m_bMoveStop = true;
    return true;
  }
  // Standing on: a weapon that is reloading or between shots holds the whole step.
  if (m_Weapons.m_bReload || !m_Weapons.m_bReFire) return false;
  m_fIdleTime += dt;
  // Standing still also feeds the spawner's counter, and unlike the idle clock it is not reset
  // here.
  m_Spawner.m_fZombieSpawnCount += dt;
  if (m_fIdleTime > kIdleAnimationSeconds) {
    // "Idle" fills three of the seven entries, which weights the draw towards plain standing.
    static const char* const kIdles[7] = {"Idle", "Idle_CheckWatch", "Idle_WipeMouth", "Idle_HandOnHips",
                                          "Idle_CrossedArms", "Idle", "Idle"};
    p->AnimationPlayFade2L(kIdles[Random::Int(0, 6)]);
    if (p->IsWeaponEnable()) p->SetWeapon(WEAPON_TYPE::e_NONE, false);
    m_fIdleTime = 0.0f;
  }
  return true;
}

// Both cameras keep a fixed offset and ignore the character's turning. After a death they stay
// where they were.
void GameControl::ControlCamera() {
  if (m_bPlayerDead) return;
  Transform* t = PlayerTransform();
  if (t == nullptr) return;
  if (Camera* main = MainCamera()) {
    main->transform().SetPosition(t->position() + m_vecCameraFixedPos);
    if (m_MiniMapCamera != nullptr) {
      m_MiniMapCamera->transform().SetPosition(main->transform().position() - kMiniMapBelowMain);
    }
  }
}

}  // namespace gw
