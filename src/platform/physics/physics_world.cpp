#include "platform/physics/physics_world.h"

namespace gw {

void PhysicsWorld::Simulate(float) {}
void PhysicsWorld::DispatchContactEvents() {}

}  // namespace gw
