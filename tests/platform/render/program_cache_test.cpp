// Linked programs kept in the user's cache folder: a second build of the same sources is the
// program read back from its file, and a file that is damaged, or that the driver refuses, is
// never used: the sources are compiled again and the file written anew.
#include "gl_fixture.h"

#include "platform/render/gl.h"
#include "platform/render/picture_cache.h"
#include "platform/render/shader.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tt {
namespace {

constexpr const char* kVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
const std::string kRed = "out vec4 oColor;\nvoid main() { oColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
const std::string kGreen = "out vec4 oColor;\nvoid main() { oColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

class ProgramCacheTest : public test::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    // After the game's own start, which keeps its pictures and programs where it always does.
    dir = fs::temp_directory_path() / ("tintoss-programs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    setenv("TINTOSS_CACHE_DIR", dir.c_str(), 1);
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "the driver keeps no program binaries";
  }
  void TearDown() override {
    GlFixture::TearDown();
    unsetenv("TINTOSS_CACHE_DIR");
    if (!dir.empty()) fs::remove_all(dir);
  }

  // The program files written so far.
  std::vector<fs::path> programFiles() const {
    std::vector<fs::path> files;
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().parent_path().filename().string().rfind("programs-", 0) == 0)
        files.push_back(e.path());
    return files;
  }
  // The one file that building `fragment` adds.
  fs::path fileOf(const std::string& fragment) {
    const std::vector<fs::path> before = programFiles();
    Shader s;
    std::string log;
    EXPECT_TRUE(s.build("sample", kVertex, fragment, GlslDialect::Core330, &log)) << log;
    for (const fs::path& p : programFiles())
      if (std::find(before.begin(), before.end(), p) == before.end()) return p;
    ADD_FAILURE() << "building a program wrote no file";
    return {};
  }
  static std::vector<char> bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void put(const fs::path& p, const std::vector<char>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
  }

  // The colour a program built from `fragment` draws, read back from a small target.
  glm::vec3 colourDrawnBy(const std::string& fragment) {
    Shader s;
    std::string log;
    EXPECT_TRUE(s.build("sample", kVertex, fragment, GlslDialect::Core330, &log)) << log;
    GLuint tex = 0, fbo = 0, vao = 0, vbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glViewport(0, 0, 4, 4);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    const float tri[] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    s.use();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    uint8_t px[4] = {0, 0, 0, 0};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    return glm::vec3(px[0], px[1], px[2]) / 255.0f;
  }

  fs::path dir;
};

TEST_F(ProgramCacheTest, ASecondBuildIsTheProgramReadBackFromItsFile) {
  const fs::path red = fileOf(kRed), green = fileOf(kGreen);
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(green.empty());
  EXPECT_NE(red, green);
  EXPECT_EQ(colourDrawnBy(kGreen), glm::vec3(0, 1, 0));
  // The green program's file now holds the red one: what the next build draws shows which of
  // the two it used.
  put(green, bytes(red));
  EXPECT_EQ(colourDrawnBy(kGreen), glm::vec3(1, 0, 0));
}

TEST_F(ProgramCacheTest, AFileThatCannotBeUsedIsCompiledAgainAndRewritten) {
  struct Damage {
    const char* what;
    std::function<void(std::vector<char>&)> apply;
  };
  const std::vector<Damage> cases = {
      {"a byte of the binary changed", [](std::vector<char>& b) { b[b.size() - 9] ^= 0x5a; }},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"empty", [](std::vector<char>& b) { b.clear(); }},
  };
  const fs::path file = fileOf(kGreen);
  ASSERT_FALSE(file.empty());
  const std::vector<char> good = bytes(file);
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    std::vector<char> b = good;
    d.apply(b);
    put(file, b);
    EXPECT_EQ(colourDrawnBy(kGreen), glm::vec3(0, 1, 0));
    EXPECT_EQ(bytes(file), good);
  }
}

// A whole file (its own checksum right) whose binary the driver refuses: one from another
// driver build, or changed in a way the file's checksum cannot see.
TEST_F(ProgramCacheTest, ABinaryTheDriverRefusesIsCompiledAgainAndRewritten) {
  const fs::path file = fileOf(kGreen);
  ASSERT_FALSE(file.empty());
  const std::vector<char> good = bytes(file);
  std::vector<uint8_t> payload;
  // The file's layout is the picture cache's; its payload is the format and then the binary.
  const std::string key = file.stem().string();
  const uint64_t build = std::stoull(file.parent_path().filename().string().substr(9), nullptr, 16);
  ASSERT_TRUE(pictures::readCached(key, build, payload, "programs"));
  ASSERT_GT(payload.size(), 40u);
  for (size_t i = 8; i < 40; ++i) payload[i] ^= 0xff;  // the driver's own header, past the lengths
  pictures::writeCached(key, build, payload, "programs");
  ASSERT_NE(bytes(file), good);
  EXPECT_EQ(colourDrawnBy(kGreen), glm::vec3(0, 1, 0));
  EXPECT_EQ(bytes(file), good);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace tt
