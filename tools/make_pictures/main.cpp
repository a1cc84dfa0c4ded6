// Draws the game's textures and sprites into PNG files (picture_files.h has the layout), so the
// game reads them at start instead of drawing them:
//   make_pictures OUT_DIR
#include "platform/render/picture_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures OUT_DIR\n");
    return 2;
  }
  std::string error;
  if (!tt::pictures::writeAll(argv[1], &error)) {
    std::fprintf(stderr, "make_pictures: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
