#include "platform/audio/audio_backend.h"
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

void World::SetAudioBackend(std::unique_ptr<AudioBackend> backend) { m_audio = std::move(backend); }

Camera* World::mainCamera() const { return nullptr; }

void World::RegisterAnimator(Animator* a) { m_animators.push_back(a); }
void World::UnregisterAnimator(Animator* a) { std::erase(m_animators, a); }
void World::RegisterCamera(Camera* c) { m_cameras.push_back(c); }
void World::UnregisterCamera(Camera* c) { std::erase(m_cameras, c); }
void World::RegisterAudioSource(AudioSource* s) { m_audioSources.push_back(s); }
void World::UnregisterAudioSource(AudioSource* s) { std::erase(m_audioSources, s); }

void World::StepAnimators(float) {}

void World::StepPhysics(float dt) {
  if (!m_physics) return;
  m_physics->Simulate(dt);
  m_physics->DispatchContactEvents();
}

void World::StepAudio(float unscaledDt) {
  if (m_audio) m_audio->Update(unscaledDt);
}

}  // namespace gw
