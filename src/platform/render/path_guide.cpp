#include "platform/render/path_guide.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace tt {

std::vector<Vec3> guideDots(const PathGuide& g) {
  std::vector<Vec3> dots;
  if (g.points.size() < 2 || !(g.spacing > 0)) return dots;
  // Distance along the line of the next dot; travelled so far.
  float next = std::max(g.skip, g.spacing * 0.5f), along = 0;
  for (size_t i = 1; i < g.points.size(); ++i) {
    const Vec3 a = g.points[i - 1], b = g.points[i];
    const float len = glm::length(b - a);
    if (!(len > 0)) continue;
    while (next <= along + len && dots.size() < 2000) {
      dots.push_back(a + (b - a) * ((next - along) / len));
      next += g.spacing;
    }
    along += len;
  }
  return dots;
}

namespace {

constexpr glm::vec4 kShadow{0.05f, 0.06f, 0.10f, 1};

glm::vec4 withAlpha(glm::vec4 c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Pixels across per metre at a world point, and its screen position; false behind the camera.
bool project(const Camera& cam, const Vec3& p, glm::vec2& screen, float& pxPerMetre) {
  const Vec3 s = cam.worldToScreenPoint(p);
  if (!(s.z > cam.nearClipPlane)) return false;
  const Vec2 size = cam.gameObject().engine().screenSize;
  const float t = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  screen = glm::vec2(s.x, s.y);
  pxPerMetre = size.y / (2 * t * s.z);
  return std::isfinite(s.x) && std::isfinite(s.y);
}

void disc(Batch2D& out, glm::vec2 c, float r, glm::vec4 color, float softness = 0) {
  out.roundedRect(Frame2D{}, c - glm::vec2(r), c + glm::vec2(r), r, color, softness);
}

// A stroke from a to b, w pixels wide with round ends.
void stroke(Batch2D& out, glm::vec2 a, glm::vec2 b, float w, glm::vec4 color) {
  const glm::vec2 d = b - a;
  const float len = glm::length(d);
  if (!(len > 1e-3f)) return disc(out, a, w / 2, color);
  Frame2D f;
  f.origin = a;
  f.ax = d / len;
  f.ay = glm::vec2(-f.ax.y, f.ax.x);
  out.roundedRect(f, {-w / 2, -w / 2}, {len + w / 2, w / 2}, w / 2, color);
}

void drawGuide(const PathGuide& g, const Camera& cam, Batch2D& out) {
  const glm::vec4 base(g.color.r, g.color.g, g.color.b, g.color.a);
  const std::vector<Vec3> dots = guideDots(g);
  struct Dot {
    glm::vec2 at;
    float r, alpha;
  };
  std::vector<Dot> shown;
  shown.reserve(dots.size());
  glm::vec2 cover(0);
  float coverPx = 0;
  if (g.coverRadius > 0 && project(cam, g.coverCenter, cover, coverPx)) coverPx *= g.coverRadius;
  struct Seen {
    bool ok;
    glm::vec2 at;
    float r;
  };
  std::vector<Seen> seen(dots.size());
  for (size_t i = 0; i < dots.size(); ++i) {
    float ppm = 0;
    seen[i].ok = project(cam, dots[i], seen[i].at, ppm);
    seen[i].r = std::clamp(g.dotSize * 0.5f * ppm, 2.0f, 9.0f);
  }
  for (size_t i = 0; i < dots.size(); ++i) {
    const Seen& d = seen[i];
    if (!d.ok) continue;
    if (coverPx > 0 && glm::distance(d.at, cover) < coverPx + d.r + 2) continue;
    // Where the line runs away from the eye its dots close up on the screen: there only every
    // second (fourth...) dot is drawn, so that they stay apart and still evenly spaced.
    const size_t j = i + 1 < dots.size() ? i + 1 : i - std::min<size_t>(i, 1);
    if (j != i && seen[j].ok) {
      const float gap = glm::distance(d.at, seen[j].at), need = 2.2f * d.r + 2;
      size_t stride = 1;
      while (gap * float(stride) < need && stride < 64) stride *= 2;
      if (i % stride != 0) continue;
    }
    // A little fainter along the way: the near end is what the player judges by.
    const float alpha = 1.0f - 0.45f * std::min(1.0f, float(i) * g.spacing / 14.0f);
    shown.push_back({d.at, d.r, alpha});
  }
  // Shadows first, so no dot's shadow falls over its neighbour.
  for (const Dot& d : shown) disc(out, d.at + glm::vec2(0, -1), d.r + 1.5f, withAlpha(kShadow, 0.35f * d.alpha), 2.5f);
  for (const Dot& d : shown) {
    disc(out, d.at, d.r + 1.0f, withAlpha(kShadow, 0.55f * d.alpha));
    disc(out, d.at, d.r, withAlpha(base, d.alpha));
  }

  if (!g.ring || !(g.ringRadius > 0)) return;
  const Vec3 n = glm::length(g.ringNormal) > 1e-6f ? glm::normalize(g.ringNormal) : Vec3(0, 1, 0);
  const Vec3 u = glm::normalize(glm::cross(n, std::fabs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
  const Vec3 v = glm::cross(n, u);
  // Lifted off the surface a little, so a ring on a wall does not sink into it on screen.
  const Vec3 c = g.ringCenter + n * 0.005f;
  constexpr int kSides = 40;
  std::vector<glm::vec2> ring;
  float ppm = 0;
  glm::vec2 centre;
  if (!project(cam, c, centre, ppm)) return;
  for (int i = 0; i <= kSides; ++i) {
    const float a = 2 * glm::pi<float>() * float(i) / kSides;
    glm::vec2 s;
    float k;
    if (!project(cam, c + (u * std::cos(a) + v * std::sin(a)) * g.ringRadius, s, k)) return;
    ring.push_back(s);
  }
  const float w = std::clamp(0.035f * ppm, 2.5f, 5.0f);
  const float fade = shown.empty() ? 1.0f : shown.back().alpha;
  // The ring lies beyond the ball: what of it falls inside the ball's outline is hidden by it
  // (a short throw that lands on the floor just past the stand).
  auto hidden = [&](glm::vec2 p, float margin) { return coverPx > 0 && glm::distance(p, cover) < coverPx + margin; };
  for (size_t i = 1; i < ring.size(); ++i)
    if (!hidden(ring[i - 1], w) || !hidden(ring[i], w))
      stroke(out, ring[i - 1], ring[i], w + 2.0f, withAlpha(kShadow, 0.55f * fade));
  for (size_t i = 1; i < ring.size(); ++i)
    if (!hidden(ring[i - 1], w) || !hidden(ring[i], w)) stroke(out, ring[i - 1], ring[i], w, withAlpha(base, fade));
  // And a point where the ball's surface meets it.
  const float r = std::clamp(0.02f * ppm, 1.5f, 4.0f);
  if (hidden(centre, r)) return;
  disc(out, centre, r + 1.0f, withAlpha(kShadow, 0.55f * fade));
  disc(out, centre, r, withAlpha(base, fade));
}

}  // namespace

void drawPathGuides(Engine& engine, const Camera& camera, Batch2D& out) {
  engine.forEach<PathGuide>([&](PathGuide& g) {
    if (!g.empty()) drawGuide(g, camera, out);
  });
}

void registerPathGuide(Registry& r) {
  r.add<PathGuide>("PathGuide");
}

void PathGuide::reflect(TypeBuilder<PathGuide>& b) {
  b.field("points", &PathGuide::points)
      .field("spacing", &PathGuide::spacing)
      .field("dotSize", &PathGuide::dotSize)
      .field("skip", &PathGuide::skip)
      .field("coverCenter", &PathGuide::coverCenter)
      .field("coverRadius", &PathGuide::coverRadius)
      .field("color", &PathGuide::color)
      .field("ring", &PathGuide::ring)
      .field("ringCenter", &PathGuide::ringCenter)
      .field("ringNormal", &PathGuide::ringNormal)
      .field("ringRadius", &PathGuide::ringRadius);
}

}  // namespace tt
