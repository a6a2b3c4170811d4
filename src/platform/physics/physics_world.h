#pragma once

namespace gw {

class World;

// The Bullet world behind one World (filled in by the physics module).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world) : m_world(&world) {}
  // Runs the fixed steps that `dt` of scaled time allows.
  void Simulate(float dt);
  // Calls OnCollisionEnter / OnTriggerEnter for the contacts that began in those steps.
  void DispatchContactEvents();

 private:
  World* m_world;
};

}  // namespace gw
