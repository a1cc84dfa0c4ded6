#include "platform/render/texture_gen.h"

#include "platform/render/sdf.h"
#include "platform/render/sprites.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

namespace tt {

namespace {

using glm::vec2;
using sdf::coverage;

// A texel with its tint mask (see the header): t = 1 tinted by the material colour.
struct Texel {
  float r, g, b, t;
};

Texel tinted(float level) { return {level, level, level, 1}; }
Texel fixedColor(float r, float g, float b) { return {r, g, b, 0}; }
Texel mix(const Texel& a, const Texel& b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.t + (b.t - a.t) * k};
}
Texel shade(const Texel& a, float k) { return {a.r * k, a.g * k, a.b * k, a.t}; }

Bitmap paint(int w, int h, const std::function<Texel(float u, float v)>& fn) {
  Bitmap img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Texel t = fn((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                         (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      img.set(x, y, {t.r, t.g, t.b, t.t});
    }
  return img;
}

// ---- cans ----------------------------------------------------------------------------------
// Can pictures are 512 x 256: u goes once around, v bottom to top; in "visual" coordinates
// (X = u, Y = v / 2) one unit is the same length in both directions on the can.
constexpr int kCanW = 512, kCanH = 256;
constexpr float kCanPx = 1.0f / kCanW;  // one texel in visual units

const Texel kRim = fixedColor(0.78f, 0.80f, 0.83f);
const Texel kWhite = fixedColor(0.97f, 0.97f, 0.95f);
const Texel kInk = fixedColor(0.08f, 0.08f, 0.09f);
const Texel kYellow = fixedColor(1.0f, 0.80f, 0.05f);

// The metal rims top and bottom, with a pressed groove, around whatever label `body` draws.
Bitmap canPicture(const std::function<Texel(float X, float Y)>& body) {
  return paint(kCanW, kCanH, [&](float u, float v) {
    const float X = u, Y = v * 0.5f;
    const float edge = std::min(v, 1 - v);  // 0 at the can's ends
    if (edge < 0.075f) {
      // A brushed look and a darker groove line near the label.
      const float groove = std::exp(-std::pow((edge - 0.045f) / 0.008f, 2.0f));
      const float brush = 0.96f + 0.04f * sdf::hash(static_cast<int>(v * kCanH), 7, 11);
      return shade(kRim, brush * (1 - 0.35f * groove));
    }
    Texel t = body(X, Y);
    // A thin white line where the label meets the rims, and a soft fade into them.
    const float line = coverage(std::abs(edge - 0.09f) - 0.004f, 0.5f / kCanH);
    t = mix(t, kWhite, line);
    return t;
  });
}

// The distance in u around the can, wrapped (0.99 and 0.01 are 0.02 apart).
float wrapDx(float a, float b) {
  float d = std::fmod(std::abs(a - b), 1.0f);
  return std::min(d, 1 - d);
}

Bitmap canStripes() {
  return canPicture([](float X, float Y) {
    // Diagonal stripes: 12 around (a whole number, so the pattern closes at the seam).
    const float s = std::fmod((X * 12 + Y * 12) + 100.0f, 1.0f);
    const float d = (std::abs(s - 0.5f) - 0.22f) / 12.0f;
    return mix(tinted(1), kWhite, coverage(-d, kCanPx));
  });
}

Bitmap canRings() {
  return canPicture([](float X, float Y) {
    (void)X;
    Texel t = tinted(1);
    const float v = Y * 2;
    // Two white rings and a deeper band of the can's colour between them.
    t = mix(t, tinted(0.62f), coverage(std::abs(v - 0.5f) - 0.09f, kCanPx * 2));
    t = mix(t, kWhite, coverage(std::abs(v - 0.33f) - 0.035f, kCanPx * 2));
    t = mix(t, kWhite, coverage(std::abs(v - 0.67f) - 0.035f, kCanPx * 2));
    return t;
  });
}

Bitmap canBand() {
  return canPicture([](float X, float Y) {
    Texel t = tinted(1);
    const float v = Y * 2;
    // A white band with an oval badge at the front (u = 0.5) and the back (u = 0).
    const float bandD = (std::abs(v - 0.5f) - 0.14f) * 0.5f;
    t = mix(t, kWhite, coverage(bandD, kCanPx));
    for (float cx : {0.5f, 0.0f}) {
      const vec2 p(wrapDx(X, cx), Y - 0.25f);
      const float oval = glm::length(p / vec2(0.11f, 0.095f)) - 1;
      t = mix(t, tinted(0.7f), coverage(oval * 0.09f, kCanPx));
      t = mix(t, kWhite, coverage(sdf::star(p, vec2(0), 0.055f, 0.024f), kCanPx));
    }
    // A swoosh under the band.
    const float sw = std::abs(v - (0.25f + 0.05f * std::sin(X * 6.2831853f * 2))) - 0.018f;
    t = mix(t, kWhite, coverage(sw * 0.5f, kCanPx));
    return t;
  });
}

Bitmap canDots() {
  return canPicture([](float X, float Y) {
    Texel t = tinted(1);
    // A staggered grid of dots, 10 around.
    const float cell = 0.1f;
    const int row = static_cast<int>(std::floor(Y / cell));
    const float off = (row % 2) ? cell * 0.5f : 0;
    const vec2 q(std::fmod(X + off + 1, cell) - cell * 0.5f, std::fmod(Y, cell) - cell * 0.5f);
    t = mix(t, kWhite, coverage(glm::length(q) - cell * 0.28f, kCanPx));
    return t;
  });
}

Bitmap canWave() {
  return canPicture([](float X, float Y) {
    const float v = Y * 2;
    const float wave = 0.5f + 0.08f * std::sin(X * 6.2831853f * 3);
    Texel t = v < wave ? tinted(1) : tinted(0.55f);
    t = mix(t, kWhite, coverage((std::abs(v - wave) - 0.03f) * 0.5f, kCanPx));
    // Bubbles in the lower half.
    for (int i = 0; i < 9; ++i) {
      const vec2 c(static_cast<float>(i) / 9 + 0.03f * std::sin(static_cast<float>(i) * 2.1f),
                   0.06f + 0.08f * sdf::hash(i, 3, 5));
      const float d = sdf::ring(vec2(wrapDx(X, c.x), Y - c.y), vec2(0), 0.012f + 0.008f * sdf::hash(i, 4, 5), 0.004f);
      t = mix(t, kWhite, coverage(d, kCanPx));
    }
    return t;
  });
}

Bitmap canPlain() {
  return canPicture([](float X, float Y) {
    (void)X;
    const float v = Y * 2;
    // A gentle top-to-bottom sheen so a plain can is not flat.
    return tinted(0.9f + 0.1f * v);
  });
}

// A bomb: a dark body, a wide black-and-yellow hazard band, and on the front and the back a
// warning triangle with an exclamation mark, so it reads as dangerous in grey too.
Bitmap canBomb() {
  return canPicture([](float X, float Y) {
    const float v = Y * 2;
    Texel t = tinted(0.22f);
    // Hazard band: diagonal stripes, 10 around.
    const float band = std::abs(v - 0.5f) - 0.2f;
    const float s = std::fmod(X * 10 + v * 1.5f + 100.0f, 1.0f);
    const Texel hazard = mix(kYellow, kInk, coverage((std::abs(s - 0.5f) - 0.25f) / 10, kCanPx));
    t = mix(t, hazard, coverage(band * 0.5f, kCanPx));
    t = mix(t, kInk, coverage((std::abs(band) - 0.015f) * 0.5f, kCanPx));
    for (float cx : {0.5f, 0.0f}) {
      const vec2 p(wrapDx(X, cx), Y - 0.245f);
      const vec2 tri[] = {{-0.13f, -0.1f}, {0.13f, -0.1f}, {0.0f, 0.125f}};
      const float d = sdf::polygon(p, tri);
      t = mix(t, kWhite, coverage(d - 0.03f, kCanPx));
      t = mix(t, kInk, coverage(d - 0.012f, kCanPx));
      t = mix(t, kYellow, coverage(d + 0.006f, kCanPx));
      const float mark = sdf::unite(sdf::segment(p, vec2(0, -0.005f), vec2(0, 0.06f), 0.014f),
                                    sdf::circle(p, vec2(0, -0.05f), 0.016f));
      t = mix(t, kInk, coverage(mark, kCanPx));
    }
    return t;
  });
}

// ---- surfaces ------------------------------------------------------------------------------
constexpr int kSurf = 512;

Bitmap wood() {
  // Horizontal planks of slightly different tones with long grain and dark joints.
  return paint(kSurf, kSurf, [](float u, float v) {
    const int planks = 4;
    const float pv = v * planks;
    const int plank = static_cast<int>(pv);
    const float inPlank = pv - static_cast<float>(plank);
    const float tone = 0.85f + 0.2f * sdf::hash(plank, 1, 21);
    const float grain = sdf::fbm(u * 2 + static_cast<float>(plank) * 0.37f, inPlank * 12, 2, 31 + static_cast<uint32_t>(plank));
    const float rings = 0.5f + 0.5f * std::sin((inPlank * 9 + grain * 6) * 3.14159f);
    const float k = tone * (0.78f + 0.16f * rings + 0.1f * grain);
    Texel t{0.78f * k, 0.55f * k, 0.33f * k, 1};
    const float joint = std::min(inPlank, 1 - inPlank) * kSurf / planks;  // texels to a joint
    t = shade(t, 0.55f + 0.45f * std::clamp(joint / 2.5f, 0.0f, 1.0f));
    // Butt joints at a random place per plank.
    const float cut = std::fmod(u + sdf::hash(plank, 2, 21), 1.0f);
    t = shade(t, 0.6f + 0.4f * std::clamp(std::min(cut, 1 - cut) * kSurf / 2.0f, 0.0f, 1.0f));
    return t;
  });
}

Bitmap brick() {
  return paint(kSurf, kSurf, [](float u, float v) {
    const int rows = 8, cols = 4;
    const float rv = v * rows;
    const int row = static_cast<int>(rv);
    const float cu = u * cols + ((row % 2) ? 0.5f : 0.0f);
    const int col = static_cast<int>(std::floor(cu));
    const float fx = cu - std::floor(cu), fy = rv - static_cast<float>(row);
    // Distance to the mortar in texels.
    const float dx = std::min(fx, 1 - fx) * kSurf / cols, dy = std::min(fy, 1 - fy) * kSurf / rows;
    const float dm = std::min(dx, dy);
    const float n = sdf::fbm(u * 8, v * 8, 8, 41);
    const float tone = 0.82f + 0.22f * sdf::hash(col & 7, row, 43);
    Texel b{0.72f * tone, 0.36f * tone, 0.26f * tone, 1};
    b = shade(b, 0.88f + 0.2f * n);
    // Bricks are slightly rounded at their edges; mortar is a light warm grey.
    b = shade(b, 0.8f + 0.2f * std::clamp((dm - 3) / 5, 0.0f, 1.0f));
    const Texel mortar{0.80f * (0.9f + 0.1f * n), 0.77f * (0.9f + 0.1f * n), 0.72f * (0.9f + 0.1f * n), 1};
    return mix(mortar, b, std::clamp((dm - 2.5f) / 1.5f, 0.0f, 1.0f));
  });
}

Bitmap tiles() {
  return paint(kSurf, kSurf, [](float u, float v) {
    const int n = 8;
    const float fx = u * n - std::floor(u * n), fy = v * n - std::floor(v * n);
    const int cx = static_cast<int>(u * n), cy = static_cast<int>(v * n);
    const float d = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * kSurf / n;
    const float tone = 0.94f + 0.06f * sdf::hash(cx, cy, 51);
    Texel t{0.96f * tone, 0.94f * tone, 0.90f * tone, 1};
    // A glazed bevel: lighter towards the top-left of each tile.
    t = shade(t, 0.94f + 0.06f * (1 - fx) * fy);
    const Texel grout{0.70f, 0.70f, 0.68f, 1};
    return mix(grout, t, std::clamp((d - 1.5f) / 1.5f, 0.0f, 1.0f));
  });
}

Bitmap floorTiles() {
  // Large stone tiles, four across, warm and slightly mottled.
  return paint(kSurf, kSurf, [](float u, float v) {
    const int n = 4;
    const float fx = u * n - std::floor(u * n), fy = v * n - std::floor(v * n);
    const int cx = static_cast<int>(u * n), cy = static_cast<int>(v * n);
    const float d = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * kSurf / n;
    const float m = sdf::fbm(u * 6, v * 6, 6, 61);
    const float tone = (0.9f + 0.1f * sdf::hash(cx, cy, 63)) * (0.88f + 0.18f * m);
    Texel t{0.86f * tone, 0.80f * tone, 0.72f * tone, 1};
    const Texel grout{0.55f, 0.52f, 0.48f, 1};
    return mix(grout, t, std::clamp((d - 1.5f) / 2.0f, 0.0f, 1.0f));
  });
}

Bitmap metal() {
  return paint(256, 256, [](float u, float v) {
    const float brush = sdf::fbm(u * 64, v * 2, 64, 71);
    const float k = 0.82f + 0.14f * brush;
    return Texel{k, k, k * 1.02f, 1};
  });
}

Bitmap checker() {
  return paint(256, 256, [](float u, float v) {
    const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
    return tinted(odd ? 0.75f : 1.0f);
  });
}

// ---- rooms ---------------------------------------------------------------------------------
// Each quarter of the levels stands in its own room (tools/scenes/rooms.py): these are their
// walls and floors, tinted by the material colour so one picture serves a room's own paint.

// Garden fence: four upright boards a tile with dark gaps, grain and two nail heads each, their
// tops cut in points against the sky colour the room gives the trim.
Bitmap fence() {
  return paint(kSurf, kSurf, [](float u, float v) {
    const int boards = 4;
    const float bu = u * boards;
    const int board = static_cast<int>(bu);
    const float in = bu - static_cast<float>(board);
    const float gap = std::min(in, 1 - in) * kSurf / boards;  // texels to a gap
    const float tone = 0.86f + 0.16f * sdf::hash(board, 3, 101);
    const float grain = sdf::fbm(in * 3 + static_cast<float>(board), v * 10, 4, 103 + static_cast<uint32_t>(board));
    Texel t = tinted(tone * (0.8f + 0.2f * grain));
    // A darker weathered foot and a lighter top.
    t = shade(t, 0.82f + 0.18f * std::clamp(v * 1.6f, 0.0f, 1.0f));
    // The two cross rails behind show through the gaps; nails where a board meets a rail.
    const bool rail = std::abs(v - 0.22f) < 0.035f || std::abs(v - 0.78f) < 0.035f;
    t = mix(rail ? shade(tinted(0.7f), 0.8f) : fixedColor(0.16f, 0.13f, 0.1f), t, std::clamp((gap - 2.5f) / 2, 0.0f, 1.0f));
    for (float nv : {0.22f, 0.78f}) {
      const float d = glm::length(vec2((in - 0.5f) * kSurf / boards, (v - nv) * kSurf)) - 3.5f;
      t = mix(t, fixedColor(0.35f, 0.36f, 0.38f), coverage(d, 1.2f));
    }
    return t;
  });
}

// Lawn: blades of light and dark green noise with the odd clover, tinted.
Bitmap grass() {
  return paint(kSurf, kSurf, [](float u, float v) {
    const float coarse = sdf::fbm(u * 4, v * 4, 4, 111);
    const float blades = sdf::fbm(u * 64, v * 16, 64, 113);
    Texel t = tinted(0.62f + 0.28f * coarse + 0.22f * (blades - 0.5f));
    const float clover = sdf::valueNoise(u * 24, v * 24, 24, 117);
    if (clover > 0.86f) t = shade(t, 1.15f);
    return t;
  });
}

// Fairground canvas: wide stripes of the material colour and white, with a woven texture and
// a hem of darker stitching along each seam.
Bitmap awning() {
  return paint(kSurf, kSurf, [](float u, float v) {
    const int stripes = 4;
    const float su = u * stripes;
    const float in = su - std::floor(su);
    const bool coloured = static_cast<int>(su) % 2 == 0;
    const float weave = 0.94f + 0.06f * std::sin(u * kSurf * 1.6f) * std::sin(v * kSurf * 1.6f);
    const float fold = 0.9f + 0.1f * std::cos(in * 2 * 3.14159265f);  // each stripe billows a little
    Texel t = coloured ? tinted(1.0f) : kWhite;
    t = shade(t, weave * fold);
    const float seam = std::min(in, 1 - in) * kSurf / stripes;
    return mix(shade(t, 0.75f), t, std::clamp((seam - 1.5f) / 1.5f, 0.0f, 1.0f));
  });
}

// Warehouse sheeting: corrugated metal ribs, tinted, with rivet rows, dents and rust streaks
// running down from the rivets.
Bitmap corrugated() {
  return paint(kSurf, kSurf, [](float u, float v) {
    const float ribs = 16;
    const float rib = 0.5f + 0.5f * std::cos(u * ribs * 2 * 3.14159265f);
    Texel t = tinted(0.66f + 0.3f * rib);
    t = shade(t, 0.92f + 0.08f * sdf::fbm(u * 8, v * 8, 8, 121));
    // A seam across with rivets, a sheet a tile high.
    const float seam = std::abs(v - 0.9f) * kSurf;
    t = mix(tinted(0.5f), t, std::clamp((seam - 2) / 2, 0.0f, 1.0f));
    const float cu = u * 8 - std::floor(u * 8);
    const float rivet = glm::length(vec2((cu - 0.5f) * kSurf / 8, (v - 0.86f) * kSurf)) - 3.5f;
    t = mix(t, tinted(1.05f), coverage(rivet, 1.2f));
    // Rust: streaks below some rivets, fading downwards.
    const int col = static_cast<int>(u * 8);
    if (sdf::hash(col, 5, 123) > 0.55f && v < 0.86f) {
      const float across = std::abs(cu - 0.5f) * kSurf / 8;
      const float k = std::clamp(1 - across / 5, 0.0f, 1.0f) * std::clamp(1 - (0.86f - v) * 3, 0.0f, 1.0f);
      t = mix(t, fixedColor(0.55f, 0.32f, 0.18f), 0.55f * k * (0.6f + 0.4f * sdf::fbm(u * 32, v * 4, 32, 125)));
    }
    return t;
  });
}

// Concrete floor: mottled grey slabs, two a tile, with saw-cut joints, tyre marks and oil
// stains; tinted.
Bitmap concrete() {
  return paint(kSurf, kSurf, [](float u, float v) {
    const float m = sdf::fbm(u * 6, v * 6, 6, 131);
    const float grit = sdf::hash(static_cast<int>(u * kSurf), static_cast<int>(v * kSurf), 133);
    Texel t = tinted(0.78f + 0.16f * m + 0.05f * (grit - 0.5f));
    const float stain = sdf::fbm(u * 3 + 7, v * 3, 3, 135);
    if (stain > 0.62f) t = shade(t, 1 - 0.5f * std::clamp((stain - 0.62f) * 5, 0.0f, 0.6f));
    const float fx = u * 2 - std::floor(u * 2), fy = v * 2 - std::floor(v * 2);
    const float joint = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * kSurf / 2;
    return mix(shade(t, 0.55f), t, std::clamp((joint - 1.0f) / 1.5f, 0.0f, 1.0f));
  });
}

// ---- level mechanics -----------------------------------------------------------------------

// Yellow and black diagonal stripes, untinted: the edge of anything that moves (lift trims,
// cage rims, switch plates), so a player learns that striped things move or act.
Bitmap hazard() {
  return paint(256, 256, [](float u, float v) {
    const float s = std::fmod((u + v) * 4 + 100.0f, 1.0f);  // four stripe pairs, tiling seamlessly
    const float edge = (std::abs(s - 0.5f) - 0.25f) * 256 / 4 / std::sqrt(2.0f);  // texels
    const float grime = 0.9f + 0.1f * sdf::fbm(u * 8, v * 8, 8, 81);
    return shade(mix(kYellow, kInk, std::clamp(0.5f - edge, 0.0f, 1.0f)), grime);
  });
}

// A turntable's top (a cylinder's cap: uv across the disc): eight wedges in two tones of the
// material colour, a white rim ring and a hub, so its turning can be seen even when slow.
Bitmap turntable() {
  return paint(512, 512, [](float u, float v) {
    const vec2 p(u - 0.5f, v - 0.5f);
    const float r = glm::length(p), px = 1.0f / 512;
    const float a = std::atan2(p.y, p.x) / (2 * 3.14159265f) + 0.5f;  // 0..1 around
    const float wedge = std::fmod(a * 8, 1.0f);
    const float split = (std::min(wedge, 1 - wedge) * r * 2 * 3.14159265f / 8);  // units to a seam
    Texel t = tinted(static_cast<int>(a * 8) % 2 ? 0.72f : 1.0f);
    t = mix(t, tinted(0.45f), coverage(split - 0.003f, px));
    // One arrow on the rim, pointing the way it turns.
    const vec2 q(std::fmod(a + 0.0625f, 1.0f), r);
    const vec2 tri[] = {{0.02f, 0.40f}, {0.02f, 0.46f}, {0.06f, 0.43f}};
    t = mix(t, kWhite, coverage(sdf::polygon(q, tri), 0.004f));
    t = mix(t, kWhite, coverage(sdf::ring(p, vec2(0), 0.475f, 0.02f), px));
    t = mix(t, fixedColor(0.55f, 0.57f, 0.6f), coverage(r - 0.08f, px));
    t = mix(t, kWhite, coverage(sdf::ring(p, vec2(0), 0.08f, 0.012f), px));
    return t;
  });
}

// The ball that splits: the material colour with a bright zigzag crack down the front and the
// back (a sphere's u = 0.5 faces the camera, u = 0 its back) and a few sparkles, so it reads as
// a ball that will come apart; its parts wear it too and show the crack's halves.
Bitmap splitBall() {
  return paint(512, 256, [](float u, float v) {
    Texel t = tinted(u < 0.5f ? 1.0f : 0.78f);
    const float zig = std::abs(std::fmod(v * 10 + 100.0f, 1.0f) - 0.5f) * 0.03f;  // in u
    for (float line : {0.5f, 0.0f}) {
      const float d = wrapDx(u, line + zig - 0.0075f) * 2 * 512 / 2;  // texels across, roughly
      t = mix(t, kYellow, coverage(d - 6, 1.5f));
      t = mix(t, kWhite, coverage(d - 2.5f, 1.5f));
    }
    for (int i = 0; i < 10; ++i) {
      const vec2 c(sdf::hash(i, 1, 91), 0.2f + 0.6f * sdf::hash(i, 2, 91));
      const vec2 p(wrapDx(u, c.x) * 2, v - c.y);
      t = mix(t, kWhite, coverage(sdf::star(p, vec2(0), 0.035f, 0.012f), 0.004f));
    }
    return t;
  });
}

// Wall posters: the UI's poster pictures on a quad, untinted, their transparent corners white.
Bitmap poster(const char* name) {
  Bitmap img = drawSprite(name);
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    const int a = img.pixels[i + 3];
    for (int k = 0; k < 3; ++k) img.pixels[i + static_cast<size_t>(k)] = static_cast<uint8_t>(std::min(255, img.pixels[i + static_cast<size_t>(k)] + 255 - a));
    img.pixels[i + 3] = 0;
  }
  return img;
}

struct Entry {
  TextureInfo info;
  Bitmap (*make)();
};

const std::vector<Entry>& entries() {
  static const std::vector<Entry> e = {
      {{"can_stripes", true, true}, canStripes}, {{"can_rings", true, true}, canRings},
      {{"can_band", true, true}, canBand},       {{"can_dots", true, true}, canDots},
      {{"can_wave", true, true}, canWave},       {{"can_plain", true, true}, canPlain},
      {{"bomb", true, true}, canBomb},           {{"wood", false, true}, wood},
      {{"brick", false, true}, brick},           {{"tiles", false, true}, tiles},
      {{"floor", false, true}, floorTiles},      {{"metal", false, true}, metal},
      {{"checker", false, true}, checker},
      {{"fence", false, true}, fence},           {{"grass", false, true}, grass},
      {{"awning", false, true}, awning},         {{"corrugated", false, true}, corrugated},
      {{"concrete", false, true}, concrete},
      {{"hazard", false, true}, hazard},         {{"turntable", false, false}, turntable},
      {{"split_ball", false, true}, splitBall},
      {{"poster_1", false, false}, [] { return poster("poster_1"); }},
      {{"poster_2", false, false}, [] { return poster("poster_2"); }},
      {{"poster_3", false, false}, [] { return poster("poster_3"); }},
      {{"poster_4", false, false}, [] { return poster("poster_4"); }},
  };
  return e;
}

}  // namespace

const std::vector<TextureInfo>& textureCatalog() {
  static const std::vector<TextureInfo> c = [] {
    std::vector<TextureInfo> out;
    for (auto& e : entries()) out.push_back(e.info);
    return out;
  }();
  return c;
}

const TextureInfo* findTexture(std::string_view name) {
  for (auto& t : textureCatalog())
    if (t.name == name) return &t;
  return nullptr;
}

Bitmap makeTexture(std::string_view name) {
  for (auto& e : entries())
    if (e.info.name == name) return e.make();
  assert(false && "makeTexture: unknown texture name (check findTexture first)");
  return Bitmap(1, 1);
}

}  // namespace tt
