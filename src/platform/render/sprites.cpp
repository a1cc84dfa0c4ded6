/*
 * Draws the game's icons, wall posters and hint pictures from signed distance functions and packs
 * them into one atlas image. A drawing function makes a canvas, lays shapes on it from back to
 * front as float colours and turns the result into a bitmap with finish(), which comes last. A
 * single table ties names to drawing functions, and the name list, the drawing by name and the
 * atlas build read it, so they agree on names and order. buildSpriteAtlas() draws and packs in one
 * go, while spriteNames(), drawSprite() and packSpriteAtlas() offer the same steps separately.
 */
#include "platform/render/sprites.h"

#include "platform/render/sdf.h"

#include <cassert>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace tt {

namespace {

using glm::vec2;
using sdf::coverage;

// Layers composited "over" in premultiplied colour. Coordinates run -1..1 across the sprite's
// shorter side, y up.
class Canvas {
 public:
  // Both sizes must be above zero, as the shorter one divides here.
  Canvas(int w, int h) : img_(w, h), buf_(static_cast<size_t>(w) * h) {
    // Units per pixel: the shorter side spans 2 units, so 128 x 128 gives 2 / 128 = 0.015625 and
    // 192 x 256 gives 2 / 192, about 0.0104.
    scale_ = 2.0f / static_cast<float>(std::min(w, h));
  }
  float pixel() const { return scale_; }
  // Half the sprite's size in units: (1, 1) for a square, (1, 1.333) for 192 x 256.
  vec2 extent() const { return vec2(img_.width, img_.height) * scale_ * 0.5f; }

  // Fills where d < 0 with the colour (straight alpha in), anti-aliased over one pixel;
  // `blur` widens the edge (soft shadows).
  void fill(const std::function<float(vec2)>& d, Rgba c, float blur = 0) {
    // The blur adds to the one-pixel edge width, so 0 gives a plain anti-aliased edge. The
    // callback runs for every pixel before fill() returns, which is why callers may capture locals
    // and loop counters by reference.
    forEach([&](vec2 p, Rgba& dst) { over(dst, c, coverage(d(p), scale_ + blur)); });
  }
  // A vertical gradient from `bottom` to `top` over y in [y0, y1] inside the shape.
  void gradient(const std::function<float(vec2)>& d, Rgba bottom, Rgba top, float y0, float y1) {
    forEach([&](vec2 p, Rgba& dst) {
      // Clamped, so the colour stays flat below y0 and above y1; y0 and y1 must differ. With -0.8
      // and 0.8, y = 0 gives k = 0.5, the even mix of both colours.
      const float k = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
      // The mix is made in straight alpha, as over() expects, and is multiplied by alpha only
      // there.
      const Rgba c{bottom.r + (top.r - bottom.r) * k, bottom.g + (top.g - bottom.g) * k,
                   bottom.b + (top.b - bottom.b) * k, bottom.a + (top.a - bottom.a) * k};
      over(dst, c, coverage(d(p), scale_));
    });
  }
  // Paints with a colour chosen per point.
  void paint(const std::function<float(vec2)>& d, const std::function<Rgba(vec2)>& c) {
    // The colour function is called for every pixel, including those outside the shape, so it must
    // give a valid colour anywhere on the canvas.
    forEach([&](vec2 p, Rgba& dst) { over(dst, c(p), coverage(d(p), scale_)); });
  }
  // Clears where d < 0 (cut-outs).
  void erase(const std::function<float(vec2)>& d) {
    forEach([&](vec2 p, Rgba& dst) {
      const float k = 1 - coverage(d(p), scale_);
      dst = {dst.r * k, dst.g * k, dst.b * k, dst.a * k};
    });
  }

  // Writes the float buffer into the bitmap, colours still premultiplied. Row 0 of the bitmap is
  // the bottom of the picture, as y points up here. The image is moved out, so the canvas must not
  // be drawn on or finished again afterwards.
  Bitmap finish() {
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x) img_.set(x, y, buf_[static_cast<size_t>(y) * img_.width + x]);
    // A member is not moved implicitly on return; without the move the whole image would be
    // copied.
    return std::move(img_);
  }

 private:
  // The source colour has straight alpha and is premultiplied here; the destination is
  // premultiplied already. White at half coverage over a shadow of alpha 0.28 gives a = 0.5,
  // colour 0 + 1 * 0.5 = 0.5 and alpha 0.5 + 0.28 * 0.5 = 0.64.
  static void over(Rgba& dst, const Rgba& c, float cov) {
    const float a = c.a * cov;
    dst.r = c.r * a + dst.r * (1 - a);
    dst.g = c.g * a + dst.g * (1 - a);
    dst.b = c.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
  }
  void forEach(const std::function<void(vec2, Rgba&)>& fn) {
    const vec2 half = extent();
    for (int y = 0; y < img_.height; ++y)
      for (int x = 0; x < img_.width; ++x) {
        // Samples at pixel centres, which keeps the sprite symmetric about the origin: at 128 wide
        // the first column is at 0.5 * 0.015625 - 1 = -0.992 and the last at +0.992.
        const vec2 p((static_cast<float>(x) + 0.5f) * scale_ - half.x, (static_cast<float>(y) + 0.5f) * scale_ - half.y);
        fn(p, buf_[static_cast<size_t>(y) * img_.width + x]);
      }
  }
  Bitmap img_;
  std::vector<Rgba> buf_;
  float scale_;
};

constexpr Rgba kWhite{1, 1, 1, 1};
// Straight alpha like the other colours given to fill(): black at 28 percent.
constexpr Rgba kShadow{0, 0, 0, 0.28f};
constexpr Rgba kInk{0.16f, 0.16f, 0.2f, 1};

// Icons are white (tinted by the Bitmap colour) with a soft drop shadow under them.
void icon(Canvas& c, const std::function<float(vec2)>& d) {
  // Looking up the shape 0.06 above p moves the shadow 0.06 down, nearly 4 pixels at 128. It has
  // to be filled before the white, which then covers all but the part that sticks out.
  c.fill([&](vec2 p) { return d(p + vec2(0, 0.06f)); }, kShadow, 0.06f);
  c.fill(d, kWhite);
}

Bitmap star(bool filled) {
  Canvas c(128, 128);
  // Taking 0.04 off a distance grows the shape by that much and rounds its points; adding to it,
  // as the fills below do, shrinks the shape.
  auto shape = [](vec2 p) { return sdf::star(p, vec2(0, -0.04f), 0.92f, 0.42f) - 0.04f; };
  c.fill([&](vec2 p) { return shape(p + vec2(0, 0.06f)); }, kShadow, 0.06f);
  if (filled) {
    // Fills the whole shape; the gradient then covers it except for a rim 0.09 wide, which remains
    // as the outline.
    c.fill(shape, {0.85f, 0.45f, 0.05f, 1});  // outline
    c.gradient([&](vec2 p) { return shape(p) + 0.09f; }, {1.0f, 0.62f, 0.05f, 1}, {1.0f, 0.90f, 0.25f, 1}, -0.8f, 0.8f);
    // A glossy highlight on the upper half.
    c.fill([&](vec2 p) { return sdf::intersect(shape(p) + 0.2f, -(p.y - 0.05f)); }, {1, 1, 0.85f, 0.35f});
  } else {
    c.fill(shape, {0.45f, 0.45f, 0.5f, 1});
    // The empty star uses the same silhouette with a rim of 0.1, so the filled and the empty one
    // line up when swapped.
    c.fill([&](vec2 p) { return shape(p) + 0.1f; }, {0.72f, 0.72f, 0.76f, 1});
  }
  return c.finish();
}

Bitmap lock() {
  Canvas c(128, 128);
  auto body = [](vec2 p) { return sdf::roundedBox(p, vec2(0, -0.3f), vec2(0.62f, 0.5f), 0.14f); };
  auto shackle = [](vec2 p) {
    // 0.25 - p.y is negative above y = 0.25, so only the upper half of the ring stays.
    const float arc = sdf::intersect(sdf::ring(p, vec2(0, 0.25f), 0.4f, 0.16f), 0.25f - p.y);
    // The two legs go on from the ends of the half ring at x = -0.4 and 0.4 down to y = -0.1. That
    // is below the body's top edge at -0.3 + 0.5 = 0.2, so no gap shows, and the body, painted
    // later, hides their ends.
    return sdf::unite(arc, sdf::unite(sdf::segment(p, vec2(-0.4f, 0.25f), vec2(-0.4f, -0.1f), 0.08f),
                                      sdf::segment(p, vec2(0.4f, 0.25f), vec2(0.4f, -0.1f), 0.08f)));
  };
  auto shape = [&](vec2 p) { return sdf::unite(body(p), shackle(p)); };
  c.fill([&](vec2 p) { return shape(p + vec2(0, 0.06f)); }, kShadow, 0.06f);
  c.fill(shackle, {0.62f, 0.64f, 0.7f, 1});
  // The gradient runs from -0.8 to 0.2, exactly the height of the body.
  c.gradient(body, {0.85f, 0.55f, 0.1f, 1}, {1.0f, 0.8f, 0.25f, 1}, -0.8f, 0.2f);
  // Keyhole.
  c.fill([](vec2 p) {
    return sdf::unite(sdf::circle(p, vec2(0, -0.22f), 0.12f), sdf::segment(p, vec2(0, -0.25f), vec2(0, -0.5f), 0.05f));
  }, {0.35f, 0.2f, 0.05f, 1});
  return c.finish();
}

Bitmap ball(bool used) {
  Canvas c(128, 128);
  auto disc = [](vec2 p) { return sdf::circle(p, vec2(0), 0.86f); };
  c.fill([&](vec2 p) { return disc(p + vec2(0, 0.06f)); }, kShadow, 0.06f);
  if (used) {
    // A used ball is a half-transparent grey disc with a faint ring. It returns early, skipping
    // the shading and the seams.
    c.fill(disc, {0.5f, 0.5f, 0.55f, 0.55f});
    c.fill([](vec2 p) { return sdf::ring(p, vec2(0), 0.62f, 0.1f); }, {1, 1, 1, 0.4f});
    return c.finish();
  }
  // A shaded ball with a seam and a highlight, lit from the upper left.
  c.paint(disc, [](vec2 p) {
    // Light falls off with the distance from (-0.35, 0.4): there l = 1 and the colour is (1, 0.42,
    // 0.3). The far rim is about 1.39 away, so l = 1 - 1.39 * 0.55 = 0.23 and red drops to about
    // 0.66.
    const float l = std::clamp(1.0f - glm::length(p - vec2(-0.35f, 0.4f)) * 0.55f, 0.0f, 1.0f);
    return Rgba{0.55f + 0.45f * l, 0.12f + 0.3f * l, 0.1f + 0.2f * l, 1};
  });
  // The seam is a piece of a large ring centred off the ball: radius 1 around x = -1.25 crosses
  // the middle line at x = -0.25. Clipping at 0.84 keeps it just inside the ball's edge at 0.86.
  // The next fill mirrors it on the right.
  c.fill([](vec2 p) { return sdf::intersect(sdf::ring(p, vec2(-1.25f, 0), 1.0f, 0.06f), glm::length(p) - 0.84f); },
         {1, 1, 1, 0.85f});
  c.fill([](vec2 p) { return sdf::intersect(sdf::ring(p, vec2(1.25f, 0), 1.0f, 0.06f), glm::length(p) - 0.84f); },
         {1, 1, 1, 0.85f});
  // Dividing x by 1.4 stretches the circle into an ellipse, 0.224 by 0.16 in half-axes. The value
  // is then no true distance sideways, which only makes the edge slightly softer there.
  c.fill([](vec2 p) { return glm::length((p - vec2(-0.35f, 0.42f)) / vec2(1.4f, 1.0f)) - 0.16f; }, {1, 1, 1, 0.7f});
  return c.finish();
}

float speakerShape(vec2 p) {
  const vec2 cone[] = {{-0.75f, -0.28f}, {-0.42f, -0.28f}, {0.02f, -0.68f}, {0.02f, 0.68f}, {-0.42f, 0.28f}, {-0.75f, 0.28f}};
  return sdf::polygon(p, cone) - 0.04f;
}

Bitmap sound(bool on) {
  Canvas c(128, 128);
  icon(c, [on](vec2 p) {
    float d = speakerShape(p);
    if (on) {
      for (float r : {0.38f, 0.68f}) {
        // Keeps the part of each ring where |y| < 0.75 * (x - 0.02), a wedge opening to the right
        // by about 37 degrees up and down, so that the rings become sound waves.
        const float arc = sdf::intersect(sdf::ring(p, vec2(0.02f, 0), r, 0.11f), std::abs(p.y) - 0.75f * (p.x - 0.02f));
        d = sdf::unite(d, arc);
      }
    } else {
      // Muted: two crossing strokes take the place of the waves, in the same area right of the
      // cone.
      d = sdf::unite(d, sdf::segment(p, vec2(0.28f, -0.3f), vec2(0.82f, 0.3f), 0.07f));
      d = sdf::unite(d, sdf::segment(p, vec2(0.28f, 0.3f), vec2(0.82f, -0.3f), 0.07f));
    }
    return d;
  });
  return c.finish();
}

Bitmap pause() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    // Two bars from 0.14 to 0.50 on either side of the middle, leaving a gap of 0.28.
    return sdf::unite(sdf::roundedBox(p, vec2(-0.32f, 0), vec2(0.18f, 0.68f), 0.08f),
                      sdf::roundedBox(p, vec2(0.32f, 0), vec2(0.18f, 0.68f), 0.08f));
  });
  return c.finish();
}

Bitmap play() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    // The triangle reaches further right than left so that it looks centred: its centroid is at x
    // = (-0.45 + 0.75 - 0.45) / 3 = -0.05.
    const vec2 tri[] = {{-0.45f, -0.7f}, {0.75f, 0}, {-0.45f, 0.7f}};
    return sdf::polygon(p, tri) - 0.06f;
  });
  return c.finish();
}

Bitmap next() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    const vec2 head[] = {{0.05f, -0.6f}, {0.75f, 0}, {0.05f, 0.6f}};
    // The shaft ends at x = -0.3 + 0.42 = 0.12, inside the head, which starts near 0, so the two
    // join without a seam.
    return sdf::unite(sdf::polygon(p, head) - 0.05f, sdf::roundedBox(p, vec2(-0.3f, 0), vec2(0.42f, 0.17f), 0.06f));
  });
  return c.finish();
}

Bitmap restart() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    // Three quarters of a ring with an arrow head at its open end.
    const float a = std::atan2(p.y, p.x);
    float d = sdf::ring(p, vec2(0), 0.55f, 0.17f);
    // Opens the ring between 0.35 and 1.55 radians, about 20 to 89 degrees, by pushing the
    // distance to at least 0.2. That is beyond the widest edge icon() uses, 0.016 + 0.06 for the
    // shadow, so nothing is painted in the gap.
    if (a > 0.35f && a < 1.55f) d = std::max(d, 0.2f);
    // The head sits over the lower end of the gap, where the ring stops near (0.52, 0.19).
    const vec2 head[] = {{0.25f, 0.42f}, {0.72f, 0.72f}, {0.65f, 0.12f}};
    return sdf::unite(d, sdf::polygon(p, head) - 0.03f);
  });
  return c.finish();
}

Bitmap home() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    const vec2 roof[] = {{-0.85f, 0.05f}, {0, 0.8f}, {0.85f, 0.05f}};
    float d = sdf::unite(sdf::polygon(p, roof) - 0.04f, sdf::roundedBox(p, vec2(0, -0.35f), vec2(0.55f, 0.45f), 0.06f));
    // The door is cut out of the shape and not painted over it, so the background shows through
    // it.
    return sdf::subtract(d, sdf::roundedBox(p, vec2(0, -0.45f), vec2(0.16f, 0.35f), 0.05f));
  });
  return c.finish();
}

Bitmap closeIcon() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    return sdf::unite(sdf::segment(p, vec2(-0.55f, -0.55f), vec2(0.55f, 0.55f), 0.14f),
                      sdf::segment(p, vec2(-0.55f, 0.55f), vec2(0.55f, -0.55f), 0.14f));
  });
  return c.finish();
}

Bitmap check() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    // Both strokes share the point (-0.18, -0.45), and their round ends make the corner smooth.
    return sdf::unite(sdf::segment(p, vec2(-0.6f, 0.0f), vec2(-0.18f, -0.45f), 0.14f),
                      sdf::segment(p, vec2(-0.18f, -0.45f), vec2(0.65f, 0.5f), 0.14f));
  });
  return c.finish();
}

Bitmap trophy() {
  Canvas c(128, 128);
  auto cup = [](vec2 p) {
    // The bowl is a disc cut flat at y = 0.75; uncut it would reach 0.35 + 0.55 = 0.9.
    float d = sdf::intersect(sdf::circle(p, vec2(0, 0.35f), 0.55f), p.y - 0.75f);
    // The handles are whole rings centred on the bowl's sides. Their inner halves vanish in the
    // union, as everything gets the same gradient.
    d = sdf::unite(d, sdf::ring(p, vec2(-0.55f, 0.35f), 0.2f, 0.09f));
    d = sdf::unite(d, sdf::ring(p, vec2(0.55f, 0.35f), 0.2f, 0.09f));
    d = sdf::unite(d, sdf::roundedBox(p, vec2(0, -0.35f), vec2(0.09f, 0.25f), 0.02f));
    return sdf::unite(d, sdf::roundedBox(p, vec2(0, -0.7f), vec2(0.42f, 0.12f), 0.05f));
  };
  c.fill([&](vec2 p) { return cup(p + vec2(0, 0.06f)); }, kShadow, 0.06f);
  c.gradient(cup, {0.9f, 0.55f, 0.05f, 1}, {1.0f, 0.88f, 0.3f, 1}, -0.8f, 0.8f);
  return c.finish();
}

Bitmap gear() {
  Canvas c(128, 128);
  icon(c, [](vec2 p) {
    // A wheel with eight teeth and a hole: the settings button.
    const float r = glm::length(p);
    const float a = std::atan2(p.y, p.x);
    // cos(8a) goes through eight periods in a full turn and meets itself where atan2 jumps from pi
    // to -pi. It is above 0.2 for about 44 percent of each period, which sets the width of a
    // tooth. At r = 0.7 the distance is -0.08 in a tooth and 0.1 between two; 0.24 - r opens the
    // hole.
    const float tooth = std::cos(a * 8.0f) > 0.2f ? 0.78f : 0.6f;
    return std::max(r - tooth, 0.24f - r);
  });
  return c.finish();
}

Bitmap circle() {
  Canvas c(128, 128);
  // Without a shadow, as the disc nearly fills the sprite: 0.02 is left at the border, a little
  // over a pixel, for the smoothed edge.
  c.fill([](vec2 p) { return sdf::circle(p, vec2(0), 0.98f); }, kWhite);
  return c.finish();
}

// A slider knob or toggle thumb: a white disc with a soft shadow and a faint rim.
Bitmap knob() {
  Canvas c(128, 128);
  c.fill([](vec2 p) { return sdf::circle(p + vec2(0, 0.08f), vec2(0), 0.84f); }, {0, 0, 0, 0.35f}, 0.1f);
  // The darker disc shows as a rim 0.08 wide around the face of radius 0.76 painted next.
  c.fill([](vec2 p) { return sdf::circle(p, vec2(0), 0.84f); }, {0.86f, 0.87f, 0.9f, 1});
  c.gradient([](vec2 p) { return sdf::circle(p, vec2(0), 0.76f); }, {0.93f, 0.94f, 0.96f, 1}, {1, 1, 1, 1}, -0.8f, 0.8f);
  return c.finish();
}

// The tutorial's pointing hand: a fist with the index finger up, white with a dark outline.
Bitmap hand() {
  Canvas c(128, 128);
  auto shape = [](vec2 p) {
    float d = sdf::segment(p, vec2(-0.12f, 0.05f), vec2(-0.12f, 0.78f), 0.15f);  // index finger
    d = sdf::unite(d, sdf::roundedBox(p, vec2(0.08f, -0.38f), vec2(0.45f, 0.42f), 0.22f));  // palm
    for (int i = 0; i < 3; ++i) {  // folded fingers
      const float x = 0.12f + 0.2f * static_cast<float>(i);
      // Each finger further right ends 0.05 lower: the tops are at 0.12, 0.07 and 0.02.
      d = sdf::unite(d, sdf::segment(p, vec2(x, -0.05f), vec2(x, 0.12f - 0.05f * static_cast<float>(i)), 0.11f));
    }
    d = sdf::unite(d, sdf::segment(p, vec2(-0.35f, -0.35f), vec2(-0.58f, -0.02f), 0.13f));  // thumb
    return d;
  };
  // The offset moves the shadow 0.04 right and 0.07 down. It is grown by 0.06 like the outline, so
  // it matches the outlined silhouette.
  c.fill([&](vec2 p) { return shape(p + vec2(-0.04f, 0.07f)) - 0.06f; }, kShadow, 0.06f);
  // The outline is the joined shape grown by 0.06 with the white laid over it. It follows only the
  // outside, with no lines between the fingers.
  c.fill([&](vec2 p) { return shape(p) - 0.06f; }, kInk);
  c.fill(shape, kWhite);
  // The cuff.
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(0.08f, -0.88f), vec2(0.4f, 0.1f), 0.04f); }, {0.3f, 0.55f, 0.95f, 1});
  return c.finish();
}

// ---- posters: small framed pictures for the walls ------------------------------------------
// 192 x 256, y in -1.33..1.33.
void frame(Canvas& c) {
  const vec2 e = c.extent();
  c.fill([&](vec2 p) { return sdf::roundedBox(p, vec2(0), e - vec2(0.02f), 0.04f); }, {0.98f, 0.97f, 0.94f, 1});
}
// The picture area inside the frame: half-size 0.9 by 1.233 on a poster. Pictures that run to the
// border are intersected with it so the frame stays visible.
float inner(Canvas& c, vec2 p) { return sdf::roundedBox(p, vec2(0), c.extent() - vec2(0.1f), 0.02f); }

Bitmap posterSunset() {
  Canvas c(192, 256);
  frame(c);
  c.gradient([&](vec2 p) { return inner(c, p); }, {1.0f, 0.55f, 0.35f, 1}, {0.35f, 0.45f, 0.85f, 1}, -0.3f, 1.2f);
  c.fill([&](vec2 p) { return sdf::intersect(inner(c, p), sdf::circle(p, vec2(0.15f, 0.05f), 0.38f)); }, {1.0f, 0.9f, 0.5f, 1});
  // The ridge polygons run past the poster's edges, to x = 1 and y = -1.4, and the clip trims them
  // to the picture. The nearer, darker ridge is filled second and covers the foot of this one.
  c.fill([&](vec2 p) {
    const vec2 m[] = {{-1.0f, -0.3f}, {-0.35f, 0.35f}, {0.05f, -0.05f}, {0.45f, 0.5f}, {1.0f, -0.2f}, {1.0f, -1.4f}, {-1.0f, -1.4f}};
    return sdf::intersect(inner(c, p), sdf::polygon(p, m));
  }, {0.3f, 0.2f, 0.45f, 1});
  c.fill([&](vec2 p) {
    const vec2 m[] = {{-1.0f, -0.75f}, {-0.4f, -0.3f}, {0.3f, -0.7f}, {1.0f, -0.45f}, {1.0f, -1.4f}, {-1.0f, -1.4f}};
    return sdf::intersect(inner(c, p), sdf::polygon(p, m));
  }, {0.18f, 0.14f, 0.3f, 1});
  return c.finish();
}

Bitmap posterTarget() {
  Canvas c(192, 256);
  frame(c);
  c.fill([&](vec2 p) { return inner(c, p); }, {0.16f, 0.62f, 0.6f, 1});
  const Rgba rings[] = {{0.95f, 0.95f, 0.9f, 1}, {0.93f, 0.3f, 0.3f, 1}, {0.95f, 0.95f, 0.9f, 1}, {0.93f, 0.3f, 0.3f, 1}};
  // Painted from the largest disc to the smallest, with radii 0.75, 0.57, 0.39 and 0.21; each
  // leaves a ring 0.18 wide of the one before. In the other order the largest would hide the rest.
  for (int i = 0; i < 4; ++i)
    c.fill([&](vec2 p) { return sdf::circle(p, vec2(0, 0.1f), 0.75f - 0.18f * static_cast<float>(i)); }, rings[i]);
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(0, -0.98f), vec2(0.62f, 0.1f), 0.05f); }, {0.98f, 0.85f, 0.3f, 1});
  return c.finish();
}

Bitmap posterCans() {
  Canvas c(192, 256);
  frame(c);
  c.gradient([&](vec2 p) { return inner(c, p); }, {0.98f, 0.8f, 0.35f, 1}, {1.0f, 0.93f, 0.6f, 1}, -1.2f, 1.2f);
  // A pyramid of three rows of cans.
  const Rgba colors[] = {{0.9f, 0.25f, 0.25f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.25f, 0.7f, 0.35f, 1}};
  // Counts the cans across all rows, so the colours keep rotating from one row to the next.
  int k = 0;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i <= 2 - row; ++i, ++k) {
      // Each row has one can fewer and starts 0.25 further right, half a can's spacing: x is -0.5,
      // 0, 0.5, then -0.25, 0.25, then 0. Rows are 0.55 apart and cans 0.5 high, which leaves a
      // thin gap.
      const vec2 ctr(-0.5f + 0.5f * static_cast<float>(i) + 0.25f * static_cast<float>(row), -0.75f + 0.55f * static_cast<float>(row));
      c.fill([&](vec2 p) { return sdf::roundedBox(p, ctr, vec2(0.2f, 0.25f), 0.05f); }, colors[k % 3]);
      c.fill([&](vec2 p) { return sdf::roundedBox(p, ctr, vec2(0.2f, 0.06f), 0.02f); }, {1, 1, 1, 0.9f});
    }
  c.fill([](vec2 p) { return sdf::circle(p, vec2(0.55f, 0.95f), 0.16f); }, {0.95f, 0.3f, 0.2f, 1});
  return c.finish();
}

Bitmap posterSea() {
  Canvas c(192, 256);
  frame(c);
  c.gradient([&](vec2 p) { return inner(c, p); }, {0.55f, 0.85f, 0.98f, 1}, {0.25f, 0.55f, 0.95f, 1}, -0.2f, 1.2f);
  // Negative below a wavy line, so it fills everything under it: the surface swings between y =
  // -0.41 and -0.29. The nearer water below uses a different wavelength and phase, so the two
  // lines do not run in parallel.
  c.fill([&](vec2 p) { return sdf::intersect(inner(c, p), p.y + 0.35f + 0.06f * std::sin(p.x * 9)); }, {0.1f, 0.4f, 0.75f, 1});
  c.fill([&](vec2 p) { return sdf::intersect(inner(c, p), p.y + 0.75f + 0.05f * std::sin(p.x * 7 + 1)); }, {0.05f, 0.3f, 0.6f, 1});
  // A sailing boat.
  c.fill([](vec2 p) {
    // Painted after the water, with the hull from -0.5 to -0.3 across the surface, so the boat
    // sits in front of it.
    const vec2 hull[] = {{-0.45f, -0.3f}, {0.45f, -0.3f}, {0.3f, -0.5f}, {-0.3f, -0.5f}};
    return sdf::polygon(p, hull);
  }, {0.55f, 0.3f, 0.18f, 1});
  c.fill([](vec2 p) {
    const vec2 sail[] = {{-0.02f, -0.22f}, {-0.02f, 0.7f}, {0.4f, -0.22f}};
    return sdf::polygon(p, sail);
  }, {0.98f, 0.98f, 0.96f, 1});
  c.fill([](vec2 p) {
    const vec2 sail[] = {{-0.07f, -0.22f}, {-0.07f, 0.5f}, {-0.35f, -0.22f}};
    return sdf::polygon(p, sail);
  }, {0.95f, 0.4f, 0.35f, 1});
  c.fill([](vec2 p) { return sdf::circle(p, vec2(-0.55f, 0.85f), 0.18f); }, {1.0f, 0.95f, 0.6f, 1});
  return c.finish();
}

// ---- mechanic hints ------------------------------------------------------------------------
// The small pictures of the cards that introduce each level mechanic the first time it comes:
// a can, and what the mechanic does to it or to the ball, in the game's own colours.
const Rgba kHintCan{0.91f, 0.26f, 0.17f, 1};
const Rgba kHintBall{0.9f, 0.22f, 0.21f, 1};
const Rgba kHintWood{0.72f, 0.5f, 0.3f, 1};
const Rgba kHintInk{0.13f, 0.19f, 0.29f, 1};
const Rgba kHintStripe{1.0f, 0.8f, 0.05f, 1};

void hintCan(Canvas& c, vec2 at, float s, Rgba colour) {
  c.fill([=](vec2 p) { return sdf::roundedBox(p, at, vec2(0.16f, 0.22f) * s, 0.04f * s); }, colour);
  c.fill([=](vec2 p) { return sdf::roundedBox(p, at + vec2(0, 0.02f) * s, vec2(0.16f, 0.05f) * s, 0.01f); },
         {1, 1, 1, 0.85f});
}
void hintBall(Canvas& c, vec2 at, float r) {
  c.fill([=](vec2 p) { return sdf::circle(p, at, r); }, kHintBall);
  // The highlight's offset and size are fractions of r, so it stays inside the ball at any size.
  c.fill([=](vec2 p) { return sdf::circle(p, at + vec2(-0.35f, 0.35f) * r, r * 0.3f); }, {1, 1, 1, 0.6f});
}
void hintArrow(Canvas& c, vec2 a, vec2 b, Rgba colour) {
  // a and b must differ, as a zero vector cannot be normalized. n is d turned a quarter turn to
  // the left and spreads the base of the head.
  const vec2 d = glm::normalize(b - a), n(-d.y, d.x);
  // The shaft stops 0.12 before the tip, within the 0.2 long head; drawn up to b, its round end
  // would stick out past the point.
  c.fill([=](vec2 p) { return sdf::segment(p, a, b - d * 0.12f, 0.045f); }, colour);
  const vec2 tri[] = {b, b - d * 0.2f + n * 0.12f, b - d * 0.2f - n * 0.12f};
  c.fill([=](vec2 p) { return sdf::polygon(p, tri); }, colour);
}

Bitmap hintLift() {  // a striped shelf with cans, arrows both ways
  Canvas c(160, 160);
  // The cans' bottoms at -0.02 - 0.22 = -0.24 dip just under the shelf's top at -0.23, and the
  // shelf, painted next, hides that.
  for (float x : {-0.35f, 0.0f, 0.35f}) hintCan(c, vec2(x, -0.02f), 1, kHintCan);
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(0, -0.3f), vec2(0.62f, 0.07f), 0.02f); }, kHintStripe);
  hintArrow(c, vec2(-0.2f, -0.6f), vec2(-0.85f, -0.6f), kHintInk);
  hintArrow(c, vec2(0.2f, -0.6f), vec2(0.85f, -0.6f), kHintInk);
  return c.finish();
}

Bitmap hintCage() {  // cans behind bars, a red switch beside
  Canvas c(160, 160);
  hintCan(c, vec2(-0.35f, -0.3f), 1, kHintCan);
  hintCan(c, vec2(-0.0f, -0.3f), 1, kHintCan);
  // Five bars from x = -0.58 to 0.18 in steps of 0.19, painted after the cans so that they stand
  // in front.
  for (int k = 0; k < 5; ++k) {
    const float x = -0.58f + 0.19f * static_cast<float>(k);
    c.fill([=](vec2 p) { return sdf::segment(p, vec2(x, -0.55f), vec2(x, 0.15f), 0.03f); }, {0.4f, 0.43f, 0.5f, 1});
  }
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(-0.2f, 0.17f), vec2(0.42f, 0.05f), 0.02f); }, kHintStripe);
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(0.65f, -0.45f), vec2(0.05f, 0.2f), 0.02f); }, kHintStripe);
  c.fill([](vec2 p) { return sdf::circle(p, vec2(0.65f, -0.15f), 0.17f); }, {0.88f, 0.16f, 0.14f, 1});
  hintArrow(c, vec2(-0.2f, 0.35f), vec2(-0.2f, 0.85f), kHintInk);
  return c.finish();
}

Bitmap hintTurntable() {  // cans round a disc, a curved arrow
  Canvas c(160, 160);
  // Scaling y by 2.6 flattens the circle into an ellipse of half-axes 0.75 and 0.29, a disc seen
  // at a slant.
  c.fill([](vec2 p) { vec2 q(p.x, (p.y + 0.2f) * 2.6f); return glm::length(q) - 0.75f; }, {0.36f, 0.6f, 0.86f, 1});
  // Comparing x with 0 exactly works because x is the literal from the list. The middle can stands
  // 0.07 higher, as if further back on the disc.
  for (float x : {-0.45f, 0.0f, 0.45f}) hintCan(c, vec2(x, 0.0f + (x == 0 ? 0.05f : -0.02f)), 0.9f, kHintCan);
  c.fill([](vec2 p) {
    // The ring is flattened in the same way, and only the part above y = 0.3 is kept; the triangle
    // below puts an arrow head on its right end.
    return sdf::intersect(sdf::ring(vec2(p.x, (p.y - 0.1f) * 1.6f), vec2(0), 0.8f, 0.08f), -(p.y - 0.3f));
  }, kHintInk);
  const vec2 tri[] = {{0.88f, 0.28f}, {0.62f, 0.3f}, {0.78f, 0.05f}};
  c.fill([&](vec2 p) { return sdf::polygon(p, tri); }, kHintInk);
  return c.finish();
}

Bitmap hintGlass() {  // a ball pressing a pane of glass in front of cans
  Canvas c(160, 160);
  hintCan(c, vec2(0.5f, -0.35f), 1, kHintCan);
  hintCan(c, vec2(0.5f, 0.12f), 1, kHintCan);
  // The pane's alpha of 0.75 lets some of the background through.
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(0.12f, -0.1f), vec2(0.07f, 0.6f), 0.02f); }, {0.7f, 0.9f, 1.0f, 0.75f});
  c.fill([](vec2 p) { return sdf::segment(p, vec2(0.1f, 0.3f), vec2(0.14f, 0.05f), 0.012f); }, {1, 1, 1, 0.9f});
  hintBall(c, vec2(-0.32f, -0.1f), 0.26f);
  hintArrow(c, vec2(-0.95f, -0.1f), vec2(-0.62f, -0.1f), kHintInk);
  return c.finish();
}

Bitmap hintSplit() {  // one ball becoming two
  Canvas c(160, 160);
  hintBall(c, vec2(-0.55f, -0.45f), 0.22f);
  hintArrow(c, vec2(-0.3f, -0.2f), vec2(0.15f, 0.5f), kHintInk);
  hintArrow(c, vec2(-0.25f, -0.3f), vec2(0.55f, -0.05f), kHintInk);
  hintBall(c, vec2(0.3f, 0.65f), 0.18f);
  hintBall(c, vec2(0.72f, 0.0f), 0.18f);
  return c.finish();
}

Bitmap hintCrate() {  // a crate on rails shoved into cans
  Canvas c(160, 160);
  hintCan(c, vec2(0.55f, -0.3f), 1, kHintCan);
  hintCan(c, vec2(0.55f, 0.17f), 1, kHintCan);
  // The rail goes first: the crate's bottom at -0.58 overlaps the rail's top at -0.57 and is
  // painted over it.
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(-0.05f, -0.6f), vec2(0.85f, 0.03f), 0.01f); }, {0.45f, 0.47f, 0.52f, 1});
  c.fill([](vec2 p) { return sdf::roundedBox(p, vec2(-0.05f, -0.3f), vec2(0.28f, 0.28f), 0.03f); }, kHintWood);
  c.fill([](vec2 p) {
    return sdf::unite(sdf::segment(p, vec2(-0.3f, -0.55f), vec2(0.2f, -0.05f), 0.035f),
                      sdf::segment(p, vec2(-0.3f, -0.05f), vec2(0.2f, -0.55f), 0.035f));
  }, {0.5f, 0.33f, 0.18f, 1});
  hintBall(c, vec2(-0.7f, 0.35f), 0.2f);
  hintArrow(c, vec2(-0.5f, 0.22f), vec2(-0.2f, 0.02f), kHintInk);
  return c.finish();
}

Bitmap hintBomb() {  // a bomb can bursting, cans flying off
  Canvas c(160, 160);
  // The smaller yellow star covers the middle of the orange one and leaves it as a rim; the bomb
  // can goes on top at the same centre.
  c.fill([](vec2 p) { return sdf::star(p, vec2(0, -0.1f), 0.75f, 0.4f); }, {1.0f, 0.62f, 0.1f, 1});
  c.fill([](vec2 p) { return sdf::star(p, vec2(0, -0.1f), 0.5f, 0.28f); }, {1.0f, 0.88f, 0.3f, 1});
  hintCan(c, vec2(0, -0.1f), 1.05f, {0.18f, 0.18f, 0.2f, 1});
  c.fill([](vec2 p) { return sdf::segment(p, vec2(0, 0.14f), vec2(0.08f, 0.32f), 0.025f); }, {0.25f, 0.25f, 0.25f, 1});
  hintCan(c, vec2(-0.75f, 0.55f), 0.7f, kHintCan);
  hintCan(c, vec2(0.75f, 0.5f), 0.7f, {0.23f, 0.7f, 0.45f, 1});
  return c.finish();
}

// A plain function pointer without arguments: functions that take a flag are wrapped in lambdas
// without captures, which convert to it. The names are string literals and live as long as the
// program.
struct Entry {
  const char* name;
  Bitmap (*draw)();
};

const std::vector<Entry>& entries() {
  // Built once, on first use. The order here is the packing order and that of spriteNames(). Names
  // must be unique, since lookups stop at the first match.
  static const std::vector<Entry> e = {
      {"star", [] { return star(true); }},       {"star_empty", [] { return star(false); }},
      {"lock", lock},                            {"ball", [] { return ball(false); }},
      {"ball_used", [] { return ball(true); }},  {"sound_on", [] { return sound(true); }},
      {"sound_off", [] { return sound(false); }}, {"pause", pause},
      {"play", play},                            {"next", next},
      {"restart", restart},                      {"home", home},
      {"close", closeIcon},                      {"check", check},
      {"trophy", trophy},                        {"circle", circle},
      {"gear", gear},
      {"knob", knob},                            {"hand", hand},
      {"poster_1", posterSunset},                {"poster_2", posterTarget},
      {"poster_3", posterCans},                  {"poster_4", posterSea},
      {"hint_lift", hintLift},                   {"hint_cage", hintCage},
      {"hint_turntable", hintTurntable},         {"hint_glass", hintGlass},
      {"hint_split", hintSplit},                 {"hint_crate", hintCrate},
      {"hint_bomb", hintBomb},
  };
  return e;
}

}  // namespace

// Null for an unknown name. The pointer refers into the atlas's own list, so it lasts only as long
// as that atlas and its list stay unchanged.
const SpriteRect* SpriteAtlas::find(std::string_view name) const {
  for (auto& s : sprites)
    if (s.name == name) return &s;
  return nullptr;
}

const std::vector<std::string>& spriteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (auto& e : entries()) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

Bitmap drawSprite(std::string_view name) {
  for (auto& e : entries())
    if (name == e.name) return e.draw();
  // Stops debug builds on an unknown name; with asserts compiled out the caller gets a 1 x 1
  // bitmap.
  assert(false && "drawSprite: unknown sprite name");
  return Bitmap(1, 1);
}

// Fills rows from left to right in the order given, with each row as high as its tallest sprite.
// Returns nothing if a sprite is empty, too wide or does not fit in the height left. An empty list
// is valid and gives an image 64 rows high.
std::optional<SpriteAtlas> packSpriteAtlas(const std::vector<std::pair<std::string, Bitmap>>& drawn) {
  // Shelf packing: sprites come in two sizes, so rows fill well.
  SpriteAtlas atlas;
  atlas.image = Bitmap(1024, 1024);
  // Starts one pixel in from the border. With the 2 added after each sprite and row, neighbours
  // stay two pixels apart, so filtered sampling at an edge does not pick up the next sprite.
  int x = 1, y = 1, rowH = 0;
  for (auto& [name, s] : drawn) {
    // The widest sprite that fits is 1022, with a pixel on either side. A wider one must be
    // refused here, since starting a new row would not make it fit.
    if (s.width <= 0 || s.height <= 0 || s.width + 2 > atlas.image.width) return std::nullopt;
    // For 128 wide sprites x goes 1, 131, up to 781; the eighth would start at 911 and end past
    // the edge, so seven fit in a row.
    if (x + s.width + 1 > atlas.image.width) {
      x = 1;
      y += rowH + 2;
      rowH = 0;
    }
    if (y + s.height + 1 > atlas.image.height) return std::nullopt;
    // Copies row by row at 4 bytes per pixel, keeping the row order, so v0 belongs to the first
    // row of the sprite's bitmap.
    for (int j = 0; j < s.height; ++j)
      std::copy(s.at(0, j), s.at(0, j) + static_cast<size_t>(s.width) * 4, atlas.image.at(x, y + j));
    SpriteRect r;
    r.name = name;
    r.x = x;
    r.y = y;
    r.w = s.width;
    r.h = s.height;
    const float W = static_cast<float>(atlas.image.width), H = static_cast<float>(atlas.image.height);
    // The texture coordinates lie on the sprite's outer pixel edges, without the gap around it.
    r.u0 = static_cast<float>(x) / W;
    r.v0 = static_cast<float>(y) / H;
    r.u1 = static_cast<float>(x + s.width) / W;
    r.v1 = static_cast<float>(y + s.height) / H;
    atlas.sprites.push_back(r);
    x += s.width + 2;
    rowH = std::max(rowH, s.height);
  }
  // Only as tall as the rows need, in whole blocks of 64 rows: its mipmaps are then those of the
  // full square down to a sixty-fourth, further than any sprite is drawn shrunk.
  const int h = (y + rowH + 1 + 63) / 64 * 64;
  // The built-in sprites end at row 937, which with the gap rounds up to 960. The height can never
  // exceed 1024, a multiple of 64 itself.
  if (h < atlas.image.height) {
    Bitmap cropped(atlas.image.width, h);
    // The width is unchanged, so the rows to keep are simply the first part of the pixel array.
    std::copy(atlas.image.pixels.begin(), atlas.image.pixels.begin() + static_cast<std::ptrdiff_t>(cropped.pixels.size()),
              cropped.pixels.begin());
    atlas.image = std::move(cropped);
    // v was divided by the old height and has to be worked out again: a sprite at y = 777 goes
    // from 777 / 1024 = 0.759 to 777 / 960 = 0.809. The u values stay, as the width does.
    for (SpriteRect& r : atlas.sprites) {
      r.v0 = static_cast<float>(r.y) / static_cast<float>(h);
      r.v1 = static_cast<float>(r.y + r.h) / static_cast<float>(h);
    }
  }
  return atlas;
}

SpriteAtlas buildSpriteAtlas() {
  std::vector<std::pair<std::string, Bitmap>> drawn;
  for (auto& e : entries()) drawn.emplace_back(e.name, e.draw());
  std::optional<SpriteAtlas> atlas = packSpriteAtlas(drawn);
  assert(atlas && "sprite atlas is full: make it larger");
  // With asserts compiled out, a failed packing gives a default atlas in place of reading an empty
  // optional.
  return atlas ? std::move(*atlas) : SpriteAtlas{};
}

}  // namespace tt
