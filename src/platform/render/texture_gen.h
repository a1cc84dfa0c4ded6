#pragma once
// Procedural textures, drawn on the CPU. The build draws every one in textureCatalog() into a PNG
// (tools/make_pictures) that the game reads at start (picture_files.h); a new texture is a new
// drawing function added to the list in texture_gen.cpp, and nothing else.
//
// Alpha is not transparency here but a tint mask: the material colour multiplies the texel where
// alpha is 1 and leaves it alone where alpha is 0, so one "can_stripes" texture serves a red, a
// blue and a green can while its white stripes and silver rims stay white and silver.
//
// Can textures are wrapped once around a cylinder (u around, v bottom to top) and assume a can
// about twice as wide around as it is tall; their caps draw a metal lid.
#include "platform/render/bitmap.h"

#include <string>
#include <string_view>
#include <vector>

namespace tt {

struct TextureInfo {
  std::string name;
  bool canLid = false;  // cylinder caps show a pull-tab lid instead of the texture
  bool repeat = true;   // wraps (tiles) rather than clamping at the edges
};

// Every name a material may give; "" means no texture.
const std::vector<TextureInfo>& textureCatalog();
const TextureInfo* findTexture(std::string_view name);

// Draws the named texture; an unknown name is a programmer mistake (check with findTexture).
Bitmap makeTexture(std::string_view name);

}  // namespace tt
