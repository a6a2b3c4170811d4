/*
 * Tests capsule against box contact at two levels. The first tests call SegmentBoxClosest
 * directly, with a segment as start a and direction d and a box centred on the origin with half
 * extents h, and compare it with known answers and with brute-force sampling. The later ones put
 * capsules and static boxes into a stepped world and look at where the capsule ends up. A journal
 * filled by recorders shows how often each side was told of the collision.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine_test_util.h"
#include "platform/math/euler.h"
#include "platform/physics/capsule_box_algorithm.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gw {
namespace {

float SampledDistance2(const btVector3& a, const btVector3& d, const btVector3& h, float t) {
  const btVector3 p = a + d * t;
  // Clamping the point into the box gives the box point nearest to it, and a point inside stays
  // where it is and yields 0. For (0, 2, 0) and a unit box, q is (0, 1, 0) and the result 1.
  btVector3 q = p;
  q.setMax(-h);
  q.setMin(h);
  return (p - q).length2();
}

TEST(SegmentBoxClosestTest, KnownCases) {
  struct Case {
    const char* what;
    btVector3 a, d, h;
    float dist2;
  };
  const btVector3 unit(1, 1, 1);
  const Case cases[] = {
      {"above a face, pointing away", {0, 2, 0}, {0, 1, 0}, unit, 1.0f},
      {"parallel to a face, beside it", {2, -1, 0}, {0, 2, 0}, unit, 1.0f},
      {"along an edge, off the corner", {2, 2, -1}, {0, 0, 2}, unit, 2.0f},
      {"straight through", {-3, 0, 0}, {6, 0, 0}, unit, 0.0f},
      {"slanted, nearest along a stretch", {3, -1, 2}, {-4, 2, 0}, unit, 1.0f},
      {"a point (no length)", {0, 0, 3}, {0, 0, 0}, unit, 4.0f},
      {"flat box, ending inside", {0.5f, 3, 0}, {0, -3, 0}, {2, 0.1f, 2}, 0.0f},
  };
  for (const Case& c : cases) {
    // Starts outside the valid range, so a call that never writes t fails the checks below.
    btScalar t = -1;
    const btScalar got = SegmentBoxClosest(c.a, c.d, c.h, &t);
    EXPECT_NEAR(got, c.dist2, 1e-5f) << c.what;
    ASSERT_GE(t, 0.0f) << c.what;
    ASSERT_LE(t, 1.0f) << c.what;
    // Several t can be equally near, as in the slanted case, where every t from 0.5 to 1 gives 1.
    // So the test checks the distance that t leads to, not t itself.
    EXPECT_NEAR(SampledDistance2(c.a, c.d, c.h, t), got, 1e-5f) << c.what << ": t does not give that distance";
  }
}

TEST(SegmentBoxClosestTest, NeverWorseThanDenseSampling) {
  // The fixed seed repeats the same 300 cases on every run, so a reported case number can be found
  // again.
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
  std::uniform_real_distribution<float> extent(0.05f, 2.0f);
  for (int n = 0; n < 300; ++n) {
    const btVector3 a(coord(rng), coord(rng), coord(rng));
    const btVector3 d(coord(rng), coord(rng), coord(rng));
    const btVector3 h(extent(rng), extent(rng), extent(rng));
    btScalar t = 0;
    const btScalar got = SegmentBoxClosest(a, d, h, &t);
    float sampled = SampledDistance2(a, d, h, 0.0f);
    for (int k = 1; k <= 1000; ++k) sampled = std::min(sampled, SampledDistance2(a, d, h, k / 1000.0f));
    // Sampling can only overestimate the true minimum, so the result may lie below it but not
    // above. The next check rules out a result that is too small, because t must reproduce it.
    ASSERT_LE(got, sampled + 1e-4f) << "case " << n;
    ASSERT_NEAR(SampledDistance2(a, d, h, t), got, 1e-4f) << "case " << n;
  }
}

// Capsules meeting static boxes in the world, every orientation the pair dispatch sees.
struct Scene {
  // Declared before the world so that it is destroyed after it: the recorders still write
  // OnDestroy entries during the world's teardown.
  std::vector<std::string> journal;
  World world;

  GameObjectRef Box(const Vector3& at, const Vector3& size, float yaw) {
    GameObjectRef b = world.CreateGameObject("Box");
    // The box gets no Rigidbody, which leaves it static.
    b->AddComponent<BoxCollider>(size);
    b->transform().SetPosition(at);
    b->transform().SetEulerAngles(Vector3(0, yaw, 0));
    b->AddComponent<test::Recorder>(&journal, "Box");
    return b;
  }
  GameObjectRef Capsule(const Vector3& at, int direction, bool gravity) {
    GameObjectRef c = world.CreateGameObject("Capsule");
    c->transform().SetPosition(at);
    c->AddComponent<CapsuleCollider>(0.4f, 1.8f, direction);
    auto* rb = c->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    // Locks rotation, so the capsule cannot tip over and change the height it rests at.
    rb->SetAngularFactor(Vector3(0));
    c->AddComponent<test::Recorder>(&journal, "Capsule");
    return c;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(test::kDt);
  }
  long Count(const char* entry) const { return std::count(journal.begin(), journal.end(), entry); }
};

TEST(CapsuleOnBoxTest, FallingCapsuleComesToRestOnTop) {
  struct Case {
    const char* what;
    int direction;
    float yaw;
    float restY;        // capsule centre at rest: box top + its half extent across the fall
    bool capsuleFirst;  // which of the two the pair lists first
  };
  const Case cases[] = {
      {"upright on a square box", 1, 0.0f, 1.0f + 0.9f, false},
      {"upright on a turned box", 1, 30.0f, 1.0f + 0.9f, true},
      {"lying along x", 0, 45.0f, 1.0f + 0.4f, false},
      {"lying along z", 2, 10.0f, 1.0f + 0.4f, true},
  };
  for (const Case& c : cases) {
    Scene s;
    GameObjectRef cap;
    if (c.capsuleFirst) cap = s.Capsule(Vector3(0.3f, 4.0f, -0.2f), c.direction, true);
    s.Box(Vector3(0, 0, 0), Vector3(4, 2, 4), c.yaw);
    if (!c.capsuleFirst) cap = s.Capsule(Vector3(0.3f, 4.0f, -0.2f), c.direction, true);
    // Three seconds, to fall and settle. The box top is at 1; an upright capsule adds half its 1.8
    // height and rests at 1.9, a lying one adds its 0.4 radius and rests at 1.4.
    s.Run(180);
    EXPECT_NEAR(cap->transform().position().y, c.restY, 0.05f) << c.what;
    EXPECT_NEAR(cap->transform().position().x, 0.3f, 0.05f) << c.what << ": slid sideways";
    // Exactly one entry means that contact held after landing; a capsule that bounced or lost
    // contact would enter again.
    EXPECT_EQ(s.Count("Capsule.Collision:Box"), 1) << c.what;
    EXPECT_EQ(s.Count("Box.Collision:Capsule"), 1) << c.what;
  }
}

TEST(CapsuleOnBoxTest, CapsuleWhoseCoreIsInsideIsPushedOutThroughTheNearestFace) {
  // A box 2 units wide; the capsule's axis starts 0.3 inside its +x face.
  Scene s;
  s.Box(Vector3(0, 0, 0), Vector3(2, 2, 2), 0.0f);
  // The +x face is 0.3 away and the next nearest, +z, is 0.9, so the way out is along x. Gravity
  // is off, so the contact alone moves the capsule.
  GameObjectRef cap = s.Capsule(Vector3(0.7f, 0.0f, 0.1f), 1, false);
  s.Run(90);
  const Vector3 p = cap->transform().position();
  EXPECT_GT(p.x, 1.0f + 0.4f - 0.05f);
  EXPECT_NEAR(p.y, 0.0f, 0.05f);
  EXPECT_NEAR(p.z, 0.1f, 0.05f);
  EXPECT_EQ(s.Count("Capsule.Collision:Box"), 1);
}

TEST(CapsuleOnBoxTest, CapsuleWalkedIntoABoxWallStopsAtItsFace) {
  // As game code moves characters: by their transform, every frame, into the wall.
  Scene s;
  s.Box(Vector3(0, 1, 0), Vector3(2, 2, 2), 0.0f);
  GameObjectRef cap = s.Capsule(Vector3(-3, 1, 0), 1, false);
  // The loop asks for 120 * 0.05 = 6 units, enough to pass right through the box from -3 to 3. The
  // face is at -1 and the radius 0.4, so first touch comes at -1.4.
  for (int i = 0; i < 120; ++i) {
    cap->transform().Translate(Vector3(3.0f * test::kDt, 0, 0));
    s.world.Step(test::kDt);
  }
  // Pushed 3 units/s into the wall it settles a little into its rounded skin, its core
  // well outside the face.
  EXPECT_LT(cap->transform().position().x, -1.1f);
  EXPECT_GT(cap->transform().position().x, -1.6f);
}

}  // namespace
}  // namespace gw
