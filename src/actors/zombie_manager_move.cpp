// Sleep check, chasing, the bump recovery and howls.

#include <cmath>

#include "actors/actor_links.h"
#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"

namespace gw {

namespace {
constexpr float kSleepDistance = 25.0f;
constexpr float kGrenadeReach = 27.0f;
}  // namespace

// The sleep check runs before UpdateMove, so it works with the distance measured in an earlier
// frame.
void ZombieManager::Update() {
  UpdatePerfomance();
  UpdateMove();
  UpdateAttack();
  UpdateHP();
  UpdateDead();
  UpdatePoison();
}

// No player object counts as not alive, while a player object without a PlayerControl counts as
// alive.
bool ZombieManager::PlayerAlive() const {
  if (m_objPlayer == nullptr) return false;
  const PlayerControl* player = m_objPlayer->GetComponent<PlayerControl>();
  return player == nullptr || !player->IsDead();
}

// The freeze needs a living player: with the result flag set and the player dead, zombies go on
// moving.
bool ZombieManager::ResultFreeze() const { return DataOf(world()).m_bResult && PlayerAlive(); }

// The idle fade is asked for before the animator is switched off, and the move fade after it is
// back on. Gravity and collider switch together: with gravity alone left on, a sleeper without a
// collider would fall through the ground.
void ZombieManager::SetSleeping(bool bSleep) {
  if (bSleep) {
    AnimationFade("Zombie_Idle");
    if (m_Animator != nullptr) m_Animator->SetEnabled(false);
  } else if (m_Animator != nullptr) {
    m_Animator->SetEnabled(true);
  }
  if (m_Rigibody != nullptr) m_Rigibody->SetUseGravity(!bSleep);
  if (m_Collider != nullptr) m_Collider->SetEnabled(!bSleep);
  if (!bSleep) AnimationFade(MoveAnimation(m_eClass, m_eMoveType));
}

// Checks about once a second, and acts only when the animator's state disagrees with the distance,
// so SetSleeping is not repeated for a zombie already asleep or awake.
void ZombieManager::UpdatePerfomance() {
  m_fCheckTime += world().time().deltaTime();
  if (m_fCheckTime <= 1.0f) return;
  m_fCheckTime = 0.0f;
  if (m_fPlayerDistance >= kSleepDistance && AnimatorOn()) {
    SetSleeping(true);
  } else if (m_fPlayerDistance < kSleepDistance && m_Animator != nullptr && !m_Animator->enabled()) {
    SetSleeping(false);
  }
}

// The numbered cases are tried in order and each one that applies returns, so a grenade overrides
// the bump recovery, and the recovery overrides the chase.
void ZombieManager::UpdateMove() {
  if (m_bDead || m_bAttack || m_bEating) return;
  if (ResultFreeze()) return;
  DataManager& dm = DataOf(world());
  const float dt = world().time().deltaTime();
  Transform& self = transform();

  // 1. A live grenade draws every zombie near it, whatever the player does.
  if (dm.m_bUsedGrenade) {
    if (m_objGrenade == nullptr) m_objGrenade = world().FindWithTag("Grenade");
    // While the flag is set but no grenade is found, the zombie stands still and does not fall
    // through to the chase.
    if (m_objGrenade == nullptr) return;
    const Vector3 target = m_objGrenade->transform().position();
    // The field holds the distance to the grenade here, so the sleep check measures from the
    // grenade as well. At 27 or more the zombie waits where it is.
    m_fPlayerDistance = Distance(self.position(), target);
    if (!(m_fPlayerDistance < kGrenadeReach)) return;
    if (!m_bMove && AnimatorOn()) {
      m_bMove = true;
      AnimationFade("Zombie_Run");
    }
    MoveToTarget(target, 5.0f);
    return;
  }

  // 2. Backing off after a bump, then turning a little away from the player.
  if (m_bCollision && m_objPlayer != nullptr) {
    const Vector3 mine = self.position();
    const Vector3 theirs = m_objPlayer->transform().position();
    const float dx = mine.x - theirs.x;
    const float dz = mine.z - theirs.z;
    m_fCollisionTime += dt;
    // Up to 0.3 s it moves backwards, then until 1 s forwards at the chase speed, and the frame
    // after that clears the bump. m_fColRotateSpeed sets both the backing speed and the turn
    // below.
    if (m_fCollisionTime <= 0.3f) {
      self.Translate(Vector3(0.0f, 0.0f, -m_fColRotateSpeed * 5.0f * dt));
    } else if (m_fCollisionTime <= 1.0f) {
      self.Translate(Vector3(0.0f, 0.0f, (m_fAddMoveSpeed + 1.0f) * dt));
    } else {
      m_fCollisionTime = 0.0f;
      m_bCollision = false;
    }
    // The axis with the larger gap picks the case and the sign of the other gap picks the
    // direction: dx = 3, dz = -1 turns by -m_fColRotateSpeed. Equal gaps give no turn.
    if (std::fabs(dx) > std::fabs(dz)) {
      self.Rotate(Vector3(0.0f, dz < 0.0f ? -m_fColRotateSpeed : m_fColRotateSpeed, 0.0f));
    } else if (std::fabs(dx) < std::fabs(dz)) {
      self.Rotate(Vector3(0.0f, dx < 0.0f ? -m_fColRotateSpeed : m_fColRotateSpeed, 0.0f));
    }
    return;
  }

  // 3. No player yet: look again twice a second.
  if (m_objPlayer == nullptr) {
    m_fPlayerDelayLoad += dt;
    if (m_fPlayerDelayLoad > 0.5f) {
      m_fPlayerDelayLoad = 0.0f;
      FindPlayer();
    }
    return;
  }

  // 4. Chase the player.
  if (dm.m_nGameState == GameState::TITLE || dm.m_nGameState == GameState::LOBBY) {
    if (m_eMoveType == MONSTER_MOVE_TYPE::e_ZOMBIE_RUN) {
      m_fAddMoveSpeed = 0.6f;
    } else if (m_eMoveType == MONSTER_MOVE_TYPE::e_RUN) {
      m_fAddMoveSpeed = 0.3f;
    } else {
      m_fAddMoveSpeed = 0.15f;
    }
  }
  const Vector3 target = m_objPlayer->transform().position();
  m_fPlayerDistance = Distance(self.position(), target);
  const float fSight = SightDistance(m_bAlarmEvent, m_bDayOverEvent, m_bNightEvent);
  if (m_fPlayerDistance >= fSight) {
    // m_bMove records that a move animation was started, so the idle fade is asked for once, not
    // in every frame out of sight.
    if (m_bMove) {
      m_bMove = false;
      AnimationFade("Zombie_Idle");
    }
    return;
  }
  if (m_bMove) {
    if (m_eClass == MONSTER_CLASS::e_TANK) {
      // Between 3 and 5 units a tank jumps. The clock runs only while the current animation is
      // Jump, and past one second it fades back to Run; if the tank is still in that band, the
      // next frame asks for Jump again.
      if (m_fPlayerDistance > 3.0f && m_fPlayerDistance < 5.0f) AnimationPlay("Jump");
      if (m_strAniName == "Jump") {
        m_fAniPlayTime += dt;
        if (m_fAniPlayTime > 1.0f) {
          m_fAniPlayTime = 0.0f;
          AnimationFade("Run");
        }
      }
    }
  } else if (AnimatorOn()) {
    m_bMove = true;
    AnimationFade(MoveAnimation(m_eClass, m_eMoveType));
  }
  MoveToTarget(target, 1.0f);
}

// The step is taken before the turn, so it follows the heading left by the previous frame. Outside
// a game there is no turn and the zombie walks straight on.
void ZombieManager::MoveToTarget(const Vector3& vecTarget, float fAdd) {
  Transform& self = transform();
  self.Translate(Vector3(0.0f, 0.0f, world().time().deltaTime() * (m_fAddMoveSpeed + fAdd)));
  if (InGame()) {
    const Vector3 pos = self.position();
    // Taking the zombie's own height keeps it upright on slopes. The distance test skips LookAt
    // when the target is straight above or below, where no direction is left.
    const Vector3 flat(vecTarget.x, pos.y, vecTarget.z);
    if (Distance(flat, pos) > 1e-4f) self.LookAt(flat);
  }
  UpdateHowl();
}

// Only MoveToTarget calls this, so the clock counts moving time alone.
void ZombieManager::UpdateHowl() {
  m_fHowlSoundTime += world().time().deltaTime();
  int n = 0;
  if (m_eClass == MONSTER_CLASS::e_NORMAL) {
    if (!(m_fHowlSoundTime > m_fHowlSoundRandTime + 2.0f)) return;
    // The division is between integers, so the extra wait is 0 or 1 second and howl rolls come
    // just over 2 or 3 seconds apart.
    m_fHowlSoundRandTime = static_cast<float>(Random::Int(0, 14) / 10);
    n = Random::Int(0, 14);
  } else {
    if (!(m_fHowlSoundTime > m_fHowlSoundRandTime + 1.0f)) return;
    m_fHowlSoundRandTime = Random::Real(0.0f, 1.0f);
    n = Random::Int(0, 6);
  }
  m_fHowlSoundTime = 0.0f;
  // A normal zombie draws 0 to 14 and howls on 7 of the 15 values; the other classes draw 0 to 6
  // and howl each time. The clock restarts after a silent roll too.
  if (n <= 6) actor_links::PlayZombieHowl(world(), m_eMonsterSoundType, n);
}

}  // namespace gw
