#pragma once
// The shadow map: the depth of the light's casters, seen along the light, in a depth texture
// the scene pass compares against. Drawn again only when a caster or the light moved (while the
// player aims, nothing does, and the pass is a good part of a software-rendered frame), and
// then only in the parts the redraw planner names.
#include "platform/render/gpu_geometry.h"
#include "platform/render/lazy_shader.h"
#include "platform/render/scene_desc.h"

#include <string>
#include <vector>

namespace tt {

// The shadow pass's depth offset: the slope factor and the constant, against acne.
inline constexpr float kShadowSlopeBias = 1.5f, kShadowBias = 3.0f;

class ShadowPass {
 public:
  ShadowPass() = default;
  ~ShadowPass() { release(); }
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  // The map `size` texels on a side. False with a message when the driver cannot draw it.
  bool init(int size, GlslDialect dialect, std::string* error);
  void release();

  int size() const { return size_; }
  GLuint map() const { return map_; }
  // Draws the map for `scene` lit through `lightViewProj` unless it holds those casters already;
  // with `areas` (may be empty), only there, the rest of the map being the last scene's.
  // Returns the draw calls.
  int update(const SceneDesc& scene, const Mat4& lightViewProj, const std::vector<glm::ivec4>* areas, const GpuMeshes& meshes);
  // The map holds some scene's casters (0: none yet).
  bool holdsCasters() const { return signature_ != 0; }

 private:
  int draw(const SceneDesc& scene, const Mat4& lightViewProj, const std::vector<glm::ivec4>* areas, const GpuMeshes& meshes);
  int size_ = 0;
  LazyShader shader_;
  GLuint fbo_ = 0, map_ = 0;
  uint64_t signature_ = 0;  // of the casters last drawn into the map
};

}  // namespace tt
