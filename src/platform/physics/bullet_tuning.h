#pragma once

// Internal to the physics module: the Bullet world and solver with the per-step work
// our scenes never need taken out. Every shortcut gives the result Bullet's own path
// would give for the bodies it applies to (see docs/engine-api.md, "Physics tuning").
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace gw {

// Hands the contact solver only the bodies that have contact points. A walking
// character that touches nothing has no constraint to solve; for it the solver would
// only add its forces to its velocity, which is done here directly.
class ContactOnlySolver : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

  // Bodies handed to the stock solver and bodies integrated here, counted over every
  // step so far (diagnostics and tests).
  long long solvedBodies() const { return m_solvedBodies; }
  long long integratedBodies() const { return m_integratedBodies; }

 private:
  std::vector<btCollisionObject*> m_bodies;
  std::vector<btPersistentManifold*> m_manifolds;
  long long m_solvedBodies = 0;
  long long m_integratedBodies = 0;
};

// The Bullet world without continuous collision detection (the engine offers no switch
// for it) and with cheap steps for bodies that do not turn: a body whose angular
// velocity is zero only moves along its velocity.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
};

}  // namespace gw
