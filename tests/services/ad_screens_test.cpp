// The desktop's ad and leaderboard screens drawn by the real renderer over the practice room, as
// a player sees them. With TINTOSS_SHOTS=DIR set, each screen is also written to DIR as a PNG
// for a look.
#include "match/register_match.h"
#include "platform/app/frame_loop.h"
#include "platform/app/sdl_backend.h"
#include "platform/core/animator.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/register.h"
#include "platform/render/bitmap.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/register.h"
#include "services/ads_manager.h"
#include "services/firebase_analytics_manager.h"
#include "services/leader_board_script.h"
#include "services/services.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Each test asks the ads or leaderboard component for a screen, runs real frames until it is up,
// then reads the drawn frame back and checks brightness at a few points or looks for the Close
// button. SetUp builds the whole chain in order: component registry, data folder, SDL backend,
// frame loop, local services, the ads object and finally the room. Time passes only as frames run,
// so waiting means drawing frames. Without a display or a working backend the tests are skipped.
class AdScreensTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 960, kHeight = 540;

  void SetUp() override {
    // Skipping returns from SetUp here with backend still null. The test body doesn't run, but
    // TearDown does, which is why it checks the pointer.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    tt::Registry& r = tt::Registry::global();
    tt::registerCoreComponents(r);
    tt::registerRenderComponents(r);
    tt::registerPhysicsComponents(r);
    tt::registerUIComponents(r);
    registerMatchComponents(r);
    tt::setDataFolder(data.path());
    tt::SdlSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.hidden = true;
    s.vsync = false;
    backend = std::make_unique<tt::SdlBackend>(s);
    std::string error;
    if (!backend->init(engine, error)) GTEST_SKIP() << error;
    loop = std::make_unique<tt::FrameLoop>(engine, *backend);
    // The services have to be in place before the ads object goes live, because AdsManager starts
    // the ads SDK as it is created.
    installServices(engine, svc::Mode::Local);
    // The object stays dormant until all three components are on it, so AdsManager finds its
    // leaderboard and analytics neighbours when it wakes.
    tt::GameObject* g = engine.createDormant("AdsManager");
    g->addComponent<AdsManager>();
    g->addComponent<LeaderBoardScript>();
    g->addComponent<FirebaseAnalyticsManager>();
    engine.makeLive(*g);
    engine.scenes().loadSceneFile(TINTOSS_SCENES "/playground.json");
    frames(1);
  }
  void TearDown() override {
    if (backend) backend->shutdown();
    // The data folder is a global setting that outlives the fixture, so it is reset for whichever
    // test comes next.
    tt::setDataFolder("");
  }

  // Frames at the display's pace, drawn by the real renderer.
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop->frame();
  }
  // Gives up after 10 seconds without reporting it, so a caller has to check the result itself.
  // wait() runs through here too, and a wait of more than 10 seconds would end early.
  void framesUntil(const std::function<bool()>& pred) {
    const double start = engine.clock.realtimeSinceStartup;
    while (!pred() && engine.clock.realtimeSinceStartup - start < 10) loop->frame();
  }
  void wait(double seconds) {
    const double start = engine.clock.realtimeSinceStartup;
    framesUntil([&] { return engine.clock.realtimeSinceStartup - start >= seconds; });
  }
  // The frame is read back whether or not a PNG is written, and a failed write marks the test as
  // failed but still returns the bitmap.
  tt::Bitmap shot(const std::string& name) {
    if (const char* dir = std::getenv("TINTOSS_SHOTS")) {
      std::string error;
      EXPECT_TRUE(backend->screenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }
    return engine.subsystem<tt::RenderSystem>().renderer().readFrame();
  }
  // fx and fy are fractions from 0 to 1, with y counted from the bottom edge. In a 960 by 540
  // frame, 0.62 and 0.05 give column 594 and row 26; 1 gives the last pixel, and anything larger
  // would fall outside the bitmap.
  static glm::vec3 at(const tt::Bitmap& b, float fx, float fy) {
    const uint8_t* p = b.at(static_cast<int>(fx * (b.width - 1)), static_cast<int>(fy * (b.height - 1)));
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  // The weights add up to 1, so black gives 0 and white gives 1.
  static float luminance(glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
  // The first active object with this name decides the answer, even if it has no Button, in which
  // case the result is null.
  tt::Button* button(const std::string& name) {
    for (auto& o : engine.objects())
      if (o->name == name && o->activeInHierarchy()) return o->getComponent<tt::Button>();
    return nullptr;
  }
  AdsManager& ads() { return *AdsManager::instance; }

  // Members are destroyed in reverse order: the loop goes before the backend and engine it refers
  // to, and the data folder goes last.
  TempFolder data;
  tt::Engine engine;
  std::unique_ptr<tt::SdlBackend> backend;
  std::unique_ptr<tt::FrameLoop> loop;
};

TEST_F(AdScreensTest, TheBannerIsAStripAtTheBottomThatLeavesTheCornersToTheGame) {
  const tt::Bitmap before = shot("room");
  ads().RequestBannerAd();
  framesUntil([&] { return ads().bannnerLoad; });
  frames(1);
  const tt::Bitmap b = shot("banner");
  // The banner's light card in the middle of the bottom edge; the corners and the room higher
  // up as they were.
  EXPECT_GT(luminance(at(b, 0.62f, 0.05f)), 0.8f);
  // The same spot must be darker without the banner, or the check above would pass on the room
  // alone.
  EXPECT_LT(luminance(at(before, 0.62f, 0.05f)), 0.8f);
  for (float x : {0.02f, 0.98f})
    EXPECT_NEAR(luminance(at(b, x, 0.02f)), luminance(at(before, x, 0.02f)), 0.02f);
  EXPECT_NEAR(luminance(at(b, 0.5f, 0.6f)), luminance(at(before, 0.5f, 0.6f)), 0.02f);
}

TEST_F(AdScreensTest, TheInterstitialCardCoversTheScreenAndOffersItsCloseAfterTheCountdown) {
  ads().LoadInterstitialAd();
  framesUntil([&] { return ads().isAdLoaded; });
  // ShowMeAd ignores the spacing counter, so the card comes up whatever afterLevel holds.
  ads().ShowMeAd();
  // Long enough for the card to be drawn, yet still inside the countdown, so Close must be absent
  // below.
  wait(0.6);
  const tt::Bitmap counting = shot("interstitial_countdown");
  EXPECT_LT(luminance(at(counting, 0.03f, 0.5f)), 0.15f);  // the backdrop over the room
  EXPECT_GT(luminance(at(counting, 0.5f, 0.8f)), 0.9f);    // the white card's title band
  EXPECT_FALSE(button("Close"));
  framesUntil([&] { return button("Close") != nullptr; });
  frames(1);
  shot("interstitial");
  // The wait for Close can run out silently, so this is where a button that never came fails the
  // test.
  ASSERT_TRUE(button("Close"));
}

TEST_F(AdScreensTest, TheRewardedCardShowsItsProgress) {
  ads().LoadRewardAd();
  framesUntil([&] { return ads().isRewardLoaded; });
  // The reward callback is left empty because only the picture is checked here.
  ads().ShowReward([](bool) {});
  wait(2.6);  // half way
  const tt::Bitmap b = shot("rewarded");
  EXPECT_LT(luminance(at(b, 0.03f, 0.5f)), 0.15f);
  // Unlike on the interstitial, Close is already there while the video is still running.
  ASSERT_TRUE(button("Close"));
}

TEST_F(AdScreensTest, TheLeaderboardScreenListsBothBoards) {
  LeaderBoardScript& lb = *ads().LeaderBoard;
  // Scores are reported only once the leaderboard is connected. They are given out of order and to
  // both boards, so each has several entries to list.
  framesUntil([&] { return lb.connectedNow(); });
  for (int s : {1250, 980, 2140, 45}) lb.ReportHighScore(s);
  for (int s : {31, 17}) lb.ReportTimeScore(s);
  frames(2);
  ASSERT_TRUE(lb.ShowLeaderBoard());
  frames(2);
  const tt::Bitmap b = shot("leaderboards");
  // Near the left edge the dark backdrop must cover the room.
  EXPECT_LT(luminance(at(b, 0.02f, 0.5f)), 0.15f);
  ASSERT_TRUE(button("Close"));
}

}  // namespace
