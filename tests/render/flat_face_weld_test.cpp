#include "render/scene/flat_face_weld.h"

#include "content/mesh/mesh_library.h"

#include <gtest/gtest.h>

namespace gw::render {
namespace {

using content::MeshVertex;
using content::RigMesh;

// Every triangle keeps its corners in the same turn and shows on its last vertex
// what the original showed on its own last vertex.
void ExpectSameFaces(const RigMesh& before, const RigMesh& after) {
  ASSERT_EQ(before.indices.size(), after.indices.size());
  for (std::uint32_t i : after.indices) ASSERT_LT(i, after.vertices.size());
  for (size_t t = 0; t + 2 < before.indices.size(); t += 3) {
    SCOPED_TRACE("triangle " + std::to_string(t / 3));
    const MeshVertex* b[3] = {&before.vertices[before.indices[t]], &before.vertices[before.indices[t + 1]],
                              &before.vertices[before.indices[t + 2]]};
    const MeshVertex* a[3] = {&after.vertices[after.indices[t]], &after.vertices[after.indices[t + 1]],
                              &after.vertices[after.indices[t + 2]]};
    int shift = -1;
    for (int s = 0; s < 3 && shift < 0; ++s) {
      if (a[0]->position == b[s]->position && a[1]->position == b[(s + 1) % 3]->position &&
          a[2]->position == b[(s + 2) % 3]->position) {
        shift = s;
      }
    }
    ASSERT_GE(shift, 0) << "corners not in the same turn";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k]->joint, b[(shift + k) % 3]->joint);
    EXPECT_EQ(a[2]->normal, b[2]->normal);
    EXPECT_EQ(a[2]->colour, b[2]->colour);
  }
}

TEST(FlatFaceWeld, KeepsEveryFaceWithAboutOneVertexPerCorner) {
  RigMesh box;
  content::MeshBuilder(box).AddBox(glm::vec3(0.0f), glm::vec3(0.5f, 1.0f, 0.25f), glm::vec4(0.8f, 0.2f, 0.2f, 1.0f));
  const RigMesh welded = WeldFlatFaces(box);
  ExpectSameFaces(box, welded);
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_LE(welded.vertices.size(), 12u);
}

TEST(FlatFaceWeld, CornersOfDifferentJointsStayApart) {
  // Two boxes meeting face to face, each moved by its own joint: a shared corner
  // would tear when the joints part.
  RigMesh two;
  content::MeshBuilder mb(two);
  mb.AddBox(glm::vec3(0, 0, 0), glm::vec3(0.5f), glm::vec4(1.0f), 0);
  mb.AddBox(glm::vec3(0, 1, 0), glm::vec3(0.5f), glm::vec4(1.0f), 1);
  const RigMesh welded = WeldFlatFaces(two);
  ExpectSameFaces(two, welded);
  for (size_t t = 0; t + 2 < welded.indices.size(); t += 3) {
    const float j = welded.vertices[welded.indices[t]].joint;
    EXPECT_EQ(welded.vertices[welded.indices[t + 1]].joint, j);
    EXPECT_EQ(welded.vertices[welded.indices[t + 2]].joint, j);
  }
}

TEST(FlatFaceWeld, EveryBuiltInModelKeepsItsFaces) {
  content::MeshLibrary lib;
  for (const std::string& key : content::MeshLibrary::KnownKeys()) {
    SCOPED_TRACE(key);
    const RigMesh& mesh = lib.Get(key)->mesh;
    const RigMesh welded = WeldFlatFaces(mesh);
    ExpectSameFaces(mesh, welded);
    EXPECT_LE(welded.vertices.size(), mesh.vertices.size());
  }
}

}  // namespace
}  // namespace gw::render
