#include "platform/render/smoothing_pass.h"

#include "platform/render/shader_sources.h"

namespace tt {

namespace {

// Half-way in depth: the second pass keeps to the pixels the first marked farther.
const std::string kFxaaVertex = std::string("#define SCREEN_Z 0.0\n") + glsl::kScreenVertex;
std::string fxaaFragment(int pass) {
  return "#define PASS " + std::to_string(pass) + "\n" + glsl::kScreenInputs + glsl::kFxaaFragment;
}

}  // namespace

bool SmoothingPass::init(GlslDialect dialect, std::string* error) {
  dialect_ = dialect;
  if (!shaders_[0].build("FXAA shader 0", kFxaaVertex, fxaaFragment(0), dialect, error)) return false;
  fullscreen_.init();
  return true;
}

void SmoothingPass::release() {
  for (auto& s : shaders_) s.release();
  fullscreen_.release();
}

Shader& SmoothingPass::shader(int pass) {
  LazyShader& s = shaders_[static_cast<size_t>(pass)];
  if (!s.built()) s.get("FXAA shader " + std::to_string(pass), kFxaaVertex, fxaaFragment(pass), dialect_);
  return s.shader();
}

int SmoothingPass::smooth(GLuint image, GLuint target, bool twoPasses, int width, int height, const glm::ivec4* area) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  if (area) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(area->x, area->y, area->z, area->w);
  }
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  // Edges are a third of the picture or less: into a target whose depth buffer is free at this
  // point, they are found in one pass and smoothed in a second that the depth test keeps to.
  int calls = 0;
  for (int pass = twoPasses ? 1 : 0; pass <= (twoPasses ? 2 : 0); ++pass) {
    if (pass == 0) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(pass == 1 ? GL_ALWAYS : GL_GREATER);
      glDepthMask(pass == 1 ? GL_TRUE : GL_FALSE);
    }
    Shader& s = shader(pass);
    s.use();
    glUniform1i(s.uniform("uImage"), 0);
    glUniform2f(s.uniform("uTexel"), 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    fullscreen_.draw();
    ++calls;
  }
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

}  // namespace tt
