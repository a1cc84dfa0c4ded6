#pragma once
// The 3D scene: opaque meshes near to far, the sky where they left pixels, see-through pieces
// far to near, then the particles, lit by the light and shadowed through the shadow map. Drawn
// whole, or only in parts of the picture (each cleared and drawn again with everything that
// reaches into it).
#include "platform/render/gpu_geometry.h"
#include "platform/render/lazy_shader.h"
#include "platform/render/scene_desc.h"
#include "platform/render/texture_stream.h"

#include <array>
#include <string>
#include <vector>

namespace tt {

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass() { release(); }
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // Builds one mesh program now, so a driver that cannot build them says so here, and the sky
  // and the wait for the shadow map. False with the driver's message.
  bool init(GlslDialect dialect, int shadowMapSize, std::string* error);
  void release();

  struct Frame {
    const SceneDesc* scene = nullptr;
    Mat4 lightViewProj{1};
    GLuint target = 0;          // framebuffer
    int width = 0, height = 0;  // its size
    GLuint shadowMap = 0;
    const std::vector<glm::ivec4>* areas = nullptr;  // only these parts; null: the whole picture
  };
  // Returns the draw calls.
  int draw(const Frame& f, const GpuMeshes& meshes, TextureStream& textures);

 private:
  // With `area`, only what reaches into it.
  int drawItems(const Frame& f, const glm::ivec4* area, const GpuMeshes& meshes, TextureStream& textures);
  int drawSky(const SceneDesc& scene);
  int drawParticles(const SceneDesc& scene);

  GlslDialect dialect_ = GlslDialect::Core330;
  int shadowMapSize_ = 0;
  // Mesh programs by variant: bit 1 textured, 2 can lids, 4 shadows, 8 a fine flat grid (see
  // shader_sources.h), built when first drawn with (a level uses a few of them, and each costs
  // time and memory to build).
  std::array<LazyShader, 16> meshShaders_;
  std::array<uint64_t, 16> meshShaderFrame_{};  // the frame whose shared uniforms each one holds
  uint64_t frameNumber_ = 0;
  LazyShader skyShader_, shadowWaitShader_, particleShader_;
  FullscreenTriangle fullscreen_;
  GLuint particleVao_ = 0, particleVbo_ = 0;
};

}  // namespace tt
