#pragma once
// What a start makes for this machine alone (the glyph atlas of its font files, the GL programs
// its driver built) is kept in the user's cache folder ($XDG_CACHE_HOME/tintoss, else
// ~/.cache/tintoss) after it is first made; the game's own pictures come drawn with the build
// (picture_files.h). A file is used only when it was written for the same key and the same
// version of the code that makes it, and it is whole: the right length and checksum.
// Anything else (damaged, cut short, from another build) is drawn again and written anew.
// Failing to read or write the folder only costs the time to draw.
#include "platform/render/bitmap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt::pictures {

// Where the files go; empty when there is no such folder to use (the browser build).
// TINTOSS_CACHE_DIR overrides it (tests).
std::string cacheFolder();

// The file for `key` drawn by `version` of the drawing code: a folder per kind of file and
// version, so builds of the game side by side do not keep redrawing each other's pictures.
// Empty without a folder.
std::string cachePath(std::string_view key, uint64_t version, std::string_view kind = "pictures");
// The version of this build's glyph drawing code (a hash of its sources).
uint64_t pictureVersion();

// The payload stored under `key` for `version`; false when there is none that can be trusted.
bool readCached(std::string_view key, uint64_t version, std::vector<uint8_t>& payload,
                std::string_view kind = "pictures");
// Written to a temporary file and renamed into place, so a reader never sees half a file.
void writeCached(std::string_view key, uint64_t version, const std::vector<uint8_t>& payload,
                 std::string_view kind = "pictures");

// FNV-1a, for keying a cached file by what it was made from (a font file).
uint64_t hashBytes(const void* data, size_t n, uint64_t seed = 1469598103934665603ull);

// Building and reading payloads. A reader past its end or asked for an impossible size goes
// bad and stays bad; the caller then draws the picture instead.
class Writer {
 public:
  void u32(uint32_t v);
  void f32(float v);
  void text(std::string_view s);
  void bitmap(const Bitmap& b);
  std::vector<uint8_t> out;
};

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& in) : in_(in) {}
  uint32_t u32();
  float f32();
  std::string text();
  Bitmap bitmap();
  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && at_ == in_.size(); }

 private:
  bool take(void* dst, size_t n);
  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace tt::pictures
