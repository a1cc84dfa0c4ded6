// The pictures the build draws into PNG files: read back, each is the picture the code draws, and
// a file that is missing, damaged or of an impossible size is named in a message and drawn
// instead, never a crash and never a wrong picture.
#include "platform/render/picture_files.h"
#include "platform/render/sprites.h"
#include "platform/render/texture_gen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tt {
namespace {

// Compares the pictures stored as PNG files with the ones the code draws, and spoils files to see
// the drawn picture take their place. The suite draws everything once into a shared folder, and
// SetUp copies that folder for each test, so a test may delete or overwrite files freely. bytes
// and put read and replace raw file contents to make the damage. Since a fallback gives the same
// pixels as a good file, the tests also capture stderr to tell the two apart.
std::vector<char> bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void put(const fs::path& p, const std::vector<char>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// Every picture written once for the suite (drawing them all takes a while); each test works on
// its own copy.
class PictureFilesTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The folder carries the process id, so that
  // several test processes do not delete each other's pictures.
  static void SetUpTestSuite() {
    drawn() = fs::temp_directory_path() / ("tintoss-picture-files-" + std::to_string(::getpid()));
    fs::remove_all(drawn());
    std::string error;
    ASSERT_TRUE(pictures::writeAll(drawn().string(), &error)) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(drawn()); }
  // Holds the path in a function's static, made on first use, and returns a reference so that
  // SetUpTestSuite can assign to it.
  static fs::path& drawn() {
    static fs::path p;
    return p;
  }
  void SetUp() override {
    dir = drawn().string() + "-copy";
    fs::remove_all(dir);
    // Recursive because the pictures lie in the subfolders textures and sprites; a plain copy
    // would bring only the files at the top, such as index.txt.
    fs::copy(drawn(), dir, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PictureFilesTest, EveryPictureIsWrittenListedAndReadBackAsDrawn) {
  std::set<std::string> listed;
  std::ifstream index(dir / "index.txt");
  for (std::string line; std::getline(index, line);) listed.insert(line);
  // Comparing sets fails both for a picture missing from the index and for an entry no catalogue
  // knows, while the order of the lines does not matter.
  std::set<std::string> expected;
  for (const TextureInfo& t : textureCatalog()) expected.insert("textures/" + t.name + ".png");
  for (const std::string& s : spriteNames()) expected.insert("sprites/" + s + ".png");
  EXPECT_EQ(listed, expected);

  // Starts before the first read and ends after the atlas is read. A picture that could not be
  // read is drawn instead and would compare equal below, so the messages are what show that the
  // files were used.
  testing::internal::CaptureStderr();
  for (const TextureInfo& t : textureCatalog()) {
    SCOPED_TRACE(t.name);
    const Bitmap drawnTexture = makeTexture(t.name);
    const Bitmap read = pictures::texture(t.name, dir.string());
    EXPECT_EQ(read.width, drawnTexture.width);
    EXPECT_EQ(read.height, drawnTexture.height);
    EXPECT_TRUE(read.pixels == drawnTexture.pixels) << "the picture read differs from the one drawn";
  }
  const SpriteAtlas built = buildSpriteAtlas();
  const SpriteAtlas read = pictures::spriteAtlas(dir.string());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no file was missing";
  EXPECT_EQ(read.image.width, built.image.width);
  EXPECT_EQ(read.image.height, built.image.height);
  EXPECT_TRUE(read.image.pixels == built.image.pixels);
  ASSERT_EQ(read.sprites.size(), built.sprites.size());
  for (size_t i = 0; i < built.sprites.size(); ++i) {
    const SpriteRect &a = read.sprites[i], &b = built.sprites[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(std::tie(a.x, a.y, a.w, a.h, a.u0, a.v0, a.u1, a.v1), std::tie(b.x, b.y, b.w, b.h, b.u0, b.v0, b.u1, b.v1));
  }
}

TEST_F(PictureFilesTest, DrawingAgainLeavesNoPictureThatIsNoLongerDrawn) {
  // A valid picture under a name not in the catalogue: a copy of wood.png, so it has to go because
  // of its name and not because it is unreadable.
  const fs::path old = dir / "textures" / "retired.png";
  put(old, bytes(dir / "textures" / "wood.png"));
  std::string error;
  ASSERT_TRUE(pictures::writeAll(dir.string(), &error)) << error;
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(dir / "textures" / "wood.png"));
}

TEST_F(PictureFilesTest, ABadFileIsNamedAndItsPictureDrawnInstead) {
  const fs::path file = dir / "textures" / "wood.png";
  const std::vector<char> good = bytes(file);
  // A PNG's width is the four bytes at 16 (in its header chunk), big-endian.
  auto withWidth = [&](uint32_t w) {
    std::vector<char> b = good;
    // Writes the highest byte first. For 100000, which is 0x000186A0, the bytes at 16 to 19 become
    // 00, 01, 86 and A0. The header chunk's checksum is left as it was, so it no longer matches.
    for (int i = 0; i < 4; ++i) b[16 + static_cast<size_t>(i)] = static_cast<char>(w >> (24 - 8 * i));
    return b;
  };
  struct Damage {
    const char* what;
    std::function<void()> apply;
    const char* reason;  // in the message after the file's name
  };
  const Damage damages[] = {
      {"missing", [&] { fs::remove(file); }, "cannot open"},
      {"empty", [&] { put(file, {}); }, "empty file"},
      {"not a picture", [&] { put(file, {'h', 'e', 'l', 'l', 'o', '\n'}); }, "not a PNG"},
      {"cut short", [&] { put(file, std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 3))); },
       "damaged PNG"},
      {"its pixels garbled", [&] {
         std::vector<char> b = good;
         // Starting at 60 leaves the PNG signature and header chunk whole, and stopping 20 bytes
         // short spares the closing chunk, so the damage lies between them. The size is unsigned,
         // so the file must be at least 20 bytes long or the subtraction would wrap.
         for (size_t i = 60; i < b.size() - 20; i += 7) b[i] = static_cast<char>(b[i] ^ 0x5a);
         put(file, b);
       }, "damaged PNG"},
      {"an enormous size in its header", [&] { put(file, withWidth(1u << 30)); }, ""},
      {"a size the game never draws", [&] { put(file, withWidth(100000)); }, ""},
  };
  const Bitmap expected = makeTexture("wood");
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Puts the good file back, creating it again after the round that removed it, so that each
    // damage is tried alone.
    put(file, good);
    d.apply();
    std::string error;
    // First the reader by itself, which must fail and give the path and the reason; then the
    // texture lookup on the same file, which must still return a picture.
    EXPECT_FALSE(pictures::readPng(file.string(), &error));
    EXPECT_NE(error.find(file.string() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(d.reason), std::string::npos) << error;
    testing::internal::CaptureStderr();
    const Bitmap b = pictures::texture("wood", dir.string());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(b.pixels == expected.pixels) << "drawn instead";
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_NE(said.find("drawing it instead"), std::string::npos) << said;
  }
}

TEST_F(PictureFilesTest, SpritesThatWillNotDoGiveWayToDrawnOnes) {
  const SpriteAtlas built = buildSpriteAtlas();
  // A failed ASSERT in here leaves only the lambda, so the test goes on to its next case. It
  // guards the loop, which indexes both sprite lists by one size.
  auto same = [&](const SpriteAtlas& a) {
    EXPECT_TRUE(a.image.pixels == built.image.pixels);
    ASSERT_EQ(a.sprites.size(), built.sprites.size());
    for (size_t i = 0; i < a.sprites.size(); ++i) EXPECT_EQ(a.sprites[i].x, built.sprites[i].x);
  };
  // A damaged one: that sprite drawn, the others read.
  put(dir / "sprites" / "lock.png", {'x'});
  testing::internal::CaptureStderr();
  // The sprite drawn in place of the damaged one must land where the full drawn atlas has it, so
  // the whole image is compared and not just that sprite.
  same(pictures::spriteAtlas(dir.string()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("sprites/lock.png"), std::string::npos);

  // A whole picture, only far too wide for the atlas: every sprite drawn.
  Bitmap wide(2000, 8);
  std::string error;
  // Replaces star.png with a well-formed file, so reading it succeeds and the trouble only shows
  // when the atlas is laid out. lock.png is still damaged from the case above, as both share one
  // copy of the folder.
  ASSERT_TRUE(writePng(wide, (dir / "sprites" / "star.png").string(), &error)) << error;
  testing::internal::CaptureStderr();
  same(pictures::spriteAtlas(dir.string()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("do not fit the atlas"), std::string::npos);
}

// Needs no written pictures, so it stands outside the fixture and is spared the cost of drawing
// them all.
TEST(PictureFiles, WithoutTheFolderEveryPictureIsDrawnAndTheFolderNamedOnce) {
  const std::string nowhere = (fs::temp_directory_path() / "tintoss-no-pictures-here").string();
  // One capture spans both calls, so the single mention checked below covers the texture and the
  // atlas together.
  testing::internal::CaptureStderr();
  const Bitmap a = pictures::texture("brick", nowhere);
  const SpriteAtlas atlas = pictures::spriteAtlas(nowhere);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(a.pixels == makeTexture("brick").pixels);
  EXPECT_TRUE(atlas.image.pixels == buildSpriteAtlas().image.pixels);
  EXPECT_NE(said.find(nowhere + ": no such folder"), std::string::npos) << said;
  // The first and last place the path occurs are the same only if it occurs once. They would also
  // be equal if it were absent, which the check before this one rules out.
  EXPECT_EQ(said.find(nowhere), said.rfind(nowhere)) << "named once: " << said;
}

}  // namespace
}  // namespace tt
