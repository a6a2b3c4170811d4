/*
 * Pins down the rotation conventions and the transform hierarchy with hand-computed poses. The
 * Euler tests convert angles to a quaternion and back, or rotate unit axes, to fix the order of
 * the turns, their signs and the range that is read back. The TransformTest cases then use those
 * conventions through game objects in a new World for each test: parent and child poses,
 * reparenting, movement, lookup by name, active flags and change stamps. Many expected values rest
 * on one fact, that a yaw of 90 turns +z into +x and +x into -z.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/math/euler.h"

namespace gw {
namespace {

// Each component is checked on its own, so a failure names the axis that is off. The tolerance is
// per component, not a distance.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Angles in degrees, as x pitch, y yaw and z roll: what goes in, and the equivalent expected back
// in the range from 0 up to 360.
struct EulerCase {
  Vector3 set;
  Vector3 readBack;
};

TEST(EulerTest, ReadBackIsAlwaysInZeroTo360) {
  const EulerCase cases[] = {
      {{-0.8f, 0, 0}, {359.2f, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},             {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},    {{0, 0, 360}, {0, 0, 0}},
      {{45, 270, 0}, {45, 270, 0}},          {{89, 10, 5}, {89, 10, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set.x << "," << c.set.y << "," << c.set.z);
    const Vector3 back = QuaternionToEuler(EulerToQuaternion(c.set));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The upper bound is strict, so a full turn has to read as 0 and not as 360.
      EXPECT_LT(back[i], 360.0f);
      // Compare on the circle: 359.9999 and 0 are the same angle.
      float d = std::fabs(back[i] - c.readBack[i]);
      // Takes the shorter way round: 359.9999 against 0 differs by 359.9999 directly, but by
      // 0.0001 across the wrap.
      d = std::min(d, 360.0f - d);
      EXPECT_LT(d, 2e-3f) << "component " << i << " read " << back[i];
    }
  }
}

TEST(EulerTest, GimbalLockFoldsRollIntoYaw) {
  // At pitch 90 forward points straight down, so roll and yaw turn about the same line in opposite
  // senses. Yaw 30 with roll 10 is therefore the same orientation as yaw 20 with roll 0, and the
  // two inputs cannot be told apart afterwards.
  const Quaternion q = EulerToQuaternion(Vector3(90, 30, 10));
  const Vector3 e = QuaternionToEuler(q);
  // Same orientation whatever the split.
  ExpectVec(EulerToQuaternion(e) * Vector3(0, 0, 1), q * Vector3(0, 0, 1), 1e-3f);
  // Forward alone would not show a wrong turn about itself; a second axis fixes the whole
  // orientation.
  ExpectVec(EulerToQuaternion(e) * Vector3(1, 0, 0), q * Vector3(1, 0, 0), 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

struct FacingCase {
  Vector3 euler;
  Vector3 forward;
};

TEST(EulerTest, AxesConventions) {
  const FacingCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}},      {{0, 90, 0}, {1, 0, 0}},     {{0, 270, 0}, {-1, 0, 0}},
      {{0, 180, 0}, {0, 0, -1}},   {{90, 0, 0}, {0, -1, 0}},    // positive pitch: nose down
      {{-90, 0, 0}, {0, 1, 0}},    {{0, 0, 90}, {0, 0, 1}},     // roll keeps forward
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec(EulerToQuaternion(c.euler) * Vector3(0, 0, 1), c.forward);
  }
  // Roll applies first, then pitch, then yaw: with roll 90 the right axis points up,
  // and the following yaw 90 leaves it up while forward turns to +x.
  const Quaternion q = EulerToQuaternion(Vector3(0, 90, 90));
  ExpectVec(q * Vector3(1, 0, 0), Vector3(0, 1, 0));
  ExpectVec(q * Vector3(0, 0, 1), Vector3(1, 0, 0));
  // Pitch 30 then yaw 90: the nose points toward +x and down.
  ExpectVec(EulerToQuaternion(Vector3(30, 90, 0)) * Vector3(0, 0, 1), Vector3(std::cos(0.5236f), -0.5f, 0));
}

class TransformTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(TransformTest, ChildWorldPoseFollowsParent) {
  GameObjectRef parent = world.CreateGameObject("p");
  GameObjectRef child = world.CreateGameObject("c", &parent->transform());
  Transform& pt = parent->transform();
  Transform& ct = child->transform();
  pt.SetPosition(Vector3(10, 0, 0));
  pt.SetEulerAngles(Vector3(0, 90, 0));
  pt.SetLocalScale(Vector3(2, 2, 2));
  ct.SetLocalPosition(Vector3(0, 0, 1));
  // The local point (0,0,1) is scaled to (0,0,2), turned by yaw 90 to (2,0,0), then moved by the
  // parent's (10,0,0).
  ExpectVec(ct.position(), Vector3(12, 0, 0));
  ExpectVec(ct.forward(), Vector3(1, 0, 0));
  ExpectVec(ct.lossyScale(), Vector3(2, 2, 2));
  // Setting the child's world position writes the right local one.
  ct.SetPosition(Vector3(10, 0, -4));
  // The same steps undone: the offset from the parent is (0,0,-4), turning back gives (4,0,0), and
  // dividing by the scale of 2 gives (2,0,0).
  ExpectVec(ct.localPosition(), Vector3(2, 0, 0));
  ExpectVec(pt.InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
  // Directions ignore position and scale: the result keeps length 1 although the parent is scaled
  // by 2.
  ExpectVec(pt.TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));
  ExpectVec(pt.InverseTransformDirection(Vector3(1, 0, 0)), Vector3(0, 0, 1));
  // The fourth component of 1 makes the matrix apply its translation, so this must agree with the
  // child's position found above.
  ExpectVec(Vector3(pt.localToWorldMatrix() * Vector4(0, 0, 1, 1)), Vector3(12, 0, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseAndRefusesCycles) {
  GameObjectRef a = world.CreateGameObject("a");
  GameObjectRef b = world.CreateGameObject("b");
  a->transform().SetPosition(Vector3(5, 0, 0));
  a->transform().SetEulerAngles(Vector3(0, 90, 0));
  b->transform().SetPosition(Vector3(5, 0, 3));
  ASSERT_TRUE(b->transform().SetParent(&a->transform()));
  ExpectVec(b->transform().position(), Vector3(5, 0, 3));
  // The world offset (0,0,3), seen from a parent with yaw 90, lies along its -x axis.
  ExpectVec(b->transform().localPosition(), Vector3(-3, 0, 0));
  // b already hangs under a, so this would close a loop. A refused call returns false and must
  // leave a without a parent.
  EXPECT_FALSE(a->transform().SetParent(&b->transform()));
  EXPECT_FALSE(a->transform().SetParent(&a->transform()));
  EXPECT_EQ(a->transform().parent(), nullptr);
  ASSERT_TRUE(b->transform().SetParent(nullptr));
  ExpectVec(b->transform().position(), Vector3(5, 0, 3));
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
  GameObjectRef o = world.CreateGameObject("z");
  Transform& t = o->transform();
  t.SetEulerAngles(Vector3(0, 90, 0));
  t.Translate(Vector3(0, 0, 2));  // along its own forward (+x)
  ExpectVec(t.position(), Vector3(2, 0, 0));
  // World space ignores the yaw of 90, so the step goes along world +z; in its own space it would
  // have gone along +x.
  t.Translate(Vector3(0, 0, 1), Space::World);
  ExpectVec(t.position(), Vector3(2, 0, 1));
  t.Rotate(Vector3(0, 1, 0), -90.0f);  // own vertical axis
  EXPECT_NEAR(t.eulerAngles().y, 0.0f, 1e-3f);
  // From (2,0,1) this point lies straight along -z, hence yaw 180; the next one lies along -x,
  // hence 270.
  t.LookAt(Vector3(2, 0, -5));
  EXPECT_NEAR(t.eulerAngles().y, 180.0f, 1e-3f);
  t.LookAt(Vector3(-8, 0, 1));
  EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-3f);
  // Looking at its own position changes nothing.
  t.LookAt(t.position());
  EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-3f);
  // Lean back from upright by a small pitch as a lunge does: reads as ~360.
  t.SetEulerAngles(Vector3(0, 270, 0));
  Vector3 e = t.eulerAngles();
  // The pitch was read back as about 0, so this writes about -0.8, which must read as 359.2.
  t.SetEulerAngles(Vector3(e.x - 0.8f, e.y, e.z));
  EXPECT_NEAR(t.eulerAngles().x, 359.2f, 1e-3f);
  ExpectVec(t.forward(), EulerToQuaternion(Vector3(-0.8f, 270, 0)) * Vector3(0, 0, 1));
}

TEST_F(TransformTest, FindByNameAndPath) {
  GameObjectRef root = world.CreateGameObject("Player");
  GameObjectRef body = world.CreateGameObject("Body", &root->transform());
  GameObjectRef head = world.CreateGameObject("Head", &body->transform());
  head->SetActive(false);  // lookups still see inactive children
  EXPECT_EQ(root->transform().Find("Body"), &body->transform());
  EXPECT_EQ(root->transform().Find("Body/Head"), &head->transform());
  // Find starts at the direct children and follows the slashes, so a grandchild's bare name is not
  // found; FindDescendant searches deeper.
  EXPECT_EQ(root->transform().Find("Head"), nullptr);
  EXPECT_EQ(root->transform().Find("Body/Nope"), nullptr);
  EXPECT_EQ(root->transform().FindDescendant("Head"), &head->transform());
  EXPECT_FALSE(head->activeInHierarchy());
  body->SetActive(false);
  head->SetActive(true);
  // The child's own flag is on again, but an inactive parent still hides it. Both flags must be on
  // for the last check to hold.
  EXPECT_FALSE(head->activeInHierarchy());
  body->SetActive(true);
  EXPECT_TRUE(head->activeInHierarchy());
}

TEST_F(TransformTest, ChangeStampMovesWithAncestorChanges) {
  GameObjectRef p = world.CreateGameObject("p");
  GameObjectRef c = world.CreateGameObject("c", &p->transform());
  const auto before = c->transform().changeStamp();
  // Only the parent is touched. The child's stamp must differ all the same, so that a holder of
  // the old stamp can tell that the world pose changed; the test asks for a difference, not for an
  // order.
  p->transform().SetPosition(Vector3(1, 0, 0));
  EXPECT_NE(c->transform().changeStamp(), before);
}

}  // namespace
}  // namespace gw
