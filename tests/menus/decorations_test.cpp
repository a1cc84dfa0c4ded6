// The frame-rate overlay, the wall posters and the new-record banner.
#include "menu_fixture.h"

#include "menus/fps.h"
#include "menus/new_record_text.h"
#include "menus/random_texture.h"
#include "persistence/pref_keys.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"

#include <cmath>

namespace menus_test {
namespace {

// Checks three unrelated decorations through their public fields and the draw commands they leave.
// The overlay tests mostly set the clock's delta and call Update() themselves, so frame count and
// elapsed time are exact and the rate can be worked out on paper. The poster test replays the
// component's random draws on a second generator with the same seed, which makes the order of
// those draws part of what is tested. The banner test stores a preference first, then looks at
// whether the object is still active after one frame.
class FpsTest : public MenuFixture {
 protected:
  // Adding the component to a live object is enough to set it up: tests read its box and label
  // before any frame runs, so screenSize has to be set before this call.
  Fps& overlay() { return *engine.createObject("Fps")->addComponent<Fps>(); }
  // One Update of the overlay after a frame of `dt` seconds of game time.
  void step(Fps& f, double dt) {
    engine.clock.deltaTime = dt;
    f.Update();
  }
};

TEST_F(FpsTest, BoxAndFontFollowTheLongerScreenSide) {
  struct Case {
    tt::Vec2 screen;
    // The width is a tenth of the longer side and the height a third of that, rounded down:
    // 800x1280 gives 128, and 128 / 3 = 42.67 becomes 42.
    tt::Rect box;
    int font;
  } cases[] = {{{1920, 1080}, {1, 1, 192, 64}, 52},
               {{2400, 1080}, {1, 1, 240, 80}, 65},
               {{800, 1280}, {1, 1, 128, 42}, 34}};
  for (const Case& c : cases) {
    engine.screenSize = c.screen;
    Fps& f = overlay();
    EXPECT_EQ(f.boxRect, c.box) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(f.style.fontSize, c.font);
    EXPECT_EQ(f.style.textColor, (tt::Color{1, 1, 1, 1}));
    EXPECT_EQ(f.screenLongSide, static_cast<int>(std::max(c.screen.x, c.screen.y)));
  }
}

TEST_F(FpsTest, RateIsComputedOnlyAfterMoreThanHalfASecond) {
  Fps& f = overlay();
  EXPECT_EQ(f.label(), " 0fps");
  // 29 * 0.017 = 0.493 s, just short of the half second, so the rate keeps its initial 0.
  for (int i = 0; i < 29; ++i) step(f, 0.017);
  EXPECT_EQ(f.frameRate, 0);
  step(f, 0.017);  // 30 frames in 0.51 s
  // 30 / 0.51 = 58.82, kept to one decimal. Computing a rate also restarts both counters, so the
  // next one covers new frames only.
  EXPECT_DOUBLE_EQ(f.frameRate, 58.8);
  EXPECT_EQ(f.label(), " 58.8fps");
  EXPECT_EQ(f.frameCount, 0);
  EXPECT_EQ(f.elapsedTime, 0);

  // 0.125 is exact in binary, so four steps sum to precisely 0.5 and test the strict limit. The
  // fifth gives 5 / 0.625 = 8.
  for (int i = 0; i < 4; ++i) step(f, 0.125);  // exactly 0.5 s: not yet
  EXPECT_DOUBLE_EQ(f.frameRate, 58.8);
  step(f, 0.125);
  EXPECT_DOUBLE_EQ(f.frameRate, 8);
  EXPECT_EQ(f.label(), " 8fps");
}

TEST_F(FpsTest, FramesDuringAPauseCountIntoTheNextRate) {
  Fps& f = overlay();
  for (int i = 0; i < 10; ++i) step(f, 0.0);  // time scale 0: no game time passes
  EXPECT_EQ(f.frameRate, 0);
  EXPECT_EQ(f.frameCount, 10);
  for (int i = 0; i < 5; ++i) step(f, 0.125);  // 15 frames in 0.625 s
  EXPECT_DOUBLE_EQ(f.frameRate, 24);
}

TEST_F(FpsTest, OnlyAChangeOfTheLongerSideIsPickedUpAtTheNextRate) {
  engine.screenSize = {1920, 1080};
  Fps& f = overlay();
  // Only the shorter side changes here. The five steps take 0.625 s, so a rate is computed and the
  // size is looked at, yet the longer side is still 1920.
  engine.screenSize = {1920, 900};
  for (int i = 0; i < 5; ++i) step(f, 0.125);
  EXPECT_EQ(f.screenLongSide, 1920);
  engine.screenSize = {1080, 2400};
  step(f, 0.125);
  EXPECT_EQ(f.screenLongSide, 1920);  // not until the next rate
  for (int i = 0; i < 4; ++i) step(f, 0.125);
  EXPECT_EQ(f.screenLongSide, 2400);
  EXPECT_EQ(f.boxRect, (tt::Rect{1, 1, 240, 80}));
}

TEST_F(FpsTest, DrawsABoxAndTheRateTextAndOutlivesSceneLoads) {
  Fps& f = overlay();
  // One frame is far below half a second, so this value is not overwritten before the drawing is
  // recorded.
  f.frameRate = 61.5;
  frame();
  const auto& cmds = tt::GUI::record(engine);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].kind, tt::GUICommand::Kind::Box);
  EXPECT_EQ(cmds[0].text, "");
  EXPECT_EQ(cmds[1].kind, tt::GUICommand::Kind::Label);
  EXPECT_EQ(cmds[1].rect, f.boxRect);
  EXPECT_EQ(cmds[1].text.substr(0, 1), " ");
  EXPECT_EQ(cmds[1].style.fontSize, 52);
  // The Ref turns false once its object is destroyed, so it shows whether the overlay survived the
  // load, where a raw pointer could not.
  tt::Ref<Fps> kept(&f);
  engine.scenes().loadScene(3);
  frame();
  EXPECT_EQ(activeScene(), 3);
  EXPECT_TRUE(kept);
}

// The poster's draws, in their order, from a generator seeded like the engine's.
struct PosterDraws {
  bool shown;
  size_t picture;
  tt::Vec2 place;
  float size;
  float turn;
};
// Must make the same draws in the same order as the component, since each one advances the
// generator. The picture, place, size and turn are drawn even for a hidden poster.
PosterDraws expectedDraws(uint64_t seed, int pictures) {
  tt::Random r(seed);
  PosterDraws d;
  d.shown = r.range(0, 2) == 1;
  d.picture = static_cast<size_t>(r.range(0, pictures));
  // Brace initialization evaluates left to right, so x is drawn before y. Integer ranges exclude
  // their upper end, hence 39 as the largest y.
  d.place = {static_cast<float>(r.range(-100, 100)), static_cast<float>(r.range(-140, 40))};
  d.size = r.range(0.6f, 1.0f);
  d.turn = static_cast<float>(r.range(0, 361));
  return d;
}

TEST_F(MenuFixture, PosterChoosesItsLookInOrderWhetherShownOrNot) {
  int hidden = 0, shown = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<std::string> pictures = {"poster_1", "poster_2", "poster_3"};
    const PosterDraws want = expectedDraws(seed, 3);
    engine.random.seed(seed);
    tt::GameObject& img = uiObject("Poster");
    auto* image = img.addComponent<tt::Image>();
    // The holder stays dormant until its fields are set, because the poster makes its draws when
    // it goes live.
    tt::GameObject* holder = engine.createDormant("PosterHolder");
    auto* poster = holder->addComponent<RandomTexture>();
    poster->wallPosters = pictures;
    poster->renderers = image;
    engine.makeLive(*holder);

    EXPECT_EQ(img.activeSelf(), want.shown);
    EXPECT_EQ(image->sprite, pictures[want.picture]);
    ASSERT_TRUE(poster->transfom);
    EXPECT_EQ(poster->transfom->anchoredPosition, want.place);
    EXPECT_FLOAT_EQ(img.transform().localScale().x, want.size);
    EXPECT_FLOAT_EQ(img.transform().localScale().z, want.size);
    // A turn can be 360, and the transform may report an angle in another equivalent form; both
    // sides are brought into 0 to 360 before comparing.
    EXPECT_NEAR(std::fmod(img.transform().localEulerAngles().z + 360.0f, 360.0f), std::fmod(want.turn, 360.0f), 0.01f);
    EXPECT_GE(want.place.x, -100);
    EXPECT_LE(want.place.y, 39);
    (want.shown ? shown : hidden) += 1;
    engine.destroyImmediate(holder);
    engine.destroyImmediate(&img);
  }
  // Guards the seeds themselves: if all twelve gave the same visibility, the other outcome would
  // go untested.
  EXPECT_GT(hidden, 0);
  EXPECT_GT(shown, 0);
}

TEST_F(MenuFixture, PosterWithoutPicturesStillPlacesItself) {
  tt::GameObject& img = uiObject("Poster");
  auto* image = img.addComponent<tt::Image>();
  // With an empty picture list there is nothing to choose from, so the sprite set beforehand must
  // stay.
  image->sprite = "poster_4";
  tt::GameObject* holder = engine.createDormant("PosterHolder");
  auto* poster = holder->addComponent<RandomTexture>();
  poster->renderers = image;
  engine.makeLive(*holder);
  EXPECT_EQ(image->sprite, "poster_4");
  EXPECT_TRUE(poster->transfom);
}

TEST_F(MenuFixture, NewRecordBannerStaysOnlyWhenTheLastResultWasABest) {
  struct Case {
    // The 2 shows that the banner needs exactly 1, not just a nonzero value.
    int stored;  // -1: key absent
    bool stays;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    if (c.stored < 0) tt::Prefs::deleteKey(PrefKey::isHighScore);
    else tt::Prefs::setInt(PrefKey::isHighScore, c.stored);
    tt::GameObject& banner = uiObject("NewRecord");
    banner.addComponent<newRecordText>();
    frame();
    EXPECT_EQ(banner.activeSelf(), c.stays) << "isHighScore " << c.stored;
    engine.destroyImmediate(&banner);
  }
}

}  // namespace
}  // namespace menus_test
