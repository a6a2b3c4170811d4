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
  } cases[] = {{"Car/0", true},     {"Car/123", true},     {"Car/x", false}, {"Car/-1", false},
               {"Car/", false},      {"Building/17", true}, {"Nothing", false}, {"", false},
               // The figures and their guns are model files now, not built here.
               {"Zombie/0", false},  {"Character/3", false}, {"Weapon/Rifle", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(lib.Get(c.key) != nullptr, c.known);
  }
  // Built once, then the same model.
  EXPECT_EQ(lib.Get("Car/3"), lib.Get("Car/3"));
}

TEST(MeshLibrary, FlatModelsCastNoShadow) {
  MeshLibrary lib;
  EXPECT_FALSE(lib.Get("Ground")->castsShadow);
  EXPECT_FALSE(lib.Get("Runway")->castsShadow);
  EXPECT_TRUE(lib.Get("Car/0")->castsShadow);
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
  // A small jointed body: a trunk of two parts, a head and an arm of a sphere and a box.
  RigMesh body;
  MeshBuilder parts(body);
  parts.AddBox({0, 1.0f, 0}, {0.3f, 0.4f, 0.2f}, glm::vec4(0.2f, 0.3f, 0.6f, 1), 0);
  parts.AddBox({0, 0.5f, 0}, {0.25f, 0.1f, 0.15f}, glm::vec4(0.3f, 0.3f, 0.3f, 1), 0);
  parts.AddSphere({0, 1.7f, 0}, 0.15f, 1, glm::vec4(0.6f, 0.7f, 0.5f, 1), 1);
  parts.AddPrism({0.4f, 0.8f, 0}, 0.06f, 0.5f, 8, glm::vec4(0.6f, 0.7f, 0.5f, 1), 2);
  parts.AddBox({0.4f, 0.7f, 0.1f}, {0.05f, 0.05f, 0.05f}, glm::vec4(0.1f, 0.1f, 0.1f, 1), 2);
  constexpr int kJoints = 3;
  const RigMesh coarse = CoarseRigMesh(body, kJoints);
  EXPECT_EQ(coarse.TriangleCount(), static_cast<size_t>(kJoints) * 12);
  EXPECT_LT(coarse.TriangleCount(), body.TriangleCount());
  for (int j = 0; j < kJoints; ++j) {
    glm::vec3 lo(1e9f), hi(-1e9f), clo(1e9f), chi(-1e9f);
    for (const MeshVertex& v : body.vertices) {
      if (static_cast<int>(v.joint) != j) continue;
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    for (const MeshVertex& v : coarse.vertices) {
      if (static_cast<int>(v.joint) != j) continue;
      clo = glm::min(clo, v.position);
      chi = glm::max(chi, v.position);
    }
    EXPECT_LE(glm::length(clo - lo), 0.011f) << "joint " << j;
    EXPECT_LE(glm::length(chi - hi), 0.011f) << "joint " << j;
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

}  // namespace
}  // namespace gw::content
