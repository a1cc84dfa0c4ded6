// Procedural textures and UI sprites: everything named can be drawn, labels wrap without a
// seam, the bomb reads as dangerous without colour, and the atlas packs without overlaps.
#include "platform/render/sprites.h"
#include "platform/render/texture_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tt {
namespace {

float luminance(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.at(x, y);
  return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
}

// Mean colour difference between two columns (wrapping).
float columnDifference(const Bitmap& b, int x0, int x1) {
  float sum = 0;
  for (int y = 0; y < b.height; ++y)
    for (int k = 0; k < 3; ++k) sum += std::abs(b.at(x0, y)[k] - b.at(x1, y)[k]);
  return sum / static_cast<float>(b.height * 3);
}

TEST(Textures, EveryCatalogTextureDrawsAndRepeatingOnesHaveNoSeam) {
  for (const TextureInfo& t : textureCatalog()) {
    SCOPED_TRACE(t.name);
    const Bitmap b = makeTexture(t.name);
    ASSERT_GT(b.width, 0);
    ASSERT_EQ(b.pixels.size(), static_cast<size_t>(b.width * b.height * 4));
    if (!t.repeat) continue;
    // Across the wrap the step must be no bigger than the biggest step inside the picture.
    float inside = 0;
    for (int x = 0; x + 1 < b.width; ++x) inside = std::max(inside, columnDifference(b, x, x + 1));
    EXPECT_LE(columnDifference(b, b.width - 1, 0), inside + 1) << "a visible seam where the texture wraps";
  }
  EXPECT_EQ(findTexture("no such texture"), nullptr);
}

TEST(Textures, TheBombBandIsBlackAndYellowStripesThatShowInGrey) {
  const Bitmap b = makeTexture("bomb");
  // Along the middle row: strongly dark and strongly light texels alternate many times.
  const int y = b.height / 2;
  int flips = 0;
  bool light = luminance(b, 0, y) > 0.5f;
  float lo = 1, hi = 0;
  for (int x = 0; x < b.width; ++x) {
    const float l = luminance(b, x, y);
    lo = std::min(lo, l);
    hi = std::max(hi, l);
    if ((l > 0.6f && !light) || (l < 0.3f && light)) {
      light = !light;
      ++flips;
    }
  }
  EXPECT_GE(flips, 20) << "the hazard band should be many stripes";
  EXPECT_LT(lo, 0.15f);
  EXPECT_GT(hi, 0.7f);
  // Its stripes keep their own colours (tint mask 0), whatever colour the can is given.
  EXPECT_EQ(b.at(b.width / 3, y)[3], 0);
}

TEST(Sprites, EveryNamedSpriteIsInTheAtlasWithoutOverlap) {
  const SpriteAtlas atlas = buildSpriteAtlas();
  ASSERT_EQ(atlas.sprites.size(), spriteNames().size());
  for (const std::string& name : spriteNames()) {
    SCOPED_TRACE(name);
    const SpriteRect* r = atlas.find(name);
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->x, 0);
    EXPECT_LE(r->x + r->w, atlas.image.width);
    EXPECT_LE(r->y + r->h, atlas.image.height);
    // Something is drawn, and premultiplied colour never exceeds its alpha.
    int opaque = 0;
    for (int y = r->y; y < r->y + r->h; ++y)
      for (int x = r->x; x < r->x + r->w; ++x) {
        const uint8_t* p = atlas.image.at(x, y);
        opaque += p[3] > 128;
        ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3] + 1);
      }
    EXPECT_GT(opaque, r->w * r->h / 20);
  }
  for (size_t i = 0; i < atlas.sprites.size(); ++i)
    for (size_t j = i + 1; j < atlas.sprites.size(); ++j) {
      const SpriteRect &a = atlas.sprites[i], &b = atlas.sprites[j];
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  EXPECT_EQ(atlas.find("nope"), nullptr);
}

}  // namespace
}  // namespace tt
