#pragma once
// The geometry the passes draw with, on the GPU: the built-in meshes (and coarser cylinders for
// small ones), and the triangle that covers the screen for the full-screen passes.
#include "platform/render/gl.h"
#include "platform/render/scene_bounds.h"

#include <array>

namespace tt {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

class GpuMeshes {
 public:
  GpuMeshes() = default;
  ~GpuMeshes() { release(); }
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  void init();
  void release();
  const SceneBounds& bounds() const { return bounds_; }
  const GpuMesh& full(MeshKind k) const { return meshes_[static_cast<size_t>(k)]; }
  // The mesh to draw an item with: a cylinder small on screen (pixelsPerUnit: pixels per metre
  // at a distance of 1 in viewProj's w) gets one of fewer sides.
  const GpuMesh& meshOf(const DrawItem& it, const Mat4& viewProj, float pixelsPerUnit) const;

 private:
  std::array<GpuMesh, 5> meshes_{};
  std::array<GpuMesh, 4> coarseCylinders_{};
  SceneBounds bounds_{std::array<MeshBox, 5>{}};
};

// One triangle over the whole target (a full-screen pass's vertices are made from it).
class FullscreenTriangle {
 public:
  FullscreenTriangle() = default;
  ~FullscreenTriangle() { release(); }
  FullscreenTriangle(const FullscreenTriangle&) = delete;
  FullscreenTriangle& operator=(const FullscreenTriangle&) = delete;
  void init();
  void release();
  void draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

 private:
  GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace tt
