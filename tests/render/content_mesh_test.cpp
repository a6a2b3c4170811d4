#include "content/mesh/mesh_library.h"
#include "content/mesh/rig.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace gw::content {
namespace {

TEST(MeshLibrary, EveryKnownKeyBuildsAWellFormedModel) {
  MeshLibrary lib;
  for (const std::string& key : MeshLibrary::KnownKeys()) {
    SCOPED_TRACE(key);
    const Model* m = lib.Get(key);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->mesh.Empty());
    EXPECT_EQ(m->mesh.indices.size() % 3, 0u);
    EXPECT_GT(m->boundsRadius, 0.0f);
    EXPECT_GE(m->rig.Count(), 1);
    EXPECT_LE(m->rig.Count(), kMaxJoints);
    for (std::uint32_t i : m->mesh.indices) ASSERT_LT(i, m->mesh.vertices.size());
    for (const MeshVertex& v : m->mesh.vertices) {
      ASSERT_GE(v.joint, 0.0f);
      ASSERT_LT(static_cast<int>(v.joint + 0.5f), m->rig.Count());
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
  }
}

TEST(MeshLibrary, KeysResolveByFamilyAndRejectGarbage) {
  MeshLibrary lib;
  struct Case {
    const char* key;
    bool known;
  } cases[] = {{"Zombie/0", true},   {"Zombie/123", true}, {"Zombie/x", false}, {"Zombie/-1", false},
               {"Zombie/", false},   {"Car/9", true},      {"Building/17", true}, {"Character/3", true},
               {"Weapon/Laser", true},  // an unnamed weapon still shows a rifle shape
               {"Nothing", false},   {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(lib.Get(c.key) != nullptr, c.known);
  }
  // Built once, then the same model.
  EXPECT_EQ(lib.Get("Zombie/3"), lib.Get("Zombie/3"));
}

TEST(MeshLibrary, ZombieVariantsDiffer) {
  EXPECT_NE(MeshLibrary::ZombieShirtColour(0), MeshLibrary::ZombieShirtColour(1));
  EXPECT_EQ(MeshLibrary::ZombieShirtColour(3), MeshLibrary::ZombieShirtColour(11));
}

TEST(MeshLibrary, SpecialZombiesAreBiggerAndFlatModelsCastNoShadow) {
  MeshLibrary lib;
  EXPECT_GT(lib.Get("Zombie/Tank")->boundsRadius, lib.Get("Zombie/0")->boundsRadius * 1.2f);
  EXPECT_FALSE(lib.Get("Ground")->castsShadow);
  EXPECT_FALSE(lib.Get("Runway")->castsShadow);
  EXPECT_TRUE(lib.Get("Car/0")->castsShadow);
  EXPECT_GE(lib.Get("Character/0")->handJoint, 0);
}

// Faces must wind outward, or back-face culling eats the visible side. For a
// convex solid centred on the origin every face normal points away from it.
TEST(MeshBuilder, ConvexSolidsWindOutward) {
  for (const char* key : {"Box", "Sphere"}) {
    SCOPED_TRACE(key);
    MeshLibrary lib;
    const Model* m = lib.Get(key);
    ASSERT_NE(m, nullptr);
    for (size_t t = 0; t < m->mesh.indices.size(); t += 3) {
      const glm::vec3 a = m->mesh.vertices[m->mesh.indices[t]].position;
      const glm::vec3 b = m->mesh.vertices[m->mesh.indices[t + 1]].position;
      const glm::vec3 c = m->mesh.vertices[m->mesh.indices[t + 2]].position;
      const glm::vec3 n = glm::cross(b - a, c - a);
      ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
    }
  }
  RigMesh prism;
  MeshBuilder(prism).AddPrism({0, -0.5f, 0}, 0.5f, 1.0f, 7, glm::vec4(1));
  for (size_t t = 0; t < prism.indices.size(); t += 3) {
    const glm::vec3 a = prism.vertices[prism.indices[t]].position;
    const glm::vec3 b = prism.vertices[prism.indices[t + 1]].position;
    const glm::vec3 c = prism.vertices[prism.indices[t + 2]].position;
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f) << "prism triangle " << t / 3;
  }
}

// The stand-in keeps every joint where it was, around all of that joint's
// vertices and in the colour most of them have; unjointed meshes get none.
TEST(CoarseRigMesh, OneBoxPerJointAroundItsVertices) {
  MeshLibrary library;
  const Model* zombie = library.Get("Zombie/3");
  ASSERT_NE(zombie, nullptr);
  const RigMesh coarse = CoarseRigMesh(zombie->mesh, zombie->rig.Count());
  EXPECT_EQ(coarse.TriangleCount(), static_cast<size_t>(zombie->rig.Count()) * 12);
  EXPECT_LT(coarse.TriangleCount(), zombie->mesh.TriangleCount());
  for (int j = 0; j < zombie->rig.Count(); ++j) {
    glm::vec3 lo(1e9f), hi(-1e9f), clo(1e9f), chi(-1e9f);
    for (const MeshVertex& v : zombie->mesh.vertices) {
      if (static_cast<int>(v.joint) != j) continue;
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (const MeshVertex& v : coarse.vertices) {
      if (static_cast<int>(v.joint) != j) continue;
      clo = glm::min(clo, v.position);
      chi = glm::max(chi, v.position);
    }
    EXPECT_LE(glm::length(clo - lo), 0.011f) << zombie->rig.joints[static_cast<size_t>(j)].name;
    EXPECT_LE(glm::length(chi - hi), 0.011f) << zombie->rig.joints[static_cast<size_t>(j)].name;
  }

  RigMesh two;
  MeshBuilder mb(two);
  mb.AddBox({0, 0, 0}, {1, 1, 1}, glm::vec4(1, 0, 0, 1), 1);
  mb.AddBox({0, 3, 0}, {0.1f, 0.1f, 0.1f}, glm::vec4(0, 1, 0, 1), 1);
  mb.AddBox({0, 4, 0}, {0.1f, 0.1f, 0.1f}, glm::vec4(0, 1, 0, 1), 1);
  const RigMesh c = CoarseRigMesh(two, 2);  // joint 0 has no vertices: no box for it
  ASSERT_EQ(c.TriangleCount(), 12u);
  EXPECT_EQ(c.vertices.front().colour, glm::vec4(0, 1, 0, 1));  // two boxes of green against one red
  EXPECT_TRUE(CoarseRigMesh(library.Get("Box")->mesh, 1).Empty());
}

TEST(MeshBuilder, DegenerateFacesAreDropped) {
  RigMesh mesh;
  MeshBuilder(mesh).AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, glm::vec4(1));
  EXPECT_TRUE(mesh.Empty());
}

TEST(Rig, ChildJointsFollowTheirParent) {
  Rig rig;
  const int root = rig.Add("Root", -1, {0, 1, 0});
  rig.Add("Child", root, {0, 0, 1});
  Pose pose;
  pose.joints.resize(2);
  pose.joints[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const std::vector<glm::mat4> m = JointMatrices(rig, pose);
  const glm::vec3 child = glm::vec3(m[1] * glm::vec4(0, 0, 0, 1));
  // Yawing the root 90 degrees swings the child from +z to +x.
  EXPECT_NEAR(child.x, 1.0f, 1e-5f);
  EXPECT_NEAR(child.y, 1.0f, 1e-5f);
  EXPECT_NEAR(child.z, 0.0f, 1e-5f);
}

TEST(Rig, BadParentIndexIsTreatedAsRoot) {
  Rig rig;
  rig.joints.push_back(Joint{"A", 5, {1, 0, 0}});
  const std::vector<glm::mat4> m = JointMatrices(rig, Pose{});
  EXPECT_NEAR(m[0][3].x, 1.0f, 1e-6f);
}

TEST(Rig, BlendingPosesInterpolatesAndClamps) {
  Pose a, b;
  a.joints.resize(1);
  b.joints.resize(1);
  b.joints[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  b.joints[0].offset = {0, 2, 0};
  const auto angle = [](const Pose& p) { return glm::degrees(glm::angle(p.joints[0].rotation)); };
  EXPECT_NEAR(angle(BlendPoses(a, b, 0.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(angle(BlendPoses(a, b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_NEAR(angle(BlendPoses(a, b, 2.0f)), 90.0f, 1e-3f);
  EXPECT_NEAR(BlendPoses(a, b, 0.5f).joints[0].offset.y, 1.0f, 1e-6f);
  // A pose with fewer joints blends against the rest pose.
  Pose longer;
  longer.joints.resize(3);
  EXPECT_EQ(BlendPoses(a, longer, 0.5f).joints.size(), 3u);
}

TEST(Rig, StateNamesMapToMotions) {
  struct Case {
    const char* state;
    Motion motion;
  } cases[] = {{"Zombie_Walk", Motion::e_WALK}, {"Run", Motion::e_RUN},           {"Attack_03", Motion::e_ATTACK},
               {"Zombie_Death", Motion::e_DIE}, {"Zombie_Eat", Motion::e_EAT},     {"Howl", Motion::e_HOWL},
               {"Punch_01", Motion::e_PUNCH},   {"Run_Shoot", Motion::e_SHOOT},    {"Throw", Motion::e_THROW},
               {"Stand", Motion::e_IDLE},       {"", Motion::e_IDLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(MotionOf(c.state), c.motion);
  }
}

TEST(Rig, DyingHoldsItsLastPoseAndWalkingCycles) {
  const Rig rig = MakeHumanoidRig(BodyShape{});
  const int hips = rig.Find("Hips");
  const Pose end = HumanoidPose(rig, Motion::e_DIE, 1.0f);
  const Pose later = HumanoidPose(rig, Motion::e_DIE, 3.0f);
  EXPECT_EQ(end.joints[static_cast<size_t>(hips)].offset, later.joints[static_cast<size_t>(hips)].offset);
  const int leg = rig.Find("LegL");
  const Pose w0 = HumanoidPose(rig, Motion::e_WALK, 0.25f);
  const Pose w1 = HumanoidPose(rig, Motion::e_WALK, 1.25f);
  EXPECT_NEAR(glm::angle(w0.joints[static_cast<size_t>(leg)].rotation), glm::angle(w1.joints[static_cast<size_t>(leg)].rotation),
              1e-4f);
  EXPECT_GT(glm::angle(w0.joints[static_cast<size_t>(leg)].rotation), 0.1f);
}

}  // namespace
}  // namespace gw::content
