#pragma once
// The edge smoothing (FXAA) of the shaded scene into the frame or the window: one pass, or
// into a target with a depth buffer free, two (the edges found, then only they smoothed; see
// shader_sources.h). Whole, or a part of the picture only.
#include "platform/render/gpu_geometry.h"
#include "platform/render/lazy_shader.h"

#include <array>
#include <string>

namespace tt {

class SmoothingPass {
 public:
  SmoothingPass() = default;
  ~SmoothingPass() { release(); }
  SmoothingPass(const SmoothingPass&) = delete;
  SmoothingPass& operator=(const SmoothingPass&) = delete;

  // Builds the one-pass program now, as the game draws with it; the two-pass one when first used.
  bool init(GlslDialect dialect, std::string* error);
  void release();
  // Smooths the `image` texture (width x height) into the `target` framebuffer; with `twoPasses`
  // the target's depth buffer is used. Returns the draw calls.
  int smooth(GLuint image, GLuint target, bool twoPasses, int width, int height, const glm::ivec4* area = nullptr);

 private:
  Shader& shader(int pass);
  GlslDialect dialect_ = GlslDialect::Core330;
  std::array<LazyShader, 3> shaders_;  // one pass, and the two of the smoothing in two
  FullscreenTriangle fullscreen_;
};

}  // namespace tt
