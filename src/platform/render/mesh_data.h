#pragma once
// The built-in meshes, generated on the CPU (no GL), in the sizes the level editor uses:
//   box       1 m cube centred on the origin
//   cylinder  diameter 1 m, height 2 m along y, centred, with caps (a can is a scaled cylinder)
//   sphere    diameter 1 m
//   plane     10 m x 10 m in the xz plane facing +y
//   quad      1 m x 1 m in the xy plane facing -z (towards a camera that looks along +z)
// The world is left-handed; triangles are wound so that their front face is counter-clockwise
// on screen after a left-handed projection (GL's default front face).
#include "platform/core/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tt {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  // u, v and a surface flag: 1 on a cylinder's caps (drawn as a can lid by can textures).
  Vec3 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  // Axis-aligned bounds in the mesh's own space, for shadow fitting and culling.
  Vec3 boundsMin{0}, boundsMax{0};
};

enum class MeshKind { Box, Cylinder, Sphere, Plane, Quad };

// "box", "cylinder", "sphere", "plane", "quad"; false for any other name.
bool parseMeshKind(std::string_view name, MeshKind& out);
const char* meshKindName(MeshKind k);

MeshData makeMesh(MeshKind kind);

// The cylinder with fewer sides, for ones small on screen (or in the shadow map), where the
// full kCylinderSegments would be many triangles a pixel or less across. `segments` is a
// multiple of 4, so a column faces each way along x and z and the bounds are the full one's.
inline constexpr int kCylinderSegments = 40;
MeshData makeCylinder(int segments);

}  // namespace tt
