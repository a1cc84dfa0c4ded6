#pragma once
// Where the things of a scene reach, from the boxes of the built-in meshes: on the screen, in
// the shadow map, in the world. GL-free: the redraw planner and the passes share it.
#include "platform/render/scene_desc.h"

#include <array>

namespace tt {

struct MeshBox {
  Vec3 min{0}, max{0};
};

class SceneBounds {
 public:
  // The built-in meshes' own boxes (makeMesh's bounds).
  static SceneBounds ofBuiltInMeshes();
  explicit SceneBounds(const std::array<MeshBox, 5>& boxes) : boxes_(boxes) {}

  const MeshBox& box(MeshKind k) const { return boxes_[static_cast<size_t>(k)]; }
  // The corners of a mesh's box in clip space (the item's model-view-projection made once).
  std::array<Vec4, 8> clipCorners(MeshKind k, const Mat4& mvp) const;
  // The box round an item's mesh in the space an affine `toSpace` maps the world to (the world
  // itself, the light's orthographic clip space). For cylinders and balls it is the box of the
  // round solid, where the corners of their own turned box would make it up to 1.4 and 1.7
  // times as wide: a can riding a turntable, a spinning ball.
  void boundsIn(const DrawItem& it, const Mat4& toSpace, Vec3& bmin, Vec3& bmax) const;
  // Whether the item's box lies wholly outside `area` (pixels of a width x height target).
  bool outside(const DrawItem& it, const Mat4& viewProj, const glm::ivec4& area, int width, int height) const;
  // The light's view and orthographic projection: the casters across, every drawn item in depth.
  Mat4 fitShadow(const SceneDesc& scene) const;

 private:
  std::array<MeshBox, 5> boxes_;
};

}  // namespace tt
