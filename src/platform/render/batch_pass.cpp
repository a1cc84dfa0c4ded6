/*
 * Paints a list of 2D quads over a framebuffer, using one vertex buffer and three programs kept on
 * the GPU. init() has to succeed before draw() is called, and both need a current GL context.
 * Between draws the class remembers the last vertices and the last screen size, so a picture that
 * stands still costs neither an upload nor a new round of uniforms.
 */
#include "platform/render/batch_pass.h"

#include "platform/render/shader_sources.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tt {

bool BatchPass::init(GlslDialect dialect, std::string* error) {
  // The program at index m is built with MODE m + 1, so a quad of mode 2 is drawn by shaders_[1];
  // draw() relies on this offset.
  for (int m = 0; m < 3; ++m) {
    const std::string defs = "#define MODE " + std::to_string(m + 1) + "\n";
    if (!shaders_[static_cast<size_t>(m)].build("2D shader " + std::to_string(m + 1), defs + glsl::kBatchVertex,
                                                defs + glsl::kBatchFragment, dialect, error))
      return false;
  }
  uploaded_.clear();
  screen_ = glm::ivec2(0);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  // The attribute pointers below record whichever buffer is bound when they are set, so vbo_ has
  // to be bound first.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, params)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, mode)));
  glBindVertexArray(0);
  return true;
}

void BatchPass::release() {
  for (auto& s : shaders_) s.release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  // Zeroed names let the destructor call this again without deleting anything twice.
  vao_ = vbo_ = 0;
  uploaded_.clear();
  screen_ = glm::ivec2(0);
}

int BatchPass::draw(const std::vector<BatchVertex>& v, GLuint target, int width, int height, TextureStream& atlases) {
  if (v.empty()) {
    uploaded_.clear();  // what the next batch is told apart from
    return 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source colour is added as it is, so the fragment shader's output must already be
  // multiplied by its alpha, although BatchVertex carries straight alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  atlases.bindAtlases();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The UI is rebuilt every frame but mostly stands still: the buffer is sent again only when a
  // quad changed (a software driver copies the whole buffer on every upload).
  if (v.size() != uploaded_.size() || std::memcmp(v.data(), uploaded_.data(), v.size() * sizeof(BatchVertex)) != 0) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BatchVertex)), v.data(), GL_STREAM_DRAW);
    uploaded_ = v;
  }
  // Uniforms stay with their program, so they are set again only after a resize, for all three
  // programs at once.
  if (screen_ != glm::ivec2(width, height)) {
    screen_ = glm::ivec2(width, height);
    for (auto& lazy : shaders_) {
      Shader& sh = lazy.shader();
      sh.use();
      glUniform2f(sh.uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
      glUniform1i(sh.uniform("uSprites"), 0);
      glUniform1i(sh.uniform("uFont"), 1);
    }
  }
  // Runs of quads of one kind, in order, each with its own program.
  int calls = 0;
  // Quads are never reordered, since later ones must cover earlier ones. Modes 1, 1, 2 give the
  // vertex runs 0 to 11 and 12 to 17, so two calls; modes 1, 2, 1 take three.
  size_t start = 0;
  while (start < v.size()) {
    const float mode = v[start].mode;
    size_t end = start + 6;
    while (end < v.size() && v[end].mode == mode) end += 6;
    const int m = std::clamp(static_cast<int>(mode + 0.5f), 1, 3) - 1;
    shaders_[static_cast<size_t>(m)].shader().use();
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start), static_cast<GLsizei>(end - start));
    ++calls;
    start = end;
  }
  // Depth testing and face culling stay off, and the target stays bound, so a later pass has to
  // set its own.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  return calls;
}

}  // namespace tt
