/*
 * Decodes a PNG, turns its rows top first and hands SDL the result as the window's icon.
 */
#include "platform/app/sdl_window_icon.h"

#include "platform/core/data_root.h"
#include "platform/render/picture_files.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

namespace tt {

std::string windowIconPath() { return dataRoot() + "/assets/icon.png"; }

bool setWindowIcon(SDL_Window* window, const std::string& path, std::string& error) {
  const std::optional<Bitmap> icon = pictures::readPng(path, &error);
  if (!icon) return false;
  // A bitmap keeps its bottom row first, a surface its top row.
  const size_t stride = static_cast<size_t>(icon->width) * 4;
  // The surface made below borrows these pixels instead of copying them, so rows must outlive it.
  std::vector<uint8_t> rows(icon->pixels.size());
  // With a height of 32, bitmap row 0 lands in surface row 31.
  for (int y = 0; y < icon->height; ++y)
    std::memcpy(rows.data() + static_cast<size_t>(icon->height - 1 - y) * stride, icon->at(0, y), stride);
  // RGBA32 means bytes in the order R, G, B, A on either endianness.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), icon->width, icon->height, 32,
                                                            static_cast<int>(stride), SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = path + ": " + SDL_GetError();
    return false;
  }
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace tt
