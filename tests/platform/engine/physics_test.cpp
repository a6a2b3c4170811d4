/*
 * Exercises the physics side of World by building small scenes, stepping whole frames and reading
 * back transforms, ray and overlap results, and a text journal. Recorder components append entries
 * such as "Ball.Collision:Ground" to the fixture's journal, so a test counts exact strings to
 * learn who heard of which contact and how often. An entry is written only for an object that
 * carries a Recorder, which is why tests add one just to the sides they check. Transform changes
 * made between frames take effect on contacts in the next Run, so a leave and a return need frames
 * between them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_test_util.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gw {
namespace {

using test::Recorder;

// Each test gets a fresh world and an empty journal, since the framework builds a new fixture
// object for every TEST_F.
class PhysicsTest : public ::testing::Test {
 protected:
  // Declared before world on purpose of lifetime: members are destroyed in reverse order, so the
  // world and its Recorders go first, while the journal they point to still exists.
  std::vector<std::string> journal;
  World world;

  // Counts contact entries from all recorders by substring, whatever the names on either side.
  // Tests use it to show that nothing touched at all, where Count would need each pair spelled
  // out.
  int ContactCount() const {
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const std::string& e) {
      return e.find(".Collision:") != std::string::npos || e.find(".Trigger:") != std::string::npos;
    }));
  }
  // The whole entry must match, so "Ball.Collision:Ground" and "Ground.Collision:Ball" are counted
  // separately and each side of a contact can be checked alone.
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

  // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0. A ball of radius 0.5
  // therefore comes to rest with its centre at y = 0.5, the height several tests expect.
  GameObjectRef Ground() {
    GameObjectRef g = world.CreateGameObject("Ground");
    g->AddComponent<BoxCollider>(Vector3(100, 1, 100));
    g->transform().SetPosition(Vector3(0, -0.5f, 0));
    g->AddComponent<Recorder>(&journal, "Ground");
    return g;
  }
  // Makes a dynamic sphere of radius 0.5 with a Recorder under the same name. Pass gravity = false
  // to keep it where it is put, so that only the test's own moves cause contacts.
  GameObjectRef Ball(const std::string& name, const Vector3& at, bool gravity = true) {
    GameObjectRef b = world.CreateGameObject(name);
    b->transform().SetPosition(at);
    b->AddComponent<SphereCollider>(0.5f);
    b->AddComponent<Rigidbody>()->SetUseGravity(gravity);
    b->AddComponent<Recorder>(&journal, name);
    return b;
  }
  void Run(int frames, float dt = test::kDt) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
};

// The fall from y = 2 to 0.5 takes only part of the 120 frames. The ball spends the rest lying on
// the ground, so a count of 1 shows that a lasting contact is not reported again.
TEST_F(PhysicsTest, DynamicBodyFallsAndCollisionEnterFiresOnceOnBothSides) {
  Ground();
  GameObjectRef ball = Ball("Ball", Vector3(0, 2, 0));
  Run(120);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // resting on the ground
  EXPECT_EQ(Count("Ball.Collision:Ground"), 1);
  EXPECT_EQ(Count("Ground.Collision:Ball"), 1);
}

// The trigger box spans -1 to 1 on x. A player at x = -5 is clear of it and at 0 is inside for ten
// frames, yet gives one entry. The two frames run back at -5 let physics see the separation,
// without which the move to 0.5 would be the same visit continued.
TEST_F(PhysicsTest, TriggerFiresOnEntryOnceAndAgainAfterLeaving) {
  GameObjectRef exit = world.CreateGameObject("Exit");
  exit->AddComponent<BoxCollider>(Vector3(2, 2, 2))->SetIsTrigger(true);
  exit->AddComponent<Recorder>(&journal, "Exit");
  GameObjectRef player = Ball("Player", Vector3(-5, 0, 0), false);
  Run(3);
  EXPECT_EQ(Count("Exit.Trigger:Player"), 0);
  player->transform().SetPosition(Vector3(0, 0, 0));
  Run(10);
  EXPECT_EQ(Count("Exit.Trigger:Player"), 1);
  EXPECT_EQ(Count("Player.Trigger:Exit"), 1);
  EXPECT_EQ(Count("Player.Collision:Exit"), 0);
  player->transform().SetPosition(Vector3(-5, 0, 0));
  Run(2);
  player->transform().SetPosition(Vector3(0.5f, 0, 0));
  Run(2);
  EXPECT_EQ(Count("Exit.Trigger:Player"), 2);
}

// The wall's near face is at z = 4.5, so the bullet of radius 0.2 overlaps it once its centre
// passes 4.3. At 0.25 a frame it then crosses the wall and leaves on the far side well within 60
// frames, and the whole crossing counts as one entry.
TEST_F(PhysicsTest, KinematicTriggerMovedByTransformHitsStaticWall) {
  // A bullet: kinematic trigger moved by game code each frame toward a wall.
  GameObjectRef wall = world.CreateGameObject("Wall");
  wall->AddComponent<BoxCollider>(Vector3(1, 4, 4));
  wall->transform().SetPosition(Vector3(0, 0, 5));
  GameObjectRef bullet = world.CreateGameObject("Bullet");
  bullet->AddComponent<SphereCollider>(0.2f)->SetIsTrigger(true);
  bullet->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* r = bullet->AddComponent<Recorder>(&journal, "Bullet");
  r->onUpdate = [](Recorder& self) { self.transform().Translate(Vector3(0, 0, 0.25f)); };
  Run(60);
  EXPECT_EQ(Count("Bullet.Trigger:Wall"), 1);
}

// All three solid boxes overlap at the origin, but two are static and the mover is kinematic, so
// no pair has a dynamic side. The bullet test above differs in that its kinematic collider is a
// trigger, which does meet static ones.
TEST_F(PhysicsTest, NoCollisionEventWithoutADynamicBody) {
  GameObjectRef wall = world.CreateGameObject("Wall");
  wall->AddComponent<BoxCollider>(Vector3(2, 2, 2));
  wall->AddComponent<Recorder>(&journal, "Wall");
  GameObjectRef mover = world.CreateGameObject("Mover");
  mover->AddComponent<BoxCollider>(Vector3(1, 1, 1));
  mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObjectRef rock = world.CreateGameObject("Rock");
  rock->AddComponent<BoxCollider>(Vector3(1, 1, 1));  // static, overlapping the wall
  Run(5);
  EXPECT_EQ(ContactCount(), 0);
}

// Along +z from the origin lie the capsule around the start, the trigger zone from 1 to 2, the
// front of Near at 3 - 0.5 = 2.5 and the front of Far at 5.5. Each query below changes one
// condition and checks which of them is then the first hit.
TEST_F(PhysicsTest, RayIgnoresTheColliderItStartsInsideAndRespectsMaskTriggersAndSwitches) {
  GameObjectRef self = world.CreateGameObject("Self");
  self->AddComponent<CapsuleCollider>(0.5f, 2.0f);
  GameObjectRef near = world.CreateGameObject("Near");
  near->AddComponent<BoxCollider>(Vector3(1));
  near->transform().SetPosition(Vector3(0, 0, 3));
  near->SetLayer(8);
  GameObjectRef far = world.CreateGameObject("Far");
  far->AddComponent<BoxCollider>(Vector3(1));
  far->transform().SetPosition(Vector3(0, 0, 6));
  GameObjectRef zone = world.CreateGameObject("Zone");
  zone->AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
  zone->transform().SetPosition(Vector3(0, 0, 1.5f));
  PhysicsWorld& physics = world.physics();

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, &hit));
  EXPECT_EQ(hit.gameObject, near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // The last argument asks for triggers too, so the zone, nearer than Near, now wins. Without it
  // the ray passes through.
  ASSERT_TRUE(physics.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, &hit, kAllLayers, true));
  EXPECT_EQ(hit.gameObject, zone);

  // The mask has one bit per layer. Clearing bit 8 removes Near, which is on layer 8, and the ray
  // goes on to Far.
  ASSERT_TRUE(physics.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, &hit, ~(1u << 8)));
  EXPECT_EQ(hit.gameObject, far);
  EXPECT_FALSE(physics.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 2.0f, &hit));  // too short

  near->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(physics.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, &hit));
  EXPECT_EQ(hit.gameObject, far);
  near->GetComponent<BoxCollider>()->SetEnabled(true);
  // Objects moved by game code are seen by the next query, without a physics step.
  near->transform().SetPosition(Vector3(0, 0, 9));
  ASSERT_TRUE(physics.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, &hit));
  EXPECT_EQ(hit.gameObject, far);
  // From outside the capsule the same ray does hit it.
  ASSERT_TRUE(physics.Raycast(Vector3(0, 0, -3), Vector3(0, 0, 1), 100.0f, &hit));
  EXPECT_EQ(hit.gameObject, self);
  EXPECT_FALSE(physics.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 0), 100.0f, &hit));  // no direction
  // Starting at z = -3, outside the capsule, the ray meets Self, Far at 6 and Near, by now at 9.
  // The zone is left out as a trigger, which makes three, and the results are expected nearest
  // first.
  const auto all = physics.RaycastAll(Vector3(0, 0, -3), Vector3(0, 0, 1), 100.0f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject, self);
  EXPECT_EQ(all[2].gameObject, near);
}

// The zombie never moves, so the second and third entries can only come from its collider or its
// object being switched. The frames run while it is off let the old contact end.
TEST_F(PhysicsTest, SwitchingAColliderOffLeavesContactsAndOnAgainIsANewEntry) {
  GameObjectRef zone = world.CreateGameObject("Zone");
  auto* trigger = zone->AddComponent<SphereCollider>(2.0f);
  trigger->SetIsTrigger(true);
  zone->AddComponent<Recorder>(&journal, "Zone");
  GameObjectRef z = Ball("Zombie", Vector3(0.5f, 0, 0), false);
  Run(5);
  EXPECT_EQ(Count("Zone.Trigger:Zombie"), 1);
  z->GetComponent<SphereCollider>()->SetEnabled(false);
  Run(5);
  // The zone is a trigger and is still found, so OverlapSphere reports triggers by default, unlike
  // Raycast.
  EXPECT_TRUE(world.physics().OverlapSphere(Vector3(0.5f, 0, 0), 0.1f, ~(0u)).size() == 1);  // only the zone
  z->GetComponent<SphereCollider>()->SetEnabled(true);
  Run(5);
  EXPECT_EQ(Count("Zone.Trigger:Zombie"), 2);
  // Deactivating the object does the same.
  z->SetActive(false);
  Run(2);
  z->SetActive(true);
  Run(2);
  EXPECT_EQ(Count("Zone.Trigger:Zombie"), 3);
}

TEST_F(PhysicsTest, TimeScaleZeroStopsPhysicsButNotUpdate) {
  Ground();
  GameObjectRef ball = Ball("Ball", Vector3(0, 5, 0));
  Run(10);
  const float y = ball->transform().position().y;
  world.time().SetTimeScale(0.0f);
  // Dropping the earlier entries makes the Update count below cover just the 30 paused frames.
  journal.clear();
  Run(30);
  // Exact equality is intended: with no physics step run, the height must not change even by a
  // rounding error.
  EXPECT_EQ(ball->transform().position().y, y);
  EXPECT_EQ(world.physics().stepsLastFrame(), 0);
  EXPECT_EQ(Count("Ball.Update"), 30);
  world.time().SetTimeScale(1.0f);
  Run(1);
  EXPECT_LT(ball->transform().position().y, y);
}

// The fixed step is 1/60 s, so a frame of 1/30 s needs two steps, and a frame of a whole second is
// held to kMaxStepsPerFrame. The cases share one world, so time left over from one is carried into
// the next.
TEST_F(PhysicsTest, FixedStepCountFollowsAccumulatedTime) {
  Ball("Ball", Vector3(0, 5, 0));
  struct Case {
    float dt;
    int steps;
  };
  const Case cases[] = {{1.0f / 60.0f, 1}, {1.0f / 30.0f, 2}, {1.0f, PhysicsWorld::kMaxStepsPerFrame}};
  for (const auto& c : cases) {
    world.Step(c.dt);
    EXPECT_EQ(world.physics().stepsLastFrame(), c.steps) << c.dt;
  }
  // Two half-step frames add up to one step. Only the sum is checked, because a rounding remainder
  // from the cases above may decide which of the two frames runs it. Time beyond the cap must not
  // be carried over, or more than one step would run here.
  world.Step(1.0f / 120.0f);
  const int first = world.physics().stepsLastFrame();
  world.Step(1.0f / 120.0f);
  EXPECT_EQ(first + world.physics().stepsLastFrame(), 1);
}

// Both balls hold y = 3 for different reasons: Floating has gravity off, while Frozen keeps
// gravity on and has its vertical position locked. Turning gravity on for Floating then shows that
// the switch works on a body already in the world.
TEST_F(PhysicsTest, GravitySwitchAndFrozenVerticalPosition) {
  Ground();
  GameObjectRef floating = Ball("Floating", Vector3(0, 3, 0), false);
  GameObjectRef frozen = Ball("Frozen", Vector3(3, 3, 0));
  frozen->GetComponent<Rigidbody>()->FreezePositionY(true);
  Run(60);
  EXPECT_NEAR(floating->transform().position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(frozen->transform().position().y, 3.0f, 1e-4f);
  floating->GetComponent<Rigidbody>()->SetUseGravity(true);
  Run(60);
  EXPECT_LT(floating->transform().position().y, 1.0f);
}

TEST_F(PhysicsTest, UprightCharacterStaysUprightWhenPushedOffCentre) {
  Ground();
  GameObjectRef c = world.CreateGameObject("Char");
  c->transform().SetPosition(Vector3(0, 1, 0));
  c->AddComponent<CapsuleCollider>(0.4f, 2.0f);
  auto* rb = c->AddComponent<Rigidbody>();
  // Scales rotation per axis: turning about y stays possible, tipping about x and z does not. The
  // ball strikes at y = 1.8, well above the capsule's centre at 1, so without this factor the push
  // would tilt the character.
  rb->SetAngularFactor(Vector3(0, 1, 0));
  GameObjectRef ball = Ball("Ball", Vector3(-3, 1.8f, 0), false);
  ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(10, 0, 0));
  Run(60);
  const Vector3 up = c->transform().up();
  EXPECT_NEAR(up.y, 1.0f, 1e-3f);
  EXPECT_EQ(Count("Char.Collision:Ball"), 0);  // Char has no behaviour; Ball does:
  EXPECT_EQ(Count("Ball.Collision:Char"), 1);
}

// A transform written by game code has to win over the pose the simulation holds for a dynamic
// body. The ray straight down at x = 10 confirms that the collider moved along with the transform.
TEST_F(PhysicsTest, GameCodeMovesDynamicBodiesByTheirTransform) {
  Ground();
  GameObjectRef z = Ball("Zombie", Vector3(0, 0.5f, 0));
  Run(30);
  z->transform().SetPosition(Vector3(10, 0.5f, 0));
  Run(1);
  EXPECT_NEAR(z->transform().position().x, 10.0f, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(world.physics().Raycast(Vector3(10, 5, 0), Vector3(0, -1, 0), 10.0f, &hit));
  EXPECT_EQ(hit.gameObject, z);
}

TEST_F(PhysicsTest, ForcesAndImpulses) {
  GameObjectRef g = Ball("Grenade", Vector3(0, 0, 0), false);
  auto* rb = g->GetComponent<Rigidbody>();
  rb->SetMass(2.0f);
  rb->AddForce(Vector3(0, 0, 120), ForceMode::Force);  // over one step of 1/60 s: dv = 120/60/2 = 1
  Run(1);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
  // Ending at 1 + 2 = 3 also shows that the earlier Force acted for one step only. Had it
  // persisted, this step would have added another 1.
  rb->AddForce(Vector3(0, 0, 4), ForceMode::Impulse);  // dv = 2
  Run(1);
  EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-3f);
  // Turning kinematic also drops the velocity of 3 gained so far, so the check below expects
  // exactly zero.
  rb->SetIsKinematic(true);
  rb->AddForce(Vector3(0, 0, 100), ForceMode::Impulse);  // kinematic bodies ignore forces
  Run(1);
  EXPECT_EQ(rb->velocity(), Vector3(0.0f));
}

// The query sphere covers x from 0 to 2. Both colliders of A reach into it, yet A is listed once.
// B starts at 1.5 and is found until the mask clears its layer 3, and C at 10 is out of reach.
TEST_F(PhysicsTest, OverlapSphereReturnsEachObjectOnceWithMask) {
  GameObjectRef a = world.CreateGameObject("A");
  a->AddComponent<BoxCollider>(Vector3(1));
  a->AddComponent<SphereCollider>(0.7f);
  GameObjectRef b = world.CreateGameObject("B");
  b->AddComponent<SphereCollider>(0.5f);
  b->transform().SetPosition(Vector3(2, 0, 0));
  b->SetLayer(3);
  GameObjectRef c = world.CreateGameObject("C");
  c->AddComponent<SphereCollider>(0.5f);
  c->transform().SetPosition(Vector3(10, 0, 0));
  auto found = world.physics().OverlapSphere(Vector3(1, 0, 0), 1.0f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], b);
  found = world.physics().OverlapSphere(Vector3(1, 0, 0), 1.0f, ~(1u << 3));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], a);
}

// The bullet is created inside the zone in the first frame's Update and gets its own first Update
// in the second frame. The expected list fixes the order: Awake, Start, the contact, then Update,
// so a behaviour never hears of a contact before its Start.
TEST_F(PhysicsTest, ContactOfABehaviourNotStartedYetArrivesAfterItsStart) {
  GameObjectRef zone = world.CreateGameObject("Zone");
  zone->AddComponent<SphereCollider>(2.0f)->SetIsTrigger(true);
  zone->AddComponent<Recorder>(&journal, "Zone");
  GameObjectRef spawner = world.CreateGameObject("Spawner");
  auto* s = spawner->AddComponent<Recorder>(&journal, "Spawner");
  bool done = false;
  s->onUpdate = [&](Recorder&) {
    if (done) return;
    done = true;
    Ball("Bullet", Vector3(0, 0, 0), false);  // made inside the zone during Update
  };
  Run(2);
  std::vector<std::string> bullet;
  for (const auto& e : journal) {
    // rfind with position 0 is a prefix test. It keeps the bullet's own entries and leaves out
    // "Zone.Trigger:Bullet".
    if (e.rfind("Bullet.", 0) == 0) bullet.push_back(e);
  }
  EXPECT_EQ(bullet, (std::vector<std::string>{"Bullet.Awake", "Bullet.Start", "Bullet.Trigger:Zone", "Bullet.Update"}));
  EXPECT_EQ(Count("Zone.Trigger:Bullet"), 1);
}

// The pair is set as (4, 5) and read as (5, 4), so the order of the layers does not matter.
// Changing the layer of an object already inside the zone must make physics look at the pair
// again.
TEST_F(PhysicsTest, IgnoredLayerPairsNeverTouch) {
  world.physics().IgnoreLayerCollision(4, 5);
  EXPECT_TRUE(world.physics().GetIgnoreLayerCollision(5, 4));
  GameObjectRef zone = world.CreateGameObject("Zone");
  zone->SetLayer(4);
  zone->AddComponent<SphereCollider>(2.0f)->SetIsTrigger(true);
  zone->AddComponent<Recorder>(&journal, "Zone");
  GameObjectRef z = Ball("Z", Vector3(0, 0, 0), false);
  z->SetLayer(5);
  Run(3);
  EXPECT_EQ(Count("Zone.Trigger:Z"), 0);
  // Moving the object to a layer that meets the zone counts as an entry.
  z->SetLayer(6);
  Run(2);
  EXPECT_EQ(Count("Zone.Trigger:Z"), 1);
}

// The child sphere of radius 1 fully encloses its parent's ball, and both have recorders, so a
// contact between them would be counted from either side. After the move to x = 4 the child
// reaches x = 5, past the box face at 4.5.
TEST_F(PhysicsTest, ChildTriggerOfABodyDoesNotTouchItsOwnBody) {
  GameObjectRef z = Ball("Zombie", Vector3(0, 0, 0), false);
  GameObjectRef sense = world.CreateGameObject("Sense", &z->transform());
  sense->AddComponent<SphereCollider>(1.0f)->SetIsTrigger(true);
  sense->AddComponent<Recorder>(&journal, "Sense");
  GameObjectRef other = world.CreateGameObject("Other");
  other->AddComponent<BoxCollider>(Vector3(1));
  other->transform().SetPosition(Vector3(5, 0, 0));
  Run(3);
  EXPECT_EQ(ContactCount(), 0);
  // The child trigger follows its parent: moved next to a static box it fires.
  z->transform().SetPosition(Vector3(4, 0, 0));
  Run(2);
  EXPECT_EQ(Count("Sense.Trigger:Other"), 1);
}

TEST_F(PhysicsTest, StaticMeshColliderStopsAFallingBody) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // Two triangles share the diagonal from corner 0 to corner 2, and both are wound so that their
  // normals point up, toward the falling ball. The ray below at x = z = 5 lands exactly on that
  // shared edge, well away from the ball.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  GameObjectRef floor = world.CreateGameObject("Floor");
  floor->AddComponent<MeshCollider>(mesh);
  GameObjectRef ball = Ball("Ball", Vector3(0, 3, 0));
  Run(120);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.06f);
  EXPECT_EQ(Count("Ball.Collision:Floor"), 1);
  RaycastHit hit;
  ASSERT_TRUE(world.physics().Raycast(Vector3(5, 5, 5), Vector3(0, -1, 0), 10.0f, &hit));
  EXPECT_EQ(hit.gameObject, floor);
}

// A bullet destroys itself on contact; the zombie it hit still hears of it, and a scene
// change asked for in a callback waits for the end of the frame.
class SelfDestroyingBullet : public Recorder {
 public:
  using Recorder::Recorder;
  // The base handler runs first so that the hit is in the journal before the object asks to be
  // destroyed.
  void OnTriggerEnter(GameObject& other) override {
    Recorder::OnTriggerEnter(other);
    world().Destroy(gameObject());
    world().Destroy(gameObject());  // twice is harmless
  }
};

// The first frame runs with the bullet far off at z = -5, so the move to the origin is a true
// entry. GameObjectRef does not keep its object alive: after the frame it compares equal to
// nullptr. The last three frames check that the zombie is not told again.
TEST_F(PhysicsTest, ObjectDestroyedInItsCallbackStillLetsThePartnerHearIt) {
  GameObjectRef z = Ball("Zombie", Vector3(0, 0, 0), false);
  GameObjectRef bullet = world.CreateGameObject("Bullet");
  bullet->transform().SetPosition(Vector3(0, 0, -5));
  bullet->AddComponent<SphereCollider>(0.2f)->SetIsTrigger(true);
  bullet->AddComponent<Rigidbody>()->SetIsKinematic(true);
  bullet->AddComponent<SelfDestroyingBullet>(&journal, "Bullet");
  Run(1);
  bullet->transform().SetPosition(Vector3(0, 0, 0));
  Run(1);
  EXPECT_TRUE(bullet == nullptr);
  EXPECT_EQ(Count("Bullet.Trigger:Zombie"), 1);
  EXPECT_EQ(Count("Zombie.Trigger:Bullet"), 1);
  Run(3);
  EXPECT_EQ(Count("Zombie.Trigger:Bullet"), 1);
}

// At radius 0.1 the sphere touches nothing. At 7 it takes in the balls at distances 3 and 6, while
// the one at 9 begins at 8.5 and stays outside. Growing the radius in place must therefore produce
// entries just as movement does.
TEST_F(PhysicsTest, AGrowingBlastSphereMeetsEveryZombieInsideOnce) {
  GameObjectRef grenade = world.CreateGameObject("Grenade");
  auto* sphere = grenade->AddComponent<SphereCollider>(0.1f);
  grenade->AddComponent<Rigidbody>()->SetIsKinematic(true);
  grenade->AddComponent<Recorder>(&journal, "Grenade");
  Ball("Near", Vector3(3, 0, 0), false);
  Ball("Far", Vector3(0, 0, 6), false);
  Ball("Outside", Vector3(0, 0, 9), false);
  Run(2);
  EXPECT_EQ(ContactCount(), 0);
  sphere->SetRadius(7.0f);  // the explosion
  Run(3);
  EXPECT_EQ(Count("Grenade.Collision:Near"), 1);
  EXPECT_EQ(Count("Grenade.Collision:Far"), 1);
  EXPECT_EQ(Count("Near.Collision:Grenade"), 1);
  EXPECT_EQ(Count("Grenade.Collision:Outside"), 0);
  // The negative radius is clamped to 0, and the two frames that follow step the world with that
  // shrunken sphere.
  sphere->SetRadius(-2.0f);  // shrunk past nothing: a point, not a broken shape
  EXPECT_EQ(sphere->radius(), 0.0f);
  Run(2);
}

TEST_F(PhysicsTest, DestroyedBodiesLeaveThePhysicsWorld) {
  Ground();
  GameObjectRef ball = Ball("Ball", Vector3(0, 0.5f, 0));
  Run(5);
  // Taken as a difference so that the ground's collider does not matter: the ball has one
  // collider, and its removal must lower the count by one.
  const std::size_t before = world.physics().colliderCount();
  world.Destroy(ball);
  Run(1);
  EXPECT_EQ(world.physics().colliderCount(), before - 1);
  EXPECT_FALSE(world.physics().Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), 4.0f));
}

}  // namespace
}  // namespace gw
