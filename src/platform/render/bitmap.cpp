/*
 * Converts between float colours and the 8-bit pixels of a picture, and saves a picture as a PNG.
 * The picture itself stays bottom row first; the rows are reversed in a temporary copy while
 * writing.
 */
#include "platform/render/bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// stb_image_write: PNG encoding for screenshots; its implementation lives in this file only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tt {

namespace {
// Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
// 255.5, stored as 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void Bitmap::set(int x, int y, const Rgba& c) {
  uint8_t* p = at(x, y);
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

Rgba Bitmap::get(int x, int y) const {
  const uint8_t* p = at(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool writePng(const Bitmap& img, const std::string& path, std::string* error) {
  if (img.width <= 0 || img.height <= 0) {
    if (error) *error = path + ": nothing to write (empty picture)";
    return false;
  }
  // PNG rows go top first; ours go bottom first.
  const size_t stride = static_cast<size_t>(img.width) * 4;
  std::vector<uint8_t> flipped(img.pixels.size());
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&flipped[static_cast<size_t>(img.height - 1 - y) * stride], img.at(0, y), stride);
  // Cleared first, so that a value left by an earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  if (!stbi_write_png(path.c_str(), img.width, img.height, 4, flipped.data(), static_cast<int>(stride))) {
    if (error)
      *error = path + ": cannot write the picture" +
               (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    return false;
  }
  return true;
}

}  // namespace tt
