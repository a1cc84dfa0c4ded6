#pragma once
// The named UI pictures (stars, lock, ball marker, sound, pause, pointing hand, posters...),
// drawn on the CPU from distance functions and packed into one atlas. The build draws each into
// a PNG (tools/make_pictures, picture_files.h) and the game packs the atlas from those at start;
// a new sprite is a new drawing function in the list in sprites.cpp. An Bitmap names one by its
// sprite name; the Bitmap's colour multiplies it. Pixels are premultiplied by alpha.
//
// Besides these, the UI draws a few shapes analytically at any size (see ui_renderer.h):
// "" (a plain rectangle), "rounded", "panel", "button", "circle".
#include "platform/render/bitmap.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt {

struct SpriteRect {
  std::string name;
  // Place in the atlas in texels, and as uv (0..1) for drawing.
  int x = 0, y = 0, w = 0, h = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct SpriteAtlas {
  Bitmap image;
  std::vector<SpriteRect> sprites;
  const SpriteRect* find(std::string_view name) const;
};

// The names drawSprite knows.
const std::vector<std::string>& spriteNames();
// One sprite on its own (premultiplied), for tests and the atlas.
Bitmap drawSprite(std::string_view name);
// Every sprite drawn and packed into one picture, with a texel of clear border around each.
SpriteAtlas buildSpriteAtlas();
// The same packing of sprites drawn (or read) already, in the order given; nothing when one is
// empty or they do not fit the atlas.
std::optional<SpriteAtlas> packSpriteAtlas(const std::vector<std::pair<std::string, Bitmap>>& sprites);

}  // namespace tt
