#pragma once
// Signed distance helpers for drawing procedural pictures on the CPU: negative inside a shape,
// positive outside, in the units of the coordinates passed in. coverage() turns a distance into
// an anti-aliased alpha given the size of one pixel in the same units.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tt::sdf {

using glm::vec2;

inline float coverage(float d, float pixel) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); }

inline float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// A box of half size `h` with corners rounded by `r`, centred on c.
inline float roundedBox(vec2 p, vec2 c, vec2 h, float r) {
  const vec2 q = glm::abs(p - c) - h + vec2(r);
  return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A capsule around the segment a-b of radius r.
inline float segment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// A convex or concave polygon given by its corners (any winding).
template <size_t N>
float polygon(vec2 p, const vec2 (&v)[N]) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A five-pointed star with outer radius r and inner radius ri, one point up.
inline float star(vec2 p, vec2 c, float r, float ri) {
  vec2 v[10];
  for (int i = 0; i < 10; ++i) {
    const float a = 3.14159265f * 0.5f + static_cast<float>(i) * 3.14159265f / 5.0f;
    const float rr = (i % 2) ? ri : r;
    v[i] = c + vec2(std::cos(a), std::sin(a)) * rr;
  }
  return polygon(p, v);
}

// A ring (annulus) between radii r - w/2 and r + w/2.
inline float ring(vec2 p, vec2 c, float r, float w) { return std::abs(glm::length(p - c) - r) - w * 0.5f; }

inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }

// Deterministic value noise in 0..1 for textures; `seed` picks a different field.
inline float hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}
// Tileable when `period` cells span the picture (x and y wrap at period).
inline float valueNoise(float x, float y, int period, uint32_t seed) {
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
  auto w = [period](int i) { return ((i % period) + period) % period; };
  const float a = hash(w(xi), w(yi), seed), b = hash(w(xi + 1), w(yi), seed);
  const float c = hash(w(xi), w(yi + 1), seed), d = hash(w(xi + 1), w(yi + 1), seed);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
// Fractal noise over four octaves, tileable over `period` base cells.
inline float fbm(float x, float y, int period, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < 4; ++o) {
    sum += amp * valueNoise(x, y, period, seed + static_cast<uint32_t>(o));
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace tt::sdf
