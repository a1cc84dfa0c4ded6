// The cache of what a start makes for this machine (the glyph atlas): what is read back is what
// was written, and a file that is damaged, cut short, padded or written by another version of
// the drawing code is never used.
#include "platform/render/font.h"
#include "platform/render/picture_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace tt {
namespace {

// Checks the on-disk cache of generated pictures by writing entries, reading them back and
// spoiling their files between the two. Each test runs with TINTOSS_CACHE_DIR pointing at a folder
// emptied beforehand, so what one test leaves behind cannot satisfy another. bytes and put edit a
// cache file directly, behind the back of readCached and writeCached. The font test reaches the
// cache through Font::load instead, comparing a first load with a second.
class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("tintoss-pictures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    setenv("TINTOSS_CACHE_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TINTOSS_CACHE_DIR");
    fs::remove_all(dir);
  }
  std::vector<char> bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void put(const fs::path& p, const std::vector<char>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
  }
  fs::path dir;
};

TEST_F(PictureCacheTest, ADamagedFileIsNeverUsed) {
  const std::vector<uint8_t> payload(1000, 7);
  const uint64_t version = 42;
  const fs::path file = pictures::cachePath("sample", version);
  struct Damage {
    const char* what;
    std::function<void(std::vector<char>&)> apply;
    uint64_t readVersion;
  };
  // The last entry leaves the bytes alone and reads with version 43 where 42 was written; the
  // others read with the right version, so only the edited bytes can cause the refusal.
  const Damage damages[] = {
      {"one payload byte changed", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x10; }, version},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 10); }, version},
      {"bytes after the end", [](std::vector<char>& b) { b.push_back('x'); }, version},
      {"header only", [](std::vector<char>& b) { b.resize(20); }, version},
      {"empty", [](std::vector<char>& b) { b.clear(); }, version},
      {"length field enormous", [](std::vector<char>& b) { b[16 + 6] = 0x7f; }, version},
      {"not one of ours", [](std::vector<char>& b) { b[0] = 'P'; }, version},
      {"written by other drawing code", [](std::vector<char>&) {}, version + 1},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Written afresh each round, since the round before left the file damaged. Reading it back
    // first shows that the refusal below comes from the damage and not from a write that failed.
    pictures::writeCached("sample", version, payload);
    std::vector<uint8_t> back;
    ASSERT_TRUE(pictures::readCached("sample", version, back));
    EXPECT_EQ(back, payload);
    std::vector<char> b = bytes(file);
    d.apply(b);
    put(file, b);
    EXPECT_FALSE(pictures::readCached("sample", d.readVersion, back));
  }

}

TEST_F(PictureCacheTest, AKeyNeverLeavesTheFolder) {
  pictures::writeCached("../outside/x", 1, {1, 2, 3});
  EXPECT_FALSE(fs::exists(dir.parent_path() / "outside"));
  // The slash in the key must not make a subfolder inside the cache either, yet the same key still
  // has to find its entry.
  EXPECT_FALSE(fs::exists(dir / "outside"));
  std::vector<uint8_t> back;
  EXPECT_TRUE(pictures::readCached("../outside/x", 1, back));
  EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(PictureCacheTest, CachedGlyphsLayOutAsFreshlyBakedOnes) {
  std::string error;
  // SetUp emptied the cache folder, so this load has no stored atlas to find there; the second
  // load runs with whatever this one left.
  auto fresh = Font::load(findFontFiles(), &error);
  if (!fresh) GTEST_SKIP() << error;
  auto cached = Font::load(findFontFiles(), &error);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->atlas().pixels, fresh->atlas().pixels);
  TextStyle st;
  st.size = 40;
  std::vector<GlyphQuad> a, b;
  fresh->layout("Level 12 - Score: 1250 \xE2\x98\x85", st, {400, 200}, a);
  cached->layout("Level 12 - Score: 1250 \xE2\x98\x85", st, {400, 200}, b);
  // Has to stop the test on a mismatch, because the loop indexes b by the size of a.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].p0, b[i].p0);
    EXPECT_EQ(a[i].p1, b[i].p1);
    EXPECT_EQ(a[i].uv0, b[i].uv0);
  }
}

}  // namespace
}  // namespace tt
