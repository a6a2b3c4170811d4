// The lunge, contacts, the health bar over the head, death and the boomer's poison.

#include "actors/actor_links.h"
#include "actors/monster_damage_view.h"
#include "actors/player_control.h"
#include "actors/zombie_manager.h"
#include "data/data_manager.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/euler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/ui/widgets.h"

namespace gw {

// ------------------------------------------------------------------ lunge

void ZombieManager::UpdateAttack() {
  // Plays the lunge as three pitch swings: back, forward with a step, then back to upright.
  // m_fAttackTime adds up the degrees turned in the current phase, not seconds.
  if (!m_bAttack || ResultFreeze()) return;
  Transform& self = transform();
  const float dt = world().time().deltaTime();
  // The pitch is read back from the engine every frame (0..360), so leaning back past
  // upright shows up as an angle near 360; phase 2 ends on exactly that wrap.
  const Vector3 euler = self.eulerAngles();
  const float p = euler.x;
  switch (m_nAttackFlag) {
    case 0:
      m_fAttackAngle = p - 40.0f * dt;
      m_fAttackTime += 40.0f * dt;
      if (m_fAttackTime >= 7.0f) {
        m_nAttackFlag = 1;
        m_fAttackTime = 0.0f;
      }
      break;
    case 1:
      m_fAttackAngle = p + 60.0f * dt;
      m_fAttackTime += 60.0f * dt;
      // 15 degrees at 60 per second last about 0.25 seconds, so the step carries the zombie about
      // 0.75 units forward.
      self.Translate(Vector3(0.0f, 0.0f, 3.0f * dt));
      if (m_fAttackTime >= 15.0f) {
        m_nAttackFlag = 2;
        m_fAttackTime = 0.0f;
      }
      break;
    default:
      m_fAttackAngle = p - 50.0f * dt;
      m_fAttackTime += 50.0f * dt;
      // From a level start this phase begins near 8 degrees, 15 forward less 7 back, and counts
      // down. A pitch of -0.5 is read back as 359.5 on the next frame and passes this test, while
      // the small positive angles before it do not.
      if (m_fAttackAngle >= 8.0f) {
        m_fAttackAngle = 0.0f;
        m_nAttackFlag = 0;
        m_fAttackTime = 0.0f;
        m_bAttack = false;
        // Gives the body back to physics, undoing what StartAttack set.
        if (m_Rigibody != nullptr) m_Rigibody->SetIsKinematic(false);
      }
      break;
  }
  const Vector3 now = self.eulerAngles();
  self.SetEulerAngles(Vector3(m_fAttackAngle, now.y, now.z));
}

// ------------------------------------------------------------------ contacts

void ZombieManager::StartEating() {
  m_bEating = true;
  AnimationFade("Zombie_Eating");
  actor_links::PlayClip(world(), m_acMonsterEat, true);
  // Without a collider nothing would hold the body up, so its vertical position is frozen too;
  // SetDead pairs the two steps in the same way.
  if (m_Collider != nullptr) m_Collider->SetEnabled(false);
  if (m_Rigibody != nullptr) m_Rigibody->FreezePositionY(true);
}

void ZombieManager::StartAttack() {
  m_bAttack = true;
  m_bMove = false;
  m_nAttackFlag = 0;
  // A kinematic body is not moved by forces, so physics does not disturb the pitch UpdateAttack
  // writes.
  if (m_Rigibody != nullptr) m_Rigibody->SetIsKinematic(true);
  if (m_eClass == MONSTER_CLASS::e_TANK) {
    const int r = Random::Int(0, 99);
    AnimationFade(r <= 40 ? "Attack_01" : (r > 70 ? "Attack_03" : "Attack_02"));
  } else if (m_eClass == MONSTER_CLASS::e_BOOMER) {
    const int r = Random::Int(0, 99);
    // The poison branch needs a draw below 50 and m_bPoison still down. It raises that flag, and
    // UpdatePoison does not lower it, so later attacks use Attack_03.
    if (r >= 50 || m_bPoison) {
      AnimationFade("Attack_03");
    } else {
      AnimationFade("Zombie_Walk");
      const Vector3 pos = transform().position() + Vector3(0.0f, 2.0f, 0.0f);
      // Just the yaw is passed on, so the effect stays upright whatever the zombie's pitch.
      world().Instantiate("Effect/BlindPosion_Green", pos, EulerToQuaternion(Vector3(0.0f, transform().eulerAngles().y, 0.0f)));
      actor_links::PlayZombieAttack(world(), m_eMonsterSoundType, 0);
      m_bPoison = true;
      m_bPoisonEnd = false;
      m_fPoisonTime = 0.0f;
      actor_links::SpawnNormalZombies(world(), 10, 10.0f);
    }
  } else {
    AnimationFade("Zombie_Walk");
  }
  const int n = Random::Int(0, 11);
  // Draws 9 to 11, a quarter of them, add no voice here.
  if (n <= 8) actor_links::PlayZombieAttack(world(), m_eMonsterSoundType, n);
}

// A trigger contact can start feeding on a dead player but not a lunge; a lunge at a living player
// needs a physical contact. A lunge already running is not restarted, and neither is feeding.
void ZombieManager::OnPlayerContact(bool bPhysical) {
  if (m_objPlayer == nullptr) FindPlayer();
  const bool bAlive = PlayerAlive();
  if (!bAlive && m_objPlayer != nullptr) {
    if (!m_bEating) StartEating();
    return;
  }
  if (bPhysical && bAlive && !m_bAttack) StartAttack();
}

void ZombieManager::OnBump() {
  // While m_bCollision is up further bumps are ignored, so touching several objects at once pushes
  // the zombie back a single time.
  if (m_bCollision) return;
  m_bCollision = true;
  m_fCollisionTime = 0.0f;
  transform().Translate(Vector3(0.0f, 0.0f, -0.15f));
}

namespace {
bool IgnoredByBump(const GameObject& other) {
  return other.CompareTag("Player") || other.CompareTag("Bullet") || other.CompareTag("Grenade");
}
}  // namespace

void ZombieManager::OnCollisionEnter(GameObject& other) {
  if (other.CompareTag("Player")) {
    OnPlayerContact(true);
  } else if (!IgnoredByBump(other)) {
    OnBump();
  }
}

void ZombieManager::OnTriggerEnter(GameObject& other) {
  if (other.CompareTag("Player")) {
    OnPlayerContact(false);
  } else if (!IgnoredByBump(other)) {
    OnBump();
  }
}

// ------------------------------------------------------------------ health bar

namespace {
// Where a world point shows up in the UI's world, whose units span two from the bottom to
// the top of the screen, centred on it (the UI kit places widgets in pixels; see
// actor_links::UiUnitScale).
bool ProjectToUI(World& world, const Vector3& point, Vector3* out) {
  Camera* scene = world.mainCamera();
  if (scene == nullptr) return false;
  const Vector3 v = scene->WorldToViewportPoint(point);
  // On a 1920 by 1080 screen the aspect is about 1.78, so a viewport point (0.75, 0.5) maps to
  // (0.89, 0). A zero height falls back to 1 to avoid dividing by it.
  const float aspect = world.screen().height > 0
                           ? static_cast<float>(world.screen().width) / static_cast<float>(world.screen().height)
                           : 1.0f;
  *out = Vector3((v.x - 0.5f) * 2.0f * aspect, (v.y - 0.5f) * 2.0f, 0.0f);
  return true;
}
}  // namespace

void ZombieManager::UpdateHP() {
  if (m_objPlayer == nullptr) return;
  const float dt = world().time().deltaTime();
  const Vector3 d = m_objPlayer->transform().position() - transform().position();
  Vector3 w(0.0f);
  if (ProjectToUI(world(), transform().position(), &w)) {
    // The offsets shift with the player's distance on each axis: d.z = 10 moves the bar 0.125
    // left, and d.x = 10 lowers it by 0.07 and takes 0.15 off its x and y scale.
    const Vector3 barPos(w.x - 0.18f + d.z * -0.0125f, w.y + 0.4f + d.x * -0.007f, 0.0f);
    const Vector3 s = transform().localScale();
    const Vector3 barScale(s.x - d.x * 0.015f, s.y - d.x * 0.015f, s.z);
    if (m_objHPBar != nullptr) {
      m_objHPBar->transform().SetPosition(barPos * actor_links::UiUnitScale(world()));
      m_objHPBar->transform().SetLocalScale(barScale);
    }
    if (m_objDamage != nullptr) m_objDamage->transform().SetLocalScale(barScale * 0.6f);
    if (m_mstDamage != nullptr) m_mstDamage->SetPosition(barPos);
  }
  if (m_sldHPBar != nullptr) {
    // A zombie without hit points (never given any) shows an empty bar.
    m_sldHPBar->SetValue(m_fMaxHP > 0.0f ? m_fHP / m_fMaxHP : 0.0f);
    if (m_sldHPBar->IsEnabled()) {
      // The remaining count is also used as the alpha, so the bar fades as its time runs out.
      m_fHPViewCount -= dt;
      if (m_fHPViewCount < 0.0f) {
        m_fHPViewCount = 0.0f;
        m_sldHPBar->Enable(false);
      }
    }
    m_sldHPBar->SetAlpha(m_fHPViewCount);
  }
  if (m_bNoPieceDamage) {
    m_fNoPieceDamageCount += dt;
    if (m_fNoPieceDamageCount > 0.1f) {
      m_bNoPieceDamage = false;
      m_fNoPieceDamageCount = 0.0f;
    }
  }
}

// ------------------------------------------------------------------ death

void ZombieManager::SetDead(int nDeadMotion) {
  m_bDead = true;
  if (m_Collider != nullptr) m_Collider->SetEnabled(false);
  if (m_Rigibody != nullptr) m_Rigibody->FreezePositionY(true);
  m_nDeadMotion = nDeadMotion;
  AnimationFade(nDeadMotion == 0 ? "Death_01" : "Death_02");
}

void ZombieManager::UpdateDead() {
  if (!m_bDead) return;
  m_fDeadTime += world().time().deltaTime();
  if (!(m_fDeadTime > 3.0f)) return;
  // Keeps the steps below from running again should another update come before the object is gone:
  // the timer would need 3003 more seconds to pass the test.
  m_fDeadTime = -3000.0f;
  const Vector3 pos = transform().position();
  GameObjectRef smoke = world().Instantiate("Effect/SmokePuff", pos, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  // Parented for a moment so that the offset below follows the body's orientation. It is detached
  // again before Destroy, or the smoke would go with the zombie.
  if (smoke != nullptr) smoke->transform().SetParent(&transform());
  OnDropItem(pos);
  if (smoke != nullptr) {
    smoke->transform().SetLocalPosition(m_nDeadMotion == 1 ? Vector3(0.0f, 0.7f, -0.3f) : Vector3(0.0f, 0.7f, -1.7f));
    smoke->transform().SetParent(nullptr);
  }
  world().Destroy(gameObject());
}

// ------------------------------------------------------------------ poison

void ZombieManager::UpdatePoison() {
  if (!m_bPoison || m_bPoisonEnd) return;
  m_fPoisonTime += world().time().deltaTime();
  if (m_fPoisonTime > 3.0f) {
    // m_bPoison stays up after the three seconds; m_bPoisonEnd marks the end and stops this timer.
    m_fPoisonTime = 3.0f;
    m_bPoisonEnd = true;
  }
}

}  // namespace gw
