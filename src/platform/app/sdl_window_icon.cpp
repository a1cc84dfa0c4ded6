#include "platform/app/sdl_window_icon.h"

#include "platform/core/data_root.h"

#include <SDL2/SDL.h>

#include <memory>

// stb_image decodes the PNG; its functions stay private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tt {

std::string windowIconPath() { return dataRoot() + "/assets/icon.png"; }

bool setWindowIcon(SDL_Window* window, const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
  if (!pixels) {
    error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = path + ": " + SDL_GetError();
    return false;
  }
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace tt
