#include "platform/render/batch2d.h"

namespace tt {

namespace {
// Modes understood by the batch fragment shader (shader_sources.h).
constexpr float kSprite = 1, kRounded = 2, kText = 3;
}  // namespace

void Batch2D::quad(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c0,
                   glm::vec4 c1, glm::vec4 params, float mode) {
  const BatchVertex a{f.apply(p0), uv0, c0, params, mode};
  const BatchVertex b{f.apply({p1.x, p0.y}), {uv1.x, uv0.y}, c0, params, mode};
  const BatchVertex c{f.apply(p1), uv1, c1, params, mode};
  const BatchVertex d{f.apply({p0.x, p1.y}), {uv0.x, uv1.y}, c1, params, mode};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void Batch2D::roundedRect(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, float radius, glm::vec4 bottom, glm::vec4 top,
                          float softness) {
  const glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
  const glm::vec2 half = (hi - lo) * 0.5f;
  if (half.x <= 0 || half.y <= 0) return;
  radius = glm::clamp(radius, 0.0f, glm::min(half.x, half.y));
  // The quad grows by the softness so a blurred edge is not cut off; the shader's distances
  // are in screen pixels, so local sizes are scaled by the frame.
  const float s = f.scale();
  const float grow = softness + 1 / glm::max(s, 1e-3f);
  const glm::vec2 g(grow);
  quad(f, lo - g, hi + g, -(half + g) * s, (half + g) * s, bottom, top,
       glm::vec4(half * s, radius * s, softness * s), kRounded);
}

void Batch2D::roundedRing(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, float radius, float thickness,
                          glm::vec4 color) {
  const glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
  const glm::vec2 half = (hi - lo) * 0.5f;
  if (half.x <= 0 || half.y <= 0 || !(thickness > 0)) return;
  radius = glm::clamp(radius, 0.0f, glm::min(half.x, half.y));
  const float s = f.scale();
  const glm::vec2 g(1 / glm::max(s, 1e-3f));
  // A negative softness is the band's width (the shader's MODE 2); its edges are anti-aliased.
  quad(f, lo - g, hi + g, -(half + g) * s, (half + g) * s, color, color,
       glm::vec4(half * s, radius * s, -thickness * s), kRounded);
}

void Batch2D::sprite(const Frame2D& f, glm::vec2 p0, glm::vec2 p1, const SpriteRect& sr, glm::vec4 color) {
  quad(f, p0, p1, {sr.u0, sr.v0}, {sr.u1, sr.v1}, color, color, glm::vec4(0), kSprite);
}

void Batch2D::glyphs(const Frame2D& f, glm::vec2 at, const std::vector<GlyphQuad>& qs, glm::vec4 color, float grow,
                     float softness) {
  for (auto& q : qs) quad(f, at + q.p0, at + q.p1, q.uv0, q.uv1, color, color, glm::vec4(grow, softness, 0, 0), kText);
}

}  // namespace tt
