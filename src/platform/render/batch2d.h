#pragma once
// Collects 2D quads (UI images, panels, text, the immediate GUI) in screen pixels, origin at
// the bottom-left, y up, and draws them in one call. Building the list needs no GL; draw() does.
#include "platform/render/font.h"
#include "platform/render/sprites.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tt {

// A 2D frame: local pixel (x, y) lands at origin + x * ax + y * ay on screen. Scale and
// rotation of UI elements live in ax and ay.
struct Frame2D {
  glm::vec2 origin{0}, ax{1, 0}, ay{0, 1};
  glm::vec2 apply(glm::vec2 p) const { return origin + ax * p.x + ay * p.y; }
  float scale() const { return glm::length(ax); }
};

struct BatchVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;  // straight alpha
  glm::vec4 params;
  float mode;
};

class Batch2D {
 public:
  // A rectangle from local (x0, y0) to (x1, y1) with rounded corners (radius in local pixels,
  // 0 for square) and an edge softness (local pixels; large values make soft shadows). Colours
  // run from bottom to top.
  void roundedRect(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, float radius, glm::vec4 bottom, glm::vec4 top,
                   float softness = 0);
  void roundedRect(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, float radius, glm::vec4 color, float softness = 0) {
    roundedRect(f, p0, p1, radius, color, color, softness);
  }
  // The outline of that rounded rectangle alone: a band `thickness` local pixels wide inside
  // its edge (the focus ring, the aim's cross hair).
  void roundedRing(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, float radius, float thickness, glm::vec4 color);
  void sprite(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, const SpriteRect& s, glm::vec4 color);
  // Laid-out glyphs (see Font::layout) placed at local `at` (the layout box's bottom-left).
  // `grow` thickens them in distance units (0.1 is a bold outline), `softness` blurs.
  void glyphs(const Frame2D& f, glm::vec2 at, const std::vector<GlyphQuad>& qs, glm::vec4 color, float grow = 0,
              float softness = 0);

  void clear() { vertices_.clear(); }
  bool empty() const { return vertices_.empty(); }
  const std::vector<BatchVertex>& vertices() const { return vertices_; }

 private:
  void quad(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c0, glm::vec4 c1,
            glm::vec4 params, float mode);
  std::vector<BatchVertex> vertices_;  // six per quad
};

}  // namespace tt
