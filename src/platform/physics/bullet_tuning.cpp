#include "platform/physics/bullet_tuning.h"

namespace gw {

namespace {

constexpr int kGyroscopicFlags =
    BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

// Set on a body for the length of one solveGroup call: it has a contact point to solve.
constexpr int kHasContact = -2;

bool IsZero(const btVector3& v) { return v.x() == btScalar(0) && v.y() == btScalar(0) && v.z() == btScalar(0); }

}  // namespace

btScalar ContactOnlySolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                       int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                       btDispatcher* dispatcher) {
  if (numConstraints > 0) {
    // Joints tie bodies together beyond their contacts; the stock path handles them.
    m_solvedBodies += numBodies;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
  }
  m_bodies.clear();
  m_manifolds.clear();
  for (int i = 0; i < numManifolds; ++i) {
    btPersistentManifold* m = manifolds[i];
    if (m->getNumContacts() == 0) continue;  // nothing in it for the solver
    m_manifolds.push_back(m);
    const_cast<btCollisionObject*>(m->getBody0())->setCompanionId(kHasContact);
    const_cast<btCollisionObject*>(m->getBody1())->setCompanionId(kHasContact);
  }
  for (int i = 0; i < numBodies; ++i) {
    btCollisionObject* o = bodies[i];
    btRigidBody* rb = btRigidBody::upcast(o);
    if (o->getCompanionId() == kHasContact || rb == nullptr || (rb->getFlags() & kGyroscopicFlags) != 0) {
      o->setCompanionId(-1);
      m_bodies.push_back(o);
      continue;
    }
    if (rb->getInvMass() != btScalar(0)) {
      // What the solver does for a body without constraints: the forces of the step
      // become velocity (in the same order of operations, so the result is the same).
      const btScalar dt = info.m_timeStep;
      const btVector3 linear = rb->getTotalForce() * rb->getInvMass() * dt;
      const btVector3 angular = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * dt;
      rb->setLinearVelocity(rb->getLinearVelocity() + linear);
      rb->setAngularVelocity(rb->getAngularVelocity() + angular);
      ++m_integratedBodies;
    }
    o->setCompanionId(-1);
  }
  // Static and kinematic partners are not in the island's list; clear their mark too.
  for (btPersistentManifold* m : m_manifolds) {
    const_cast<btCollisionObject*>(m->getBody0())->setCompanionId(-1);
    const_cast<btCollisionObject*>(m->getBody1())->setCompanionId(-1);
  }
  m_solvedBodies += static_cast<long long>(m_bodies.size());
  if (m_bodies.empty() && m_manifolds.empty()) return btScalar(0);
  return btSequentialImpulseConstraintSolver::solveGroup(m_bodies.data(), static_cast<int>(m_bodies.size()),
                                                         m_manifolds.data(), static_cast<int>(m_manifolds.size()),
                                                         constraints, 0, info, debugDrawer, dispatcher);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  // The stock step also predicts every body's pose here, which only continuous
  // collision detection reads. Damping a body at rest leaves it at rest.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (!IsZero(body->getLinearVelocity()) || !IsZero(body->getAngularVelocity())) body->applyDamping(timeStep);
  }
}

void DynamicsWorld::createPredictiveContacts(btScalar) {
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(btScalar(1));
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    const btVector3& w = body->getAngularVelocity();
    if (!IsZero(w)) {
      btTransform predicted;
      body->predictIntegratedTransform(timeStep, predicted);
      body->proceedToTransform(predicted);
      continue;
    }
    // Not turning: the basis and with it the world inertia stay as they are.
    const btVector3& v = body->getLinearVelocity();
    btTransform moved = body->getWorldTransform();
    moved.setOrigin(moved.getOrigin() + v * timeStep);
    body->setWorldTransform(moved);
    body->setInterpolationWorldTransform(moved);
    body->setInterpolationLinearVelocity(v);
    body->setInterpolationAngularVelocity(w);
  }
}

}  // namespace gw
