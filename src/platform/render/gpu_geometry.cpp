/*
 * Puts the generated meshes and a screen-covering triangle into GL buffers, and chooses which mesh
 * a draw item gets. GpuMeshes::init needs a current GL context and must run before drawing;
 * besides uploading, it collects the mesh boxes that meshOf later projects to judge a cylinder's
 * size on screen. The release methods zero the ids they delete, so a repeated call, such as the
 * destructor's, deletes nothing twice.
 */
#include "platform/render/gpu_geometry.h"

#include "platform/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tt {

namespace {

// The coarser cylinders, by number of sides (see meshOf).
constexpr std::array<int, 4> kCoarseCylinders = {8, 12, 16, 24};

void upload(const MeshData& md, GpuMesh& m) {
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(md.vertices.size() * sizeof(MeshVertex)), md.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  // The vertex array records this binding, so it must be made while m.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(md.indices.size() * sizeof(uint32_t)), md.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  // Three floats: u, v and the cap flag.
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  m.count = static_cast<GLsizei>(md.indices.size());
}

void drop(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  m = GpuMesh();
}

}  // namespace

void GpuMeshes::init() {
  std::array<MeshBox, 5> boxes;
  for (int k = 0; k < 5; ++k) {
    const MeshData md = makeMesh(static_cast<MeshKind>(k));
    // The slot is the MeshKind's own value, which full() indexes by.
    upload(md, meshes_[static_cast<size_t>(k)]);
    boxes[static_cast<size_t>(k)] = {md.boundsMin, md.boundsMax};
  }
  bounds_ = SceneBounds(boxes);
  for (size_t i = 0; i < kCoarseCylinders.size(); ++i) upload(makeCylinder(kCoarseCylinders[i]), coarseCylinders_[i]);
}

void GpuMeshes::release() {
  for (auto& m : meshes_) drop(m);
  for (auto& m : coarseCylinders_) drop(m);
}

const GpuMesh& GpuMeshes::meshOf(const DrawItem& it, const Mat4& viewProj, float pixelsPerUnit) const {
  const GpuMesh& whole = full(it.mesh);
  if (it.mesh != MeshKind::Cylinder) return whole;
  // The nearest corner of its box sets how large it can look.
  float w = 1e30f;
  for (const Vec4& clip : bounds_.clipCorners(it.mesh, viewProj * it.model)) w = std::min(w, clip.w);
  // A corner level with or behind the eye gives no usable size to divide by.
  if (w < 1e-3f) return whole;
  // Columns 0 and 2 carry the x and z scale; the wider one counts. An n-sided outline falls short
  // by radius * (1 - cos(pi / n)): at 10 px, 8 sides miss by 0.76, 12 by 0.34 and 16 by 0.19, so
  // 16 is taken.
  const float radius = 0.5f * std::max(glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[2]))) * pixelsPerUnit / w;
  // The coarsest whose outline stays within a quarter pixel of the round one's.
  for (size_t i = 0; i < kCoarseCylinders.size(); ++i)
    if (radius * (1 - std::cos(3.14159265f / static_cast<float>(kCoarseCylinders[i]))) <= 0.25f) return coarseCylinders_[i];
  // Reached above a radius of about 29 px, where even 24 sides miss by over a quarter pixel.
  return whole;
}

void FullscreenTriangle::init() {
  // The long edge passes through (1, 1), so the whole -1..1 square is covered.
  const float tri[] = {-1, -1, 3, -1, -1, 3};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

void FullscreenTriangle::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vao_ = vbo_ = 0;
}

}  // namespace tt
