#pragma once
// The game's pictures (the textures of texture_gen.h and the sprites of sprites.h) are drawn at
// build time by tools/make_pictures into PNG files under the data root's assets/pictures:
//   textures/NAME.png   one per texture in textureCatalog()
//   sprites/NAME.png    one per sprite in spriteNames(), packed into the atlas at start
//   index.txt           every file above, written last (what the build and the install check)
// The game reads them at start. A file that is missing or cannot be read as a picture is named
// in a message on stderr and drawn in code instead, so the game looks the same either way, only
// slower to start; a missing folder is named once for all its pictures.
#include "platform/render/bitmap.h"
#include "platform/render/sprites.h"

#include <optional>
#include <string>
#include <string_view>

namespace tt::pictures {

// dataRoot()/assets/pictures.
std::string picturesFolder();
std::string texturePath(const std::string& folder, std::string_view name);
std::string spritePath(const std::string& folder, std::string_view name);

// A PNG as a Bitmap (rows bottom first, as drawn); nothing, with the reason in `error`, when
// the file is missing, damaged or not a picture of a size the game could use.
std::optional<Bitmap> readPng(const std::string& path, std::string* error);

// The named texture (textureCatalog()) and the sprite atlas, from the files in `folder`, each
// picture missing there drawn instead.
Bitmap texture(std::string_view name, const std::string& folder = picturesFolder());
SpriteAtlas spriteAtlas(const std::string& folder = picturesFolder());

// Draws every picture into `folder` (what the build step runs): the two picture folders are
// made anew, so a picture no longer drawn leaves no file behind. False with a message naming
// the file when one cannot be written.
bool writeAll(const std::string& folder, std::string* error);

}  // namespace tt::pictures
