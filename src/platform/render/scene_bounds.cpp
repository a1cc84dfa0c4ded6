#include "platform/render/scene_bounds.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tt {

SceneBounds SceneBounds::ofBuiltInMeshes() {
  std::array<MeshBox, 5> boxes;
  for (int k = 0; k < 5; ++k) {
    const MeshData md = makeMesh(static_cast<MeshKind>(k));
    boxes[static_cast<size_t>(k)] = {md.boundsMin, md.boundsMax};
  }
  return SceneBounds(boxes);
}

std::array<Vec4, 8> SceneBounds::clipCorners(MeshKind k, const Mat4& mvp) const {
  const MeshBox& m = box(k);
  std::array<Vec4, 8> out;
  for (int c = 0; c < 8; ++c)
    out[static_cast<size_t>(c)] =
        mvp * Vec4((c & 1) ? m.max.x : m.min.x, (c & 2) ? m.max.y : m.min.y, (c & 4) ? m.max.z : m.min.z, 1);
  return out;
}

void SceneBounds::boundsIn(const DrawItem& it, const Mat4& toSpace, Vec3& bmin, Vec3& bmax) const {
  const MeshBox& m = box(it.mesh);
  const Mat4 a = toSpace * it.model;
  const Vec3 half = (m.max - m.min) * 0.5f;
  const Vec3 centre = Vec3(a * Vec4((m.min + m.max) * 0.5f, 1));
  Vec3 reach;
  for (int k = 0; k < 3; ++k) {
    // How far the solid reaches along output axis k from its centre: a[j][k] is how far that
    // axis moves for a step along the mesh's own axis j (glm keeps columns first).
    const Vec3 d(a[0][k], a[1][k], a[2][k]);
    if (it.mesh == MeshKind::Cylinder) {
      // Round about its own y: the disc's radius spread over the two axes across it.
      const float r = std::max(half.x, half.z);
      reach[k] = std::abs(d.y) * half.y + r * std::sqrt(d.x * d.x + d.z * d.z);
    } else if (it.mesh == MeshKind::Sphere) {
      reach[k] = std::max({half.x, half.y, half.z}) * glm::length(d);
    } else {
      reach[k] = glm::dot(glm::abs(d), half);
    }
  }
  bmin = centre - reach;
  bmax = centre + reach;
}

bool SceneBounds::outside(const DrawItem& it, const Mat4& viewProj, const glm::ivec4& area, int width, int height) const {
  glm::vec2 lo(1e30f), hi(-1e30f);
  auto grow = [&](const Vec4& clip) {
    const glm::vec2 p = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(width, height);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  const bool orthographic = viewProj[0][3] == 0 && viewProj[1][3] == 0 && viewProj[2][3] == 0 && viewProj[3][3] == 1;
  if (orthographic) {
    // The shadow map's: the round solids' own box there.
    Vec3 bmin, bmax;
    boundsIn(it, viewProj, bmin, bmax);
    grow(Vec4(bmin, 1));
    grow(Vec4(bmax, 1));
  } else {
    for (const Vec4& clip : clipCorners(it.mesh, viewProj * it.model)) {
      if (clip.w < 1e-3f) return false;  // reaches behind the eye: no rectangle to judge by
      grow(clip);
    }
  }
  // A pixel of margin for rounding.
  return hi.x < static_cast<float>(area.x) - 1 || hi.y < static_cast<float>(area.y) - 1 ||
         lo.x > static_cast<float>(area.x + area.z) + 1 || lo.y > static_cast<float>(area.y + area.w) + 1;
}

Mat4 SceneBounds::fitShadow(const SceneDesc& scene) const {
  const Vec3 dir = glm::normalize(scene.lightDirection);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAtLH(Vec3(0), dir, up);
  // The map covers the casters across and every drawn item in depth, so floors behind the
  // casters still receive their shadows.
  Vec3 cmin(1e30f), cmax(-1e30f), amin(1e30f), amax(-1e30f);
  for (auto& it : scene.items) {
    const MeshBox& m = box(it.mesh);
    const Mat4 toLight = lightView * it.model;
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner((c & 1) ? m.max.x : m.min.x, (c & 2) ? m.max.y : m.min.y, (c & 4) ? m.max.z : m.min.z);
      const Vec3 p = Vec3(toLight * Vec4(corner, 1));
      amin = glm::min(amin, p);
      amax = glm::max(amax, p);
      if (it.castShadows) {
        cmin = glm::min(cmin, p);
        cmax = glm::max(cmax, p);
      }
    }
  }
  if (cmin.x > cmax.x) return Mat4(1);
  const float margin = 0.05f;
  const Mat4 proj = glm::orthoLH_NO(cmin.x - margin, cmax.x + margin, cmin.y - margin, cmax.y + margin,
                                    std::min(cmin.z, amin.z) - 1.0f, amax.z + 1.0f);
  return proj * lightView;
}

}  // namespace tt
