// The built-in meshes: sizes that match the colliders of the same name, faces that point out
// (so culling never removes the visible side), and labels that read the right way round.
#include "platform/render/mesh_data.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tt {
namespace {

struct MeshCase {
  MeshKind kind;
  Vec3 min, max;
  bool closed;  // every face has an outside (centred on the origin)
};

const MeshCase kMeshes[] = {
    {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false},
    {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
};

TEST(MeshData, SizesMatchTheEditorsPrimitivesAndFacesPointOutwards) {
  // Every kind, and the cylinder with fewer sides too, which must keep the full one's box.
  std::vector<std::pair<MeshCase, MeshData>> meshes;
  for (const MeshCase& c : kMeshes) meshes.emplace_back(c, makeMesh(c.kind));
  for (int segments : {8, 12, 16, 24}) meshes.emplace_back(kMeshes[1], makeCylinder(segments));
  for (const auto& [c, m] : meshes) {
    SCOPED_TRACE(std::string(meshKindName(c.kind)) + " of " + std::to_string(m.vertices.size()) + " vertices");
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(m.boundsMin[a], c.min[a], 1e-4f);
      EXPECT_NEAR(m.boundsMax[a], c.max[a], 1e-4f);
    }
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex& a = m.vertices[m.indices[i]];
      const MeshVertex& b = m.vertices[m.indices[i + 1]];
      const MeshVertex& d = m.vertices[m.indices[i + 2]];
      const Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(cross) < 1e-9f) continue;  // a pole's sliver
      // Left-handed: a triangle counter-clockwise on screen has its numeric normal pointing
      // away from the viewer, so it must point against the outward direction.
      const Vec3 outward = c.closed ? (a.position + b.position + d.position) / 3.0f : a.normal;
      ASSERT_LT(glm::dot(cross, outward), 0) << "triangle " << i / 3 << " is wound inside out";
      ASSERT_GT(glm::dot(a.normal, outward), 0) << "normal of triangle " << i / 3 << " points inwards";
    }
  }
}

TEST(MeshData, ACylinderLabelFacesTheCameraAndIsNotMirrored) {
  // The middle of a can texture (u = 0.5) must face a camera looking along +z, and u must grow
  // to the viewer's right (+x), or every label would read backwards.
  for (const MeshData& m : {makeMesh(MeshKind::Cylinder), makeCylinder(8)}) {
    bool sawFront = false;
    for (const MeshVertex& v : m.vertices) {
      if (v.uv.z != 0) continue;  // caps
      if (std::abs(v.uv.x - 0.5f) < 1e-4f) {
        EXPECT_NEAR(v.normal.z, -1, 1e-4f);
        sawFront = true;
      }
      if (v.uv.x > 0.5f && v.uv.x < 0.75f) {
        EXPECT_GT(v.position.x, 0) << "u = " << v.uv.x;
      }
    }
    EXPECT_TRUE(sawFront) << m.vertices.size() << " vertices";
  }
}

TEST(MeshData, NamesParseAndUnknownNamesAreRejected) {
  MeshKind k;
  for (const MeshCase& c : kMeshes) {
    ASSERT_TRUE(parseMeshKind(meshKindName(c.kind), k));
    EXPECT_EQ(k, c.kind);
  }
  for (const char* bad : {"", "Box", "cube", "cylinder "}) EXPECT_FALSE(parseMeshKind(bad, k)) << bad;
}

}  // namespace
}  // namespace tt
