/*
 * Gives the world its physics, audio, animators and cameras, and advances them. The physics world
 * and the audio back end are created on first request, so a world that needs neither skips their
 * steps. Components register raw pointers in plain lists here, so a pointer has to be unregistered
 * before its component is freed.
 */
#include "platform/anim/animator.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace gw {

PhysicsWorld& World::physics() {
  if (!m_physics) m_physics = std::make_unique<PhysicsWorld>(*this);
  return *m_physics;
}

AudioBackend& World::audio() {
  if (!m_audio) m_audio = std::make_unique<HeadlessAudioBackend>();
  return *m_audio;
}

// Destroys the previous back end, so references obtained earlier from audio() dangle. After a null
// argument, the next audio() call creates a headless one.
void World::SetAudioBackend(std::unique_ptr<AudioBackend> backend) { m_audio = std::move(backend); }

Camera* World::mainCamera() const {
  Camera* fallback = nullptr;
  for (Camera* c : m_cameras) {
    const GameObject& o = c->gameObject();
    // An active tagged camera wins even if an untagged one registered earlier; among equals,
    // registration order decides.
    if (!c->enabled() || !o.activeInHierarchy() || o.isDestroying()) continue;
    if (o.CompareTag("MainCamera")) return c;
    if (fallback == nullptr) fallback = c;
  }
  return fallback;
}

void World::RegisterAnimator(Animator* a) { m_animators.push_back(a); }
void World::UnregisterAnimator(Animator* a) { std::erase(m_animators, a); }
void World::RegisterCamera(Camera* c) { m_cameras.push_back(c); }
void World::UnregisterCamera(Camera* c) { std::erase(m_cameras, c); }
void World::RegisterAudioSource(AudioSource* s) { m_audioSources.push_back(s); }
void World::UnregisterAudioSource(AudioSource* s) { std::erase(m_audioSources, s); }

void World::StepAnimators(float dt) {
  if (dt <= 0.0f) return;  // paused: every animation stands still
  // Index loop: a pose write never adds animators, but keep it safe anyway.
  for (std::size_t i = 0; i < m_animators.size(); ++i) {
    Animator* a = m_animators[i];
    if (a->gameObject().activeInHierarchy()) a->Advance(dt);
  }
}

void World::OnHierarchyChanged(GameObject& root) {
  if (m_physics) m_physics->OnHierarchyChanged(root);
}

void World::StepPhysics(float dt) {
  // Reads the member directly because physics() would create a world just to simulate nothing.
  if (!m_physics) return;
  m_physics->Simulate(dt);
  m_physics->DispatchContactEvents();
}

void World::StepAudio(float unscaledDt) {
  // Registered sources are enough to bring a back end into being through audio(); with neither,
  // the step costs nothing.
  if (m_audioSources.empty() && !m_audio) return;
  AudioBackend& backend = audio();
  if (Camera* cam = mainCamera()) backend.SetListener(cam->transform().position(), cam->transform().rotation());
  backend.Update(unscaledDt);
  for (std::size_t i = 0; i < m_audioSources.size(); ++i) m_audioSources[i]->Tick();
}

}  // namespace gw
