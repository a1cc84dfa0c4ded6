#pragma once
// The 2D batch (the UI: sprites, rounded rectangles, text) drawn over the frame, in order, a
// run of quads of one kind at a time.
#include "platform/render/batch2d.h"
#include "platform/render/lazy_shader.h"
#include "platform/render/texture_stream.h"

#include <array>
#include <string>
#include <vector>

namespace tt {

class BatchPass {
 public:
  BatchPass() = default;
  ~BatchPass() { release(); }
  BatchPass(const BatchPass&) = delete;
  BatchPass& operator=(const BatchPass&) = delete;

  bool init(GlslDialect dialect, std::string* error);
  void release();
  // Draws `v` into the `target` framebuffer (width x height) with the atlases; an empty batch
  // draws nothing. Returns the draw calls.
  int draw(const std::vector<BatchVertex>& v, GLuint target, int width, int height, TextureStream& atlases);
  // The quads last drawn (empty after an empty batch): what the next batch is told apart from.
  const std::vector<BatchVertex>& drawn() const { return uploaded_; }

 private:
  std::array<LazyShader, 3> shaders_;  // sprite, rounded rectangle, text
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<BatchVertex> uploaded_;  // what vbo_ holds
  glm::ivec2 screen_{0};               // the size the programs were last told
};

}  // namespace tt
