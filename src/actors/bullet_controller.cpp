/*
 * Moves a fired bullet and settles what it meets. Each frame Update sweeps the stretch ahead, then
 * moves, and both the sweep and the physics callbacks end in OnContact. There the tag of the other
 * object decides between a zombie hit, a car alarm and a miss. m_bGone marks a spent bullet, and
 * later steps and contacts check it.
 */
#include "actors/bullet_controller.h"

#include <algorithm>

#include "actors/game_reports.h"
#include "actors/zombie_hits.h"
#include "actors/zombie_manager.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/random/random.h"
#include "platform/scene/mesh_renderer.h"

namespace gw {

// The integer division comes first and the product is cut to a whole number: for nDamage 100 the
// second zombie takes 50 x 1.8 = 90 and the third 33 x 1.8 = 59.
int bulletController::PiercedDamage(int nDamage, int nHitPieced) {
  if (nHitPieced < 2) return nDamage;
  return static_cast<int>(static_cast<float>(nDamage / nHitPieced) * 1.8f);
}

// m_eType must be set before this runs, because only a shotgun bullet looks up its collider and
// renderer here.
void bulletController::Start() {
  if (m_eType == BulletType::e_SHOTGUN) {
    m_Collider = gameObject().GetComponent<SphereCollider>();
    m_Renderer = gameObject().GetComponent<MeshRenderer>();
    if (m_Renderer != nullptr) m_Renderer->SetEnabled(false);
    if (m_Collider != nullptr) {
      m_Collider->SetRadius(kShotgunRadius);
      m_Collider->SetCenter(Vector3(0.0f, kShotgunRaise, kShotgunCentre));
    }
    bulletColCenter = kShotgunCentre;
  }
  if (GameReports* game = GameReportsOf(world())) game->OnShotFired();
}

void bulletController::Update() {
  if (m_bGone) return;
  const float dt = world().time().deltaTime();
  totalTime += dt;
  if (totalTime >= kLifeTime) {
    m_bGone = true;
    world().Destroy(gameObject());
    return;
  }
  // The sweep has to precede Translate, since its ray starts at the current position and covers
  // exactly the distance about to be moved.
  SweepPath(kSpeed * dt);
  if (m_bGone) return;
  transform().Translate(Vector3(0.0f, 0.0f, kSpeed * dt));

  if (m_eType != BulletType::e_SHOTGUN || m_Collider == nullptr) return;
  if (totalTime <= kShotgunHold) {
    m_Collider->SetRadius(kShotgunRadius);
    m_Collider->SetCenter(Vector3(0.0f, kShotgunRaise, kShotgunCentre));
    return;
  }
  // After the 0.1 s hold, 1.9 shrinking at 25 per second is used up in 0.076 s, so the blast lasts
  // about 0.18 s.
  const float radius = m_Collider->radius() - kShotgunShrink * dt;
  if (radius <= 0.0f) {
    m_Collider->SetRadius(0.0f);
    m_bGone = true;
    world().Destroy(gameObject());
    return;
  }
  m_Collider->SetRadius(radius);
  bulletColCenter = std::max(0.0f, bulletColCenter - kShotgunShrink * dt);
  m_Collider->SetCenter(Vector3(0.0f, 0.0f, bulletColCenter));
}

void bulletController::SweepPath(float fDistance) {
  if (fDistance <= 0.0f) return;
  const std::vector<RaycastHit> hits =
      world().physics().RaycastAll(transform().position(), transform().forward(), fDistance);
  for (const RaycastHit& hit : hits) {
    if (m_bGone) return;
    GameObject* other = hit.gameObject.get();
    if (other == nullptr) continue;
    // The shotgun's zombies are the sphere's to find; its blast still stops at walls.
    if (m_eType == BulletType::e_SHOTGUN && other->CompareTag("Enemy")) continue;
    OnContact(*other);
  }
}

void bulletController::OnCollisionEnter(GameObject& other) { OnContact(other); }
void bulletController::OnTriggerEnter(GameObject& other) { OnContact(other); }

void bulletController::OnContact(GameObject& other) {
  if (m_bGone) return;
  // The shooter and the other shots in the air are not targets.
  if (other.CompareTag("Player") || other.CompareTag("Bullet")) return;
  SoundManager* sm = SoundManager::Of(world());

  if (other.CompareTag("Enemy")) {
    ZombieManager* zombie = other.GetComponentInParent<ZombieManager>();
    // The bullet flies on, with no hit counted.
    if (zombie == nullptr) return;
    GameObjectRef root = zombie->gameObject().ref();
    for (const GameObjectRef& seen : m_Hit) {
      if (seen == root) return;
    }
    m_Hit.push_back(root);
    // Raised before the callback, so the first zombie is reported as number 1.
    ++m_nHitPiecedCount;
    world().Instantiate("Effect/Hit_01", transform().position(), IdentityRotation());
    zombie->SetDamageRate(m_nAccurate);
    if (ZombieHits::s_Bullet) ZombieHits::s_Bullet(*zombie, m_nHitPiecedCount);
    if (m_eType != BulletType::e_SNIPER) {
      m_bGone = true;
      world().Destroy(gameObject());
    }
    return;
  }

  if (other.CompareTag("AlarmVehicles")) {
    DataManager& dm = DataOf(world());
    if (Random::Int(0, 14) > 1) {
      // A draw above 1 takes this branch and leaves the event flag alone. A draw of 0 or 1 raises
      // the alarm event, but only while the flag is clear; once set, such a draw plays nothing.
      // The bullet is spent in each case.
      if (sm != nullptr) sm->PlayAlarmSound(false, false);
    } else if (!dm.m_bVehicleAlarmEvent) {
      if (sm != nullptr) sm->PlayAlarmSound(true, false);
      dm.m_bVehicleAlarmEvent = true;
    }
    m_bGone = true;
    world().Destroy(gameObject());
    return;
  }

  if (m_eType != BulletType::e_SHOTGUN) world().Instantiate("Effect/Hit_01", transform().position(), IdentityRotation());
  if (sm != nullptr) sm->PlayAudioMissHit();
  m_bGone = true;
  world().Destroy(gameObject());
}

}  // namespace gw
