/*
 * Runs a thrown grenade from push to blast as a small state machine stepped by Update. Start
 * fetches the components, loads the clips and applies the push; Update then counts the fuse, flags
 * beeps through BeepSlot, and at the end of the fuse turns the collider into a wide trigger.
 * Overlap results and contact callbacks both go through Blast, which ignores them until m_bBomb is
 * set and remembers in m_Hit whom it has caught. The shared m_bUsedGrenade flag is true from Start
 * until detonation, not until the object is destroyed.
 */
#include "actors/grenade_controller.h"

#include "actors/zombie_hits.h"
#include "actors/zombie_manager.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gw {

const std::array<float, GrenadeController::kBeeps> GrenadeController::kBeepTimes = {
    0.5f, 1.0f, 1.5f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f, 3.125f, 3.25f, 3.375f, 3.5f, 3.625f, 3.75f, 3.875f};

// The comparison is strict and the last match wins: 2.1 exceeds 2.0 but not 2.25, so it gives slot
// 3. A long frame that crosses several thresholds lands on the highest, and the skipped slots stay
// silent.
int GrenadeController::BeepSlot(float fBombTimer) {
  int slot = -1;
  for (int i = 0; i < kBeeps; ++i) {
    if (fBombTimer > kBeepTimes[i]) slot = i;
  }
  return slot;
}

void GrenadeController::Start() {
  m_pCollider = gameObject().GetComponent<SphereCollider>();
  m_pRigibody = gameObject().GetComponent<Rigidbody>();
  m_bBeep.fill(false);
  DataOf(world()).m_bUsedGrenade = true;
  SoundManager* sm = SoundManager::Of(world());
  if (sm != nullptr) {
    m_acBeep = sm->LoadAudioClip("Sound/weapon/bomb_beep");
    m_acBomb = sm->LoadAudioClip("Sound/weapon/bomb_explode");
    if (m_acBeep) sm->PlayAudioClip(m_acBeep, false);
  }
  if (m_pRigibody != nullptr) m_pRigibody->AddForce(transform().forward() * kThrowForce);
}

void GrenadeController::Update() {
  if (m_bGone) return;
  const float dt = world().time().deltaTime();
  SoundManager* sm = SoundManager::Of(world());
  // Beep step.
  if (m_bBeepSnd) {
    if (sm != nullptr && m_acBeep) sm->PlayAudioClip(m_acBeep, false);
    m_bBeepSnd = false;
  }
  // Blast step.
  if (m_bBomb) {
    // This step stands before the fuse step, so the frame that detonates adds nothing to the blast
    // window.
    m_fBombCount += dt;
    if (m_fBombCount > kBlastWindow) {
      m_bGone = true;
      world().Destroy(gameObject());
      return;
    }
  }
  // Fuse step.
  if (!m_bBombTimer) return;
  m_fBombTimer += dt;
  if (m_fBombTimer > kFuse) {
    // Must be set before the overlap loop below, because Blast rejects everything while it is
    // false.
    m_bBomb = true;
    m_bBombTimer = false;
    if (sm != nullptr && m_acBomb) sm->PlayAudioClip(m_acBomb, false);
    world().Instantiate("Effect/BombExplosion", transform().position(), IdentityRotation());
    if (m_pRigibody != nullptr) m_pRigibody->SetIsKinematic(true);
    if (m_pCollider != nullptr) {
      // The blast is a trigger, so it reaches zombies whatever kind of body they have.
      m_pCollider->SetIsTrigger(true);
      m_pCollider->SetRadius(kBlastRadius);
    }
    DataOf(world()).m_bUsedGrenade = false;
    // The zombies drawn to the grenade are already pressed against it, and a contact
    // that is already there is never new: everything inside the sphere is caught now,
    // what comes in during the blast's tenth of a second by its contacts.
    for (const GameObjectRef& o : world().physics().OverlapSphere(transform().position(), kBlastRadius)) {
      if (o != nullptr) Blast(*o);
    }
    return;
  }
  const int slot = BeepSlot(m_fBombTimer);
  if (slot >= 0 && !m_bBeep[slot]) {
    m_bBeep[slot] = true;
    m_bBeepSnd = true;
  }
}

void GrenadeController::OnCollisionEnter(GameObject& other) { Blast(other); }

void GrenadeController::OnTriggerEnter(GameObject& other) {
  if (m_bBomb && other.CompareTag("Enemy")) LogInfo("damage zombies");
  Blast(other);
}

void GrenadeController::Blast(GameObject& other) {
  if (!m_bBomb || m_bGone || !other.CompareTag("Enemy")) return;
  ZombieManager* zombie = other.GetComponentInParent<ZombieManager>();
  if (zombie == nullptr) return;
  // Contacts may report different child objects of one zombie, so the object that owns the
  // ZombieManager is the key for the duplicate check.
  GameObjectRef root = zombie->gameObject().ref();
  for (const GameObjectRef& seen : m_Hit) {
    if (seen == root) return;
  }
  m_Hit.push_back(root);
  if (ZombieHits::s_Bomb) ZombieHits::s_Bomb(*zombie);
}

}  // namespace gw
