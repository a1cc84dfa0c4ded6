#include "platform/render/mesh_data.h"

#include <cassert>
#include <cmath>

namespace tt {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a triangle, swapping two corners when needed so that its front face (counter-clockwise
// on screen in our left-handed view) is the side its vertex normals point to. In a left-handed
// frame the numeric cross product of a counter-clockwise triangle points away from the viewer.
void triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3& pa = m.vertices[a].position;
  const Vec3& pb = m.vertices[b].position;
  const Vec3& pc = m.vertices[c].position;
  const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  if (glm::dot(glm::cross(pb - pa, pc - pa), n) > 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t vertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv, float flag = 0) {
  m.vertices.push_back({p, n, Vec3(uv, flag)});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A quad of four corners given counter-clockwise around its normal (any winding works: the
// triangle helper orients each triangle).
void quad(MeshData& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
  const uint32_t a = vertex(m, p0, n, {0, 0});
  const uint32_t b = vertex(m, p1, n, {1, 0});
  const uint32_t c = vertex(m, p2, n, {1, 1});
  const uint32_t d = vertex(m, p3, n, {0, 1});
  triangle(m, a, b, c);
  triangle(m, a, c, d);
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // Each face: normal, and the corners in (u, v) order so textures stand upright on the sides.
  quad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // front (towards viewer)
  quad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});       // back
  quad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});  // left
  quad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});       // right
  quad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});       // top
  quad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});  // bottom
  return m;
}

MeshData cylinder(int segments) {
  MeshData m;
  const float r = 0.5f, h = 1.0f;
  // Side: a seam column is duplicated so u runs 0..1 once around (labels wrap without a jump).
  // u = 0.5 faces -z, towards a default camera, so a label's centre is what the player sees.
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / segments;
    const float a = (u - 0.5f) * 2 * kPi;
    const Vec3 n(std::sin(a), 0, -std::cos(a));
    vertex(m, Vec3(n.x * r, -h, n.z * r), n, {u, 0});
    vertex(m, Vec3(n.x * r, h, n.z * r), n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t b = static_cast<uint32_t>(2 * i);
    triangle(m, b, b + 2, b + 3);
    triangle(m, b, b + 3, b + 1);
  }
  // Caps: uv in 0..1 across the disc, flagged so can textures draw a lid there.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? h : -h;
    const Vec3 n(0, cap ? 1.0f : -1.0f, 0);
    const uint32_t centre = vertex(m, {0, y, 0}, n, {0.5f, 0.5f}, 1);
    for (int i = 0; i <= segments; ++i) {
      const float a = static_cast<float>(i) / segments * 2 * kPi;
      vertex(m, {std::cos(a) * r, y, std::sin(a) * r}, n,
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, 1);
    }
    for (int i = 0; i < segments; ++i)
      triangle(m, centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i));
  }
  return m;
}

MeshData sphere() {
  MeshData m;
  const int rings = 20, segments = 32;
  const float r = 0.5f;
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / rings;
    const float phi = v * kPi;  // 0 at the bottom pole
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / segments;
      const float th = (u - 0.5f) * 2 * kPi;
      const Vec3 n(std::sin(phi) * std::sin(th), -std::cos(phi), -std::sin(phi) * std::cos(th));
      vertex(m, n * r, n, {u, v});
    }
  }
  const uint32_t row = segments + 1;
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      if (j > 0) triangle(m, a, a + 1, a + row + 1);
      if (j < rings - 1) triangle(m, a, a + row + 1, a + row);
    }
  return m;
}

MeshData plane() {
  MeshData m;
  // 10 x 10 cells, as the editor's plane, so vertex lighting would also hold up; uv 0..1 overall.
  const int cells = 10;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      vertex(m, {(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, {0, 1, 0}, {u, v});
    }
  const uint32_t row = cells + 1;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const uint32_t a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      triangle(m, a, a + 1, a + row + 1);
      triangle(m, a, a + row + 1, a + row);
    }
  return m;
}

MeshData quadMesh() {
  MeshData m;
  quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace

bool parseMeshKind(std::string_view name, MeshKind& out) {
  static constexpr std::pair<std::string_view, MeshKind> kNames[] = {
      {"box", MeshKind::Box},     {"cylinder", MeshKind::Cylinder}, {"sphere", MeshKind::Sphere},
      {"plane", MeshKind::Plane}, {"quad", MeshKind::Quad}};
  for (auto& [n, k] : kNames)
    if (n == name) {
      out = k;
      return true;
    }
  return false;
}

const char* meshKindName(MeshKind k) {
  switch (k) {
    case MeshKind::Box: return "box";
    case MeshKind::Cylinder: return "cylinder";
    case MeshKind::Sphere: return "sphere";
    case MeshKind::Plane: return "plane";
    case MeshKind::Quad: return "quad";
  }
  return "?";
}

namespace {

MeshData withBounds(MeshData m) {
  assert(!m.vertices.empty() && "every mesh kind has a generator");
  m.boundsMin = m.boundsMax = m.vertices[0].position;
  for (auto& v : m.vertices) {
    m.boundsMin = glm::min(m.boundsMin, v.position);
    m.boundsMax = glm::max(m.boundsMax, v.position);
  }
  return m;
}

}  // namespace

MeshData makeMesh(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return withBounds(box());
    case MeshKind::Cylinder: return withBounds(cylinder(kCylinderSegments));
    case MeshKind::Sphere: return withBounds(sphere());
    case MeshKind::Plane: return withBounds(plane());
    case MeshKind::Quad: return withBounds(quadMesh());
  }
  return withBounds({});
}

MeshData makeCylinder(int segments) {
  assert(segments >= 4 && segments % 4 == 0 && "a column faces each side");
  return withBounds(cylinder(segments));
}

}  // namespace tt
