/*
 * Turns a contact with an object tagged Enemy into a hit: the zombie is pushed back one unit,
 * damage is rolled and sent through ZombieHits::s_Punch, and a random hit sound plays. Update
 * counts the life time down and destroys the object; m_bGone, once set there, makes later contacts
 * do nothing.
 */
#include "actors/punch_controller.h"

#include <string>

#include "actors/zombie_hits.h"
#include "actors/zombie_manager.h"
#include "audio/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/random/random.h"

namespace gw {

void PunchController::Start() {
  if (SoundManager* sm = SoundManager::Of(world())) {
    // Slots 0 to 3 hold punch_hit_1 to punch_hit_4. Without a sound manager they stay null, which
    // OnContact checks before playing.
    for (int i = 0; i < 4; ++i) m_acHit[i] = sm->LoadAudioClip("Sound/weapon/punch_hit_" + std::to_string(i + 1));
  }
}

void PunchController::Update() {
  if (m_bGone) return;
  m_fLifeTime -= world().time().deltaTime();
  if (m_fLifeTime <= 0.0f) {
    m_fLifeTime = 0.0f;
    m_bGone = true;
    world().Destroy(gameObject());
  }
}

void PunchController::OnCollisionEnter(GameObject& other) { OnContact(other); }
void PunchController::OnTriggerEnter(GameObject& other) { OnContact(other); }

void PunchController::OnContact(GameObject& other) {
  LogInfo("{}", other.tag());
  if (m_bGone || !other.CompareTag("Enemy")) return;
  // The tagged collider may sit on a child object, so the zombie is looked up through its parents.
  ZombieManager* zombie = other.GetComponentInParent<ZombieManager>();
  if (zombie == nullptr) return;
  zombie->transform().Translate(Vector3(0.0f, 0.0f, -1.0f));
  const int damage = Random::Int(4, 9);
  LogInfo("damage enter");
  if (ZombieHits::s_Punch) ZombieHits::s_Punch(*zombie, damage);
  const int clip = Random::Int(0, 3);
  SoundManager* sm = SoundManager::Of(world());
  if (sm != nullptr && m_acHit[clip]) sm->PlayAudioClip(m_acHit[clip], false);
}

}  // namespace gw
