// The tuned Bullet world and solver must move bodies as Bullet's stock ones do: each
// case is built twice, stepped in both worlds, and the bodies compared.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_tuning.h"

namespace gw {
namespace {

// Members are destroyed in reverse order, so the bodies go before the shapes they point to. The
// pointers in dynamic own nothing.
struct Bodies {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> dynamic;  // compared after the steps
};

// Holds one world with everything it depends on, so a scene can be built by the same code in a
// stock and a tuned copy.
class Sandbox {
 public:
  explicit Sandbox(bool tuned) {
    if (tuned) {
      m_solver = std::make_unique<ContactOnlySolver>();
      m_world = std::make_unique<DynamicsWorld>(&m_dispatcher, &m_broadphase, m_solver.get(), &m_config);
      // With a batch size of 1, Bullet's island code hands each island to the solver by itself
      // instead of gathering small ones into a larger group.
      m_world->getSolverInfo().m_minimumSolverBatchSize = 1;
      // Bullet's continuous collision acts only on bodies with a CCD motion threshold. Add sets
      // none, so this switch should not make the two worlds differ.
      m_world->getDispatchInfo().m_useContinuous = false;
    } else {
      m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
      m_world = std::make_unique<btDiscreteDynamicsWorld>(&m_dispatcher, &m_broadphase, m_solver.get(), &m_config);
    }
    m_world->setGravity(btVector3(0, -9.81f, 0));
  }
  // m_objects is declared last and so destroyed first. Without this loop the world would still
  // hold pointers to freed bodies when its own destructor runs.
  ~Sandbox() {
    for (auto& b : m_objects.bodies) m_world->removeRigidBody(b.get());
  }

  btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, btScalar mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // There is no motion state, so the body takes its pose from m_startWorldTransform, which has
    // to be set before the body is constructed. A mass of 0 makes it static, and its inertia stays
    // zero.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    btRigidBody* raw = body.get();
    // As the engine builds its bodies.
    raw->setFlags(raw->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Adding a body gives it the world's gravity. A scene that wants none must therefore call
    // setGravity on the returned body, after this point.
    m_world->addRigidBody(raw);
    m_objects.shapes.push_back(std::move(shape));
    m_objects.bodies.push_back(std::move(body));
    // Static bodies are left out, so the indices of dynamic() count moving bodies only, in the
    // order they were added.
    if (mass > 0) m_objects.dynamic.push_back(raw);
    return raw;
  }

  btDiscreteDynamicsWorld& world() { return *m_world; }
  const std::vector<btRigidBody*>& dynamic() const { return m_objects.dynamic; }

 private:
  // The order of these members matters: the dispatcher needs the config, and the world needs all
  // four before it. Destruction runs the other way, so the world goes before the parts it uses.
  btDefaultCollisionConfiguration m_config;
  btCollisionDispatcher m_dispatcher{&m_config};
  btDbvtBroadphase m_broadphase;
  std::unique_ptr<btConstraintSolver> m_solver;
  std::unique_ptr<btDiscreteDynamicsWorld> m_world;
  Bodies m_objects;
};

// The 1.0 is the length between the centres of the round ends, so the capsule is 1.0 + 2 * 0.4 =
// 1.8 tall and its lowest point is 0.9 below its origin.
std::unique_ptr<btCollisionShape> Capsule() { return std::make_unique<btCapsuleShape>(0.4f, 1.0f); }
std::unique_ptr<btCollisionShape> Box(const btVector3& half) { return std::make_unique<btBoxShape>(half); }

void ExpectNear(const btVector3& a, const btVector3& b, float tolerance, const char* what, const char* field) {
  EXPECT_NEAR(a.x(), b.x(), tolerance) << what << ": " << field;
  EXPECT_NEAR(a.y(), b.y(), tolerance) << what << ": " << field;
  EXPECT_NEAR(a.z(), b.z(), tolerance) << what << ": " << field;
}

TEST(BulletTuningTest, BodiesMoveAsWithTheStockWorldAndSolver) {
  struct Case {
    const char* what;
    // Builds the scene; `push` runs before every step (forces last one step in Bullet).
    std::function<void(Sandbox&)> build;
    std::function<void(Sandbox&)> push;
  };
  auto none = [](Sandbox&) {};
  const Case cases[] = {
      {"a body alone, falling with drag",
       [](Sandbox& s) { s.Add(Capsule(), 2.0f, {0, 5, 0})->setDamping(0.3f, 0.05f); }, none},
      {"a body alone, pushed and twisted every step",
       [](Sandbox& s) {
         btRigidBody* b = s.Add(Capsule(), 3.0f, {0, 0, 0});
         b->setGravity(btVector3(0, 0, 0));
         b->setAngularFactor(btVector3(0, 1, 0));
       },
       [](Sandbox& s) {
         s.dynamic()[0]->applyCentralForce(btVector3(6, 0, -3));
         // The angular factor lets only the y part through, so the 0.5 about x must have no effect
         // in either world.
         s.dynamic()[0]->applyTorque(btVector3(0.5f, 2.0f, 0));
       }},
      {"a body with its vertical position frozen under gravity",
       [](Sandbox& s) { s.Add(Capsule(), 1.0f, {0, 1, 0})->setLinearFactor(btVector3(1, 0, 1)); },
       [](Sandbox& s) { s.dynamic()[0]->applyCentralForce(btVector3(0, 0, 4)); }},
      {"a body landing on a static box beside one alone",
       [](Sandbox& s) {
         // The top of the box lies at y = 0. The first capsule starts with its lowest point at 0.1
         // and soon lands; the second, at x = 20, is far outside the box's half width of 5 and
         // keeps falling.
         s.Add(Box({5, 0.5f, 5}), 0.0f, {0, -0.5f, 0});
         s.Add(Capsule(), 1.0f, {0, 1.0f, 0});
         s.Add(Capsule(), 1.0f, {20, 3.0f, 0});
       },
       none},
      {"two bodies meeting head on",
       [](Sandbox& s) {
         for (float x : {-1.0f, 1.0f}) {
           btRigidBody* b = s.Add(Capsule(), 1.0f, {x, 0, 0});
           b->setGravity(btVector3(0, 0, 0));
           // The velocity points to the middle: +2 at x = -1 and -2 at x = 1. The surfaces start 2
           // - 0.8 = 1.2 apart and close at 4 per second, so they meet after about 0.3 s, or 18 of
           // the 90 steps.
           b->setLinearVelocity(btVector3(-x * 2.0f, 0, 0));
         }
       },
       none},
  };
  for (const Case& c : cases) {
    Sandbox stock(false);
    Sandbox tuned(true);
    c.build(stock);
    c.build(tuned);
    for (int i = 0; i < 90; ++i) {
      c.push(stock);
      c.push(tuned);
      // With 0 as the maximum number of substeps, Bullet takes exactly one step of the given
      // length and keeps no leftover time, so both worlds stay in lockstep.
      stock.world().stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
      tuned.world().stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }
    // Fatal on failure, because the loop below uses one index for both lists.
    ASSERT_EQ(stock.dynamic().size(), tuned.dynamic().size());
    for (std::size_t i = 0; i < stock.dynamic().size(); ++i) {
      const btRigidBody& a = *stock.dynamic()[i];
      const btRigidBody& b = *tuned.dynamic()[i];
      ExpectNear(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin(), 1e-3f, c.what, "position");
      ExpectNear(a.getLinearVelocity(), b.getLinearVelocity(), 1e-3f, c.what, "velocity");
      ExpectNear(a.getAngularVelocity(), b.getAngularVelocity(), 1e-3f, c.what, "angular velocity");
      const btQuaternion qa = a.getWorldTransform().getRotation();
      const btQuaternion qb = b.getWorldTransform().getRotation();
      // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
      // half the angle between them, so this limit allows a difference of about half a degree.
      EXPECT_GT(std::abs(qa.dot(qb)), 0.99999f) << c.what << ": rotation";
    }
  }
}

TEST(BulletTuningTest, OnlyBodiesWithContactPointsReachTheSolver) {
  Sandbox s(true);
  s.Add(Box({5, 0.5f, 5}), 0.0f, {0, -0.5f, 0});
  s.Add(Capsule(), 1.0f, {0, 0.9f, 0});   // resting on the box
  s.Add(Capsule(), 1.0f, {30, 5.0f, 0});  // falling alone
  // The cast holds because a tuned Sandbox creates its solver as a ContactOnlySolver.
  auto* solver = static_cast<ContactOnlySolver*>(s.world().getConstraintSolver());
  for (int i = 0; i < 10; ++i) s.world().stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
  // One island each: the resting body goes through the solver every step, the lone one
  // never.
  EXPECT_EQ(solver->solvedBodies(), 10);
  EXPECT_EQ(solver->integratedBodies(), 10);
  // Index 1 is the lone capsule, as the static box is not counted. Ten steps of gravity give about
  // -9.81 * 10 / 60 = -1.6, well past the limit, while a body left out of integration would still
  // be at 0.
  EXPECT_LT(s.dynamic()[1]->getLinearVelocity().y(), -1.0f);  // its gravity still counts
}

}  // namespace
}  // namespace gw
