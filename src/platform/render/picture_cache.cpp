/*
 * Keeps byte payloads on disk, one file per kind, version and key, and packs values into and out
 * of them. A Writer appends values to its buffer, writeCached puts a checked header before such
 * bytes, readCached verifies that header and the checksum, and a Reader unpacks the result. Values
 * carry no type tags, so they must be read in the order they were written. An empty cacheFolder
 * turns storage off: reads report false and writes do nothing.
 */
#include "platform/render/picture_cache.h"

#include "platform/render/picture_version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tt::pictures {

namespace {

// File layout: magic, format, generator version, payload length, payload checksum, payload.
constexpr char kMagic[4] = {'T', 'T', 'P', 'C'};
constexpr uint32_t kFormat = 2;
// 32 bytes: magic at 0, format at 4, version at 8, length at 16, checksum at 24. readCached uses
// these offsets and writeCached appends in this order, so change them together.
constexpr size_t kHeader = 4 + 4 + 8 + 8 + 8;
// Larger than any picture the game draws: a length beyond it is damage, not a picture.
constexpr uint64_t kMaxPayload = 64ull << 20;

uint64_t checksum(const uint8_t* p, size_t n) { return hashBytes(p, n); }

void put64(std::vector<uint8_t>& v, uint64_t x) {
  // Lowest byte first: 0x0102 is stored as 02 01 and six zeros.
  for (int i = 0; i < 8; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
uint64_t get64(const uint8_t* p) {
  uint64_t x = 0;
  // Widened before the shift, since a promoted int cannot be shifted by 32 or more.
  for (int i = 0; i < 8; ++i) x |= static_cast<uint64_t>(p[i]) << (8 * i);
  return x;
}

// Keys are the game's own picture names; anything but letters, digits, '-', '_' and '.'
// becomes '_' so a key can never leave the folder.
std::string fileName(std::string_view key) {
  std::string f;
  for (char c : key) f += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return f + ".pic";
}

}  // namespace

// Passing an earlier result as seed chains calls, as sceneSignature does field by field. Stored
// checksums come from here too, so changing the mixing makes existing files fail their check.
uint64_t hashBytes(const void* data, size_t n, uint64_t seed) {
  // FNV-1a over 8-byte words (then the tail bytes): the same spread, eight times the speed on
  // the megabytes a picture has.
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = seed;
  size_t i = 0;
  // 20 bytes go in as two words, then four single bytes.
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ull;
    // Multiplying carries only upwards; this brings high bits back down to the low ones.
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::string cacheFolder() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  if (const char* d = std::getenv("TINTOSS_CACHE_DIR"); d && *d) return d;
  // A relative path here or in HOME is passed over, so the cache does not depend on the working
  // directory.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && x[0] == '/') return std::string(x) + "/tintoss";
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return std::string(h) + "/.cache/tintoss";
  return {};
#endif
}

uint64_t pictureVersion() { return kPictureGeneratorVersion; }

std::string cachePath(std::string_view key, uint64_t version, std::string_view kind) {
  const std::string dir = cacheFolder();
  if (dir.empty()) return {};
  // 16 hex digits and the terminator; version 42 gives 000000000000002a.
  char v[17];
  std::snprintf(v, sizeof v, "%016llx", static_cast<unsigned long long>(version));
  return dir + "/" + std::string(kind) + "-" + v + "/" + fileName(key);
}

bool readCached(std::string_view key, uint64_t version, std::vector<uint8_t>& payload, std::string_view kind) {
  const std::string path = cachePath(key, version, kind);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  uint8_t h[kHeader];
  if (!in.read(reinterpret_cast<char*>(h), kHeader)) return false;
  uint32_t format = 0;
  std::memcpy(&format, h + 4, 4);
  const uint64_t length = get64(h + 16);
  // The length is bounded before the resize, so a damaged one cannot ask for huge memory. From
  // there on a false return can leave unverified bytes in payload.
  if (std::memcmp(h, kMagic, 4) != 0 || format != kFormat || get64(h + 8) != version || length > kMaxPayload) return false;
  payload.resize(static_cast<size_t>(length));
  if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(length))) return false;
  if (in.peek() != std::char_traits<char>::eof()) return false;  // longer than it says
  return checksum(payload.data(), payload.size()) == get64(h + 24);
}

void writeCached(std::string_view key, uint64_t version, const std::vector<uint8_t>& payload, std::string_view kind) {
  const std::string path = cachePath(key, version, kind);
  if (path.empty()) return;
  std::error_code ec;
  // A failure here shows when the temporary file will not open.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::vector<uint8_t> head(kMagic, kMagic + 4);
  for (int i = 0; i < 4; ++i) head.push_back(static_cast<uint8_t>(kFormat >> (8 * i)));
  put64(head, version);
  put64(head, payload.size());
  put64(head, checksum(payload.data(), payload.size()));
  // The process id keeps two running games off each other's temporary file; being in the same
  // folder lets the rename replace the old file in one step.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    // Buffered bytes may fail only now, on a full disk for example.
    if (!out.flush()) {
      out.close();
      fs::remove(tmp, ec);
      return;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
}

void Writer::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Writer::f32(float v) {
  // The bits are copied unchanged, so the float comes back exactly.
  uint32_t u;
  std::memcpy(&u, &v, 4);
  u32(u);
}
void Writer::text(std::string_view s) {
  u32(static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
void Writer::bitmap(const Bitmap& b) {
  u32(static_cast<uint32_t>(b.width));
  u32(static_cast<uint32_t>(b.height));
  out.insert(out.end(), b.pixels.begin(), b.pixels.end());
}

// at_ never passes the size, so the subtraction cannot wrap. A failed take leaves dst and at_
// untouched.
bool Reader::take(void* dst, size_t n) {
  if (!ok_ || n > in_.size() - at_) return ok_ = false;
  std::memcpy(dst, in_.data() + at_, n);
  at_ += n;
  return true;
}
uint32_t Reader::u32() {
  // Zeros, so a failed read yields 0.
  uint8_t b[4] = {0, 0, 0, 0};
  take(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}
float Reader::f32() {
  const uint32_t u = u32();
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
std::string Reader::text() {
  const uint32_t n = u32();
  // Checked before the string is built, as a damaged length would read past the buffer.
  if (!ok_ || n > in_.size() - at_) {
    ok_ = false;
    return {};
  }
  std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
  at_ += n;
  return s;
}
Bitmap Reader::bitmap() {
  const uint32_t w = u32(), h = u32();
  // Four bytes a pixel: 2 x 3 needs 24 left. The side limits come first and keep the product
  // small.
  if (!ok_ || w == 0 || h == 0 || w > 8192 || h > 8192 || static_cast<uint64_t>(w) * h * 4 > in_.size() - at_) {
    ok_ = false;
    return {};
  }
  Bitmap b(static_cast<int>(w), static_cast<int>(h));
  take(b.pixels.data(), b.pixels.size());
  return b;
}

}  // namespace tt::pictures
