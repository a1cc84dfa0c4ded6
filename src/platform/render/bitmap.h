#pragma once
// An 8-bit RGBA picture on the CPU: procedural textures and sprites are drawn into one, the
// screenshot is read back into one. Row 0 is the bottom row, as GL stores textures.
#include <cstdint>
#include <string>
#include <vector>

namespace tt {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows bottom to top

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  void set(int x, int y, const Rgba& c);
  Rgba get(int x, int y) const;
};

// Writes a PNG with the top row first, as image viewers expect. Returns false with a message
// in `error` when the file cannot be written.
bool writePng(const Bitmap& img, const std::string& path, std::string* error);

}  // namespace tt
