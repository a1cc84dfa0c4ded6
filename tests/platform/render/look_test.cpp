// The game's look held to reference screenshots: the showcase and a level of each room are drawn by the game
// itself (a window, a fixed frame step and seed, so every run draws the same frame) and compared
// with pictures taken before, by a colour difference a person would see. A renderer change that
// is meant to be invisible (a faster shadow lookup, fewer passes) must pass; one that shows
// (blockier shadows, no edge smoothing) fails.
//
// When a look changes on purpose (new scene content, a new texture), take new references with
//   TT_UPDATE_LOOKS=1 xvfb-run -a build/tests/platform/render/render_look_test
// and look at them before committing. A failure leaves the new shot and a map of where it
// differs (white: visibly) next to the test binary.
#include "look_compare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "build_config.h"

namespace fs = std::filesystem;

namespace tt::test {
namespace {

// Delta E over which a pixel (after the blur) counts as visibly changed, and the share of such
// pixels a look may have. Each run of one build draws the same pixels; the margin is for a
// different but equivalent way of drawing them. Set so that turning off the edge smoothing
// (about 1% of pixels) or taking one shadow sample instead of two (stepped shadow edges,
// 0.06 to 0.13%) fails.
constexpr double kVisibleDeltaE = 3.0;
constexpr double kMaxDifferingShare = 0.0005;

struct Look {
  const char* name;
  const char* scene;  // from the source tree
  int frames;         // the cans have settled and the panels stopped moving by then
};

const Look kLooks[] = {
    {"showcase", "bench/scenes/showcase.json", 60},
    // One level of each room (a quarter of the game each), the first with nothing but cans.
    {"level_01", "scenes/levels/level_01.json", 120},
    {"level_16", "scenes/levels/level_16.json", 120},
    {"level_42", "scenes/levels/level_42.json", 120},
    {"level_52", "scenes/levels/level_52.json", 120},
};

void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

class LookTest : public ::testing::TestWithParam<Look> {};

TEST_P(LookTest, DrawsAsTheReferenceScreenshot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  const Look& look = GetParam();
  const fs::path src = TINTOSS_SOURCE_DIR;
  const fs::path reference = src / "tests/platform/render/looks" / (std::string(look.name) + ".png");
  const fs::path out = fs::current_path() / (std::string("look_") + look.name + ".png");
  const fs::path data = fs::temp_directory_path() / ("tintoss-look-" + std::to_string(::getpid()));
  fs::remove(out);
  const std::string cmd = std::string("'") + TINTOSS_GAME_BINARY + "' --scene '" + (src / look.scene).string() +
                          "' --frames " + std::to_string(look.frames) +
                          " --dt 0.0166666667 --seed 7 --services off --window 960x540 --data-dir '" + data.string() +
                          "' --screenshot '" + out.string() + "' >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  fs::remove_all(data);
  ASSERT_EQ(rc, 0) << cmd;

  std::string error;
  Picture now, before;
  ASSERT_TRUE(readPicture(out.string(), now, error)) << error;
  if (std::getenv("TT_UPDATE_LOOKS")) {
    fs::copy_file(out, reference, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "new reference " << reference;
  }
  ASSERT_TRUE(readPicture(reference.string(), before, error)) << error;
  const LookDifference d = compareLooks(before, now, kVisibleDeltaE);
  if (d.differingShare > kMaxDifferingShare) {
    const fs::path map = fs::current_path() / (std::string("look_") + look.name + "_difference.png");
    writePicture(differenceMap(before, now, kVisibleDeltaE), map.string());
    ADD_FAILURE() << look.name << " looks different: " << d.differingShare * 100 << "% of pixels changed visibly (at most "
                  << kMaxDifferingShare * 100 << "%), worst delta E " << d.worstDeltaE << "; see " << out << " and "
                  << map;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LookTest, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& i) { return std::string(i.param.name); });

// The measure itself: noise of a colour step is not seen; a small patch of darker shadow is.
TEST(LookCompare, PassesNoiseAndFailsADarkerPatch) {
  const Picture grey{100, 100, std::vector<unsigned char>(100 * 100 * 3, 128)};
  Picture noisy = grey, patched = grey;
  for (size_t i = 0; i < noisy.rgb.size(); i += 7) noisy.rgb[i] = static_cast<unsigned char>(127 + i % 3);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x)
      for (int c = 0; c < 3; ++c) patched.rgb[(static_cast<size_t>(y) * 100 + x) * 3 + c] = 100;

  EXPECT_EQ(compareLooks(grey, noisy, kVisibleDeltaE).differingShare, 0);
  EXPECT_GT(compareLooks(grey, patched, kVisibleDeltaE).differingShare, kMaxDifferingShare);
  const Picture small{50, 50, std::vector<unsigned char>(50 * 50 * 3, 128)};
  EXPECT_EQ(compareLooks(grey, small, kVisibleDeltaE).differingShare, 1) << "different sizes";
}

}  // namespace
}  // namespace tt::test
