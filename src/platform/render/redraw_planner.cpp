#include "platform/render/redraw_planner.h"

#include "platform/render/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tt {

uint64_t sceneSignature(const SceneDesc& scene, int width, int height, bool withContents) {
  // Everything drawing the scene reads, field by field (the structs have padding).
  uint64_t h = pictures::hashBytes(&width, sizeof(width));
  auto mix = [&](const auto& v) { h = pictures::hashBytes(&v, sizeof(v), h); };
  mix(scene.view);
  mix(scene.projection);
  mix(scene.eye);
  for (const Color* c : {&scene.clearColor, &scene.skyTop, &scene.skyHorizon, &scene.skyBottom, &scene.lightColor,
                         &scene.ambientSky, &scene.ambientGround})
    mix(*c);
  mix(height);
  mix(scene.skyGradient);
  mix(scene.hasLight);
  mix(scene.shadows);
  mix(scene.lightDirection);
  mix(scene.lightIntensity);
  mix(scene.shadowStrength);
  mix(scene.hazeDensity);
  if (!withContents) return h | 1;
  for (const DrawItem& it : scene.items) {
    mix(it.mesh);
    mix(it.model);
    mix(it.color);
    mix(it.shininess);
    mix(it.texture);
    mix(it.tiling);
    mix(it.castShadows);
  }
  for (const Billboard& b : scene.particles) {
    mix(b.position);
    mix(b.size);
    mix(b.rotation);
    mix(b.color);
  }
  return h | 1;  // never 0, which means none
}

namespace {

bool sameItem(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.model == b.model && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a && a.shininess == b.shininess && a.texture == b.texture &&
         a.tiling == b.tiling && a.castShadows == b.castShadows;
}

bool sameParticles(const std::vector<Billboard>& a, const std::vector<Billboard>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].position != b[i].position || a[i].size != b[i].size || a[i].rotation != b[i].rotation ||
        a[i].color.r != b[i].color.r || a[i].color.g != b[i].color.g || a[i].color.b != b[i].color.b ||
        a[i].color.a != b[i].color.a)
      return false;
  return true;
}

// Rectangles (x0, y0, x1, y1) merged wherever one rectangle round two costs less to draw than
// both: what a separate part saves in pixels against what drawing a part again costs (every
// item in it set up again), as so many pixels. At most four parts are kept.
std::vector<glm::vec4> gather(std::vector<glm::vec4> rs, float partCost) {
  auto areaOf = [](const glm::vec4& r) { return std::max(r.z - r.x, 0.0f) * std::max(r.w - r.y, 0.0f); };
  auto join = [](const glm::vec4& a, const glm::vec4& b) {
    return glm::vec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w));
  };
  for (;;) {
    float best = 1e30f;
    size_t bi = 0, bj = 0;
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j) {
        const float extra = areaOf(join(rs[i], rs[j])) - areaOf(rs[i]) - areaOf(rs[j]);
        if (extra < best) {
          best = extra;
          bi = i;
          bj = j;
        }
      }
    if (rs.size() < 2 || (best >= partCost && rs.size() <= 4)) return rs;
    rs[bi] = join(rs[bi], rs[bj]);
    rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

// A rectangle (x, y, width, height) kept within a width x height frame; empty ones are zero.
glm::ivec4 clampRect(const glm::ivec4& r, int width, int height) {
  const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
  const int x1 = std::clamp(r.x + r.z, 0, width), y1 = std::clamp(r.y + r.w, 0, height);
  if (x1 <= x0 || y1 <= y0) return glm::ivec4(0);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle holding both; an empty one adds nothing.
glm::ivec4 unite(const glm::ivec4& a, const glm::ivec4& b) {
  if (a.z <= 0 || a.w <= 0) return b;
  if (b.z <= 0 || b.w <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.z, b.x + b.z) - x0, std::max(a.y + a.w, b.y + b.w) - y0};
}

// The pixels the quads of two UI batches differ in: past the quads both start and end with,
// each one's own (six vertices a quad), with a pixel around for rounding.
glm::ivec4 changedQuads(const std::vector<BatchVertex>& a, const std::vector<BatchVertex>& b) {
  const size_t qa = a.size() / 6, qb = b.size() / 6;
  auto same = [&](size_t i, size_t j) { return std::memcmp(&a[i * 6], &b[j * 6], 6 * sizeof(BatchVertex)) == 0; };
  size_t head = 0;
  while (head < qa && head < qb && same(head, head)) ++head;
  size_t tail = 0;
  while (head + tail < qa && head + tail < qb && same(qa - 1 - tail, qb - 1 - tail)) ++tail;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto* list : {&a, &b})
    for (size_t i = head * 6; i < list->size() - tail * 6; ++i) {
      lo = glm::min(lo, (*list)[i].position);
      hi = glm::max(hi, (*list)[i].position);
    }
  if (lo.x > hi.x) return glm::ivec4(0);
  const int x0 = static_cast<int>(std::floor(lo.x)) - 1, y0 = static_cast<int>(std::floor(lo.y)) - 1;
  const int x1 = static_cast<int>(std::ceil(hi.x)) + 1, y1 = static_cast<int>(std::ceil(hi.y)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ScenePlan RedrawPlanner::plan(const SceneDesc& scene, const Mat4& lightViewProj, int width, int height, bool reuseStill) {
  ScenePlan p;
  const uint64_t sig = sceneSignature(scene, width, height, true);
  if (reuseStill && sig == sceneSignature_) {
    p.kind = ScenePlan::Same;
    return p;
  }
  const uint64_t setting = sceneSignature(scene, width, height, false);
  std::vector<size_t> barely;
  if (reuseStill && sceneSignature_ && setting == settingSignature_ &&
      changedArea(scene, lightViewProj, width, height, p.areas, p.shadowAreas, barely)) {
    // Only parts of the picture changed: worth it while they are small.
    int64_t pixels = 0;
    for (const glm::ivec4& r : p.areas) pixels += static_cast<int64_t>(r.z) * r.w;
    if (pixels * 2 < static_cast<int64_t>(width) * height) p.kind = ScenePlan::Parts;
  }
  if (p.kind != ScenePlan::Parts) {
    p.areas.clear();
    p.shadowAreas.clear();
  }
  sceneSignature_ = sig;
  settingSignature_ = setting;
  // What barely moved stays where it was last drawn, so that it is drawn again once it has
  // crept further than that (see kStill).
  std::vector<DrawItem> drawn = scene.items;
  if (p.kind == ScenePlan::Parts)
    for (size_t i : barely) drawn[i] = lastScene_.items[i];
  lastScene_.items = std::move(drawn);
  lastScene_.particles = scene.particles;
  lastLightViewProj_ = lightViewProj;
  return p;
}

bool RedrawPlanner::barelyMoved(const DrawItem& now, const DrawItem& was, const Mat4& viewProj, const Mat4& lightViewProj,
                                int width, int height) const {
  DrawItem moved = was;
  moved.model = now.model;
  if (!sameItem(moved, now)) return false;  // more than its place changed
  // Its box's corners, old and new, on the screen and in the shadow map: the mesh inside moves
  // no further than they do (to within the perspective's curve, far below this limit).
  const MeshBox& m = bounds_.box(now.mesh);
  const std::array<Vec4, 8> a = bounds_.clipCorners(now.mesh, viewProj * was.model),
                            b = bounds_.clipCorners(now.mesh, viewProj * now.model);
  const glm::vec2 half(0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height));
  const Mat4 lightShift = lightViewProj * (now.model - was.model);
  const float texelsPerUnit = 0.5f * static_cast<float>(shadowMapSize_);
  for (size_t c = 0; c < 8; ++c) {
    if (a[c].w < 1e-3f || b[c].w < 1e-3f) return false;
    const glm::vec2 d = (glm::vec2(b[c]) / b[c].w - glm::vec2(a[c]) / a[c].w) * half;
    if (glm::dot(d, d) > kStill * kStill) return false;
    // Orthographic light: a corner's shift in the map is the shift of the matrix applied to it.
    const Vec4 corner((c & 1) ? m.max.x : m.min.x, (c & 2) ? m.max.y : m.min.y, (c & 4) ? m.max.z : m.min.z, 1);
    const glm::vec2 t = glm::vec2(lightShift * corner) * texelsPerUnit;
    if (now.castShadows && glm::dot(t, t) > kStill * kStill) return false;
  }
  return true;
}

bool RedrawPlanner::changedArea(const SceneDesc& scene, const Mat4& lightViewProj, int width, int height,
                                std::vector<glm::ivec4>& areas, std::vector<glm::ivec4>& shadowAreas,
                                std::vector<size_t>& barely) const {
  const SceneDesc& last = lastScene_;
  if (scene.items.size() != last.items.size() || lightViewProj != lastLightViewProj_) return false;
  const Mat4 viewProj = scene.projection * scene.view;
  const bool shadows = scene.hasLight && scene.shadows;
  const Vec3 sweep = glm::normalize(scene.lightDirection);
  // How far a shadow can reach: across everything drawn.
  Vec3 lo(1e30f), hi(-1e30f);
  const Mat4 world(1);
  for (const DrawItem& it : scene.items) {
    Vec3 a, b;
    bounds_.boundsIn(it, world, a, b);
    lo = glm::min(lo, a);
    hi = glm::max(hi, b);
  }
  const float reach = glm::length(hi - lo) + 1.0f;
  bool behind = false;
  // The screen rectangle (NDC) of a world box, and with `cast` of the box swept along the
  // light as far as a shadow reaches, grown into `r`.
  auto add = [&](Vec3 bmin, Vec3 bmax, bool cast, glm::vec4& r) {
    // A little larger: the soft shadow's filter and the lookup's push along the normal.
    bmin -= Vec3(0.1f);
    bmax += Vec3(0.1f);
    for (int c = 0; c < (cast ? 16 : 8); ++c) {
      Vec3 p((c & 1) ? bmax.x : bmin.x, (c & 2) ? bmax.y : bmin.y, (c & 4) ? bmax.z : bmin.z);
      // Nothing is lower than the lowest thing drawn, so a shadow falling goes no further.
      if (c & 8) p += sweep * (sweep.y < -0.05f ? std::min((p.y - lo.y) / -sweep.y, reach) : reach);
      const Vec4 clip = viewProj * Vec4(p, 1);
      if (clip.w < 1e-3f) {
        behind = true;
        return;
      }
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      r = glm::vec4(glm::min(glm::vec2(r), ndc), glm::max(glm::vec2(r.z, r.w), ndc));
    }
  };
  const glm::vec4 none(1e30f, 1e30f, -1e30f, -1e30f);
  // Each moved thing's part of the screen and of the shadow map (its texels under the caster,
  // old place and new).
  std::vector<glm::vec4> screen, light;
  for (size_t i = 0; i < scene.items.size() && !behind; ++i) {
    const DrawItem& now = scene.items[i];
    const DrawItem& was = last.items[i];
    if (sameItem(now, was)) continue;
    if (barelyMoved(now, was, viewProj, lightViewProj, width, height)) {
      barely.push_back(i);
      continue;
    }
    glm::vec4 r = none, l = none;
    for (const DrawItem* it : {&now, &was}) {
      Vec3 a, b;
      bounds_.boundsIn(*it, world, a, b);
      const bool cast = shadows && it->castShadows && it->color.a >= 0.5f;
      add(a, b, cast, r);
      if (!cast) continue;
      bounds_.boundsIn(*it, lightViewProj, a, b);  // orthographic: w is 1
      l = glm::vec4(glm::min(glm::vec2(l), glm::vec2(a)), glm::max(glm::vec2(l.z, l.w), glm::vec2(b)));
    }
    if (r.x <= r.z) screen.push_back(r);
    if (l.x <= l.z) light.push_back(l);
  }
  if (!sameParticles(scene.particles, last.particles)) {
    glm::vec4 r = none;
    for (const auto* list : {&scene.particles, &last.particles})
      for (const Billboard& p : *list) add(p.position - Vec3(p.size), p.position + Vec3(p.size), false, r);
    if (r.x <= r.z) screen.push_back(r);
  }
  if (behind) return false;
  // To pixels (and texels) of a size x size target: a pixel wider for rounding on the screen,
  // the shadow filter's reach in the map; clamped to it.
  auto toPixels = [](const glm::vec4& r, glm::ivec2 size, float grow0, float grow1) {
    const int x0 = std::clamp(static_cast<int>(std::floor((r.x * 0.5f + 0.5f) * size.x + grow0)), 0, size.x);
    const int y0 = std::clamp(static_cast<int>(std::floor((r.y * 0.5f + 0.5f) * size.y + grow0)), 0, size.y);
    const int x1 = std::clamp(static_cast<int>(std::ceil((r.z * 0.5f + 0.5f) * size.x + grow1)), 0, size.x);
    const int y1 = std::clamp(static_cast<int>(std::ceil((r.w * 0.5f + 0.5f) * size.y + grow1)), 0, size.y);
    return glm::ivec4(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  };
  // A part costs about as much to set up as drawing a fortieth of the screen's pixels again
  // (NDC spans 2 x 2; measured on level 60, a turntable and a lift on either side).
  constexpr float kPartCost = 0.1f;
  areas.clear();
  for (const glm::vec4& r : gather(screen, kPartCost)) {
    const glm::ivec4 px = toPixels(r, {width, height}, -1, 1);
    if (px.z > 0 && px.w > 0) areas.push_back(px);
  }
  shadowAreas.clear();
  const int size = shadowMapSize_;
  for (const glm::vec4& l : gather(light, kPartCost)) {
    const glm::ivec4 tx = toPixels(l, {size, size}, -2, 3);
    if (tx.z > 0 && tx.w > 0) shadowAreas.push_back(tx);
  }
  return true;
}

std::vector<glm::ivec4> RedrawPlanner::smoothedAreas(const std::vector<glm::ivec4>& areas, int width, int height) {
  // The smoothing reads a few pixels round each one it writes.
  const int m = 6;
  std::vector<glm::ivec4> out;
  for (const glm::ivec4& a : areas) out.push_back(clampRect(glm::ivec4(a.x - m, a.y - m, a.z + 2 * m, a.w + 2 * m), width, height));
  return out;
}

RedrawPlanner::WindowPlan RedrawPlanner::windowParts(const std::vector<glm::ivec4>& sceneAreas,
                                                     const std::vector<BatchVertex>& shownUi,
                                                     const std::vector<BatchVertex>& ui, int width, int height) {
  WindowPlan w;
  w.parts = sceneAreas;
  if (const glm::ivec4 r = clampRect(changedQuads(shownUi, ui), width, height); r.z > 0) w.parts.push_back(r);
  if (w.parts.empty()) return w;
  int64_t pixels = 0;
  glm::ivec4 all(0);
  for (const glm::ivec4& r : w.parts) {
    pixels += static_cast<int64_t>(r.z) * r.w;
    all = unite(all, r);
  }
  // Much of the window: at once, without the scissor.
  const glm::ivec4 whole(0, 0, width, height);
  if (pixels * 2 > static_cast<int64_t>(width) * height) w.parts.assign(1, whole);
  w.damage = w.parts.size() == 1 ? w.parts[0] : all;
  return w;
}

ShownFrame::Change ShownFrame::compare(const SceneDesc& scene, const std::vector<BatchVertex>& ui, int width, int height) {
  const uint64_t sig = sceneSignature(scene, width, height, true);
  const bool sameScene = sig == scene_;
  const bool sameUi =
      ui.size() == ui_.size() && (ui.empty() || std::memcmp(ui.data(), ui_.data(), ui.size() * sizeof(BatchVertex)) == 0);
  if (sameScene && sameUi) return Nothing;
  scene_ = sig;
  ui_ = ui;
  return sameScene ? UiOnly : Scene;
}

}  // namespace tt
