// A throw aimed by keys and the gamepad on the real level prefabs: the keys press the pointer
// on the ball, move it and let it go, so the ball's own drag (with its aim preview) and release
// throw it; the speed keys step the level's slider; an aim that the level stops (a pause, the
// window left, the player's own press) ends with the ball still ready. While the level is in
// play the keys are the throw's; over its panels they move the focus.
#include "level_fixture.h"

#include "match/key_aim.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

#include <algorithm>

namespace match_test {
namespace {

using tt::Key;

class KeyAimTest : public LevelFixture {
 public:
  // Keys held from the next frame on (and tapped ones for one frame), as a device reports them.
  void hold(Key k) {
    if (std::find(raw_.keysHeld.begin(), raw_.keysHeld.end(), k) == raw_.keysHeld.end()) raw_.keysHeld.push_back(k);
    install();
  }
  void letGo(Key k) {
    std::erase(raw_.keysHeld, k);
    raw_.keysTapped.push_back(k);
    install();
  }
  void tap(Key k) {
    raw_.keysTapped.push_back(k);
    install();
    frames(1);
  }
  void stick(tt::Vec2 s) {
    raw_.padStick = s;
    install();
  }
  void install() {
    if (!loop.beforeInput) loop.beforeInput = [this](tt::RawInput& r) {
      r = raw_;
      raw_.pressPointKnown = false;
      raw_.keysTapped.clear();
      raw_.pointerTapped = false;
    };
  }
  KeyAim& aim() { return engine.subsystem<KeyAim>(); }
  tt::Vec2 spotOf(ballThrow& b) { return onScreen(b.transform().position()); }
};

TEST_F(KeyAimTest, KeysPressDragAndReleaseTheBallAsAFingerWould) {
  open({});
  run(0.5);
  ballThrow* ball = readyBall();
  ASSERT_NE(ball, nullptr);
  const tt::Vec2 spot = spotOf(*ball);
  const float h = engine.screenSize.y;

  tap(Key::Space);  // starts the aim: a press on the ball
  EXPECT_TRUE(aim().aiming());
  EXPECT_EQ(engine.subsystem<tt::InputSystem>().pointerTarget(), &ball->gameObject()) << "the press went to the ball";
  frames(1);
  // The first aim is above the ball; the drag there shows the preview.
  EXPECT_NEAR(ball->mousePosition.y - spot.y, KeyAim::kFirstAim * h, 1.0f);
  EXPECT_NEAR(ball->mousePosition.x, spot.x, 1.0f);
  EXPECT_FALSE(ball->aimPath.empty()) << "the aim preview shows while aiming";

  // Right for half a second moves the aim at the key speed; Shift makes it slow.
  hold(Key::Right);
  run(0.5);
  letGo(Key::Right);
  frames(1);
  const float moved = ball->mousePosition.x - spot.x;
  EXPECT_NEAR(moved, KeyAim::kKeySpeed * h * 0.5f, KeyAim::kKeySpeed * h * 0.05f);
  hold(Key::Shift);
  hold(Key::Left);
  run(0.5);
  letGo(Key::Left);
  letGo(Key::Shift);
  frames(1);
  EXPECT_NEAR(ball->mousePosition.x - spot.x, moved * (1 - KeyAim::kSlowFactor), KeyAim::kKeySpeed * h * 0.05f);
  EXPECT_FALSE(ball->isThrow);

  // Space lets go at the aim point: the ball's own release throws it from there.
  const tt::Ref<ballThrow> first(ball);  // (it may be gone into a clean-up volume later)
  const tt::Vec2 at = aim().aimPoint();
  const tt::Vec3 expected = tt::Camera::main()->screenToWorldPoint(tt::Vec3(at, ball->Distance));
  tap(Key::Space);
  EXPECT_TRUE(ball->isThrow);
  EXPECT_FALSE(aim().aiming());
  EXPECT_NEAR(glm::length(ball->objPosition - expected), 0, 1e-3f);
  // Between two balls the keys are still the level's: no ring on the screen's buttons.
  tap(Key::Down);
  EXPECT_FALSE(engine.subsystem<tt::FocusNavigator>().ringVisible());
  EXPECT_FALSE(aim().aiming()) << "no ball to aim yet";
  run(1.5);
  EXPECT_EQ(spawner().ballCount, 1) << "the next ball came";

  // The next ball's aim starts where this one was let go, relative to the ball.
  ballThrow* next = readyBall();
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, first.get());
  stick({0, 1});  // the stick starts an aim as well
  frames(1);
  stick({0, 0});
  frames(1);
  EXPECT_TRUE(aim().aiming());
  EXPECT_NEAR(glm::length(next->mousePosition - tt::Vec3(spotOf(*next) + (at - spot), next->Distance)), 0,
              KeyAim::kStickSpeed * h / 60 + 1)
      << "one frame of the stick at most";
}

TEST_F(KeyAimTest, AnAimTheLevelStopsEndsWithTheBallReady) {
  struct Case {
    const char* what;
    std::function<void(KeyAimTest&)> stop;
  };
  const Case cases[] = {
      {"the back key pauses", [](KeyAimTest& t) { t.tap(Key::Escape); }},
      {"the window is left", [](KeyAimTest& t) {
         t.raw_.focusLost = true;
         t.install();
         t.frames(1);
         t.raw_.focusLost = false;
       }},
      {"the player's own press", [](KeyAimTest& t) {
         t.pointer({5, 5}, true);  // a press far from the ball, on nothing
         t.frames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open({});
    run(0.5);
    ballThrow* ball = readyBall();
    ASSERT_NE(ball, nullptr);
    tap(Key::Up);
    hold(Key::Up);
    run(0.3);
    letGo(Key::Up);
    ASSERT_TRUE(aim().aiming());
    c.stop(*this);
    frames(2);
    EXPECT_FALSE(aim().aiming());
    EXPECT_FALSE(ball->isThrow);
    EXPECT_TRUE(ball->canThrow);
    EXPECT_TRUE(ball->aimPath.empty()) << "the preview went with the aim";
    run(1.5);
    EXPECT_EQ(spawner().ballCount, 0) << "no ball used";
    raw_ = tt::RawInput{};
  }
}

TEST_F(KeyAimTest, SpeedKeysStepTheSliderAndRepeatWhileHeld) {
  struct Case {
    Key up, down;
  };
  for (const Case& c : {Case{Key::W, Key::S}, Case{Key::Plus, Key::Minus},
                        Case{Key::PadRightShoulder, Key::PadLeftShoulder},
                        Case{Key::PadRightTrigger, Key::PadLeftTrigger}}) {
    open({});
    run(0.3);
    tt::Slider& slider = *gm().speedSlider;
    const float step = (slider.maxValue() - slider.minValue()) / 20;
    const float start = slider.value();
    tap(c.up);
    EXPECT_NEAR(gm().SpeedSliderValue, start + step, 1e-4f) << "one step, and the throw's value follows at once";
    // Held for a second: the first step, then repeats after the delay, down to the bottom.
    hold(c.down);
    run(1.0);
    const float after = slider.value();
    EXPECT_LT(after, start - 3 * step);
    EXPECT_GT(after, start - 12 * step);
    run(5.0);
    letGo(c.down);
    frames(1);
    EXPECT_FLOAT_EQ(slider.value(), slider.minValue());
    // Paused, the keys leave the speed alone.
    gm().PauseGame();
    frames(1);
    tap(c.up);
    EXPECT_FLOAT_EQ(slider.value(), slider.minValue());
    raw_ = tt::RawInput{};
  }
}

TEST_F(KeyAimTest, InPlayTheKeysAimAndOverThePausePanelTheyPressItsButtons) {
  open({});
  run(0.5);
  tt::FocusNavigator& nav = engine.subsystem<tt::FocusNavigator>();
  tap(Key::Down);
  frames(1);
  EXPECT_FALSE(nav.ringVisible()) << "no focus ring while the keys aim";
  EXPECT_TRUE(aim().aiming());
  tap(Key::Escape);
  run(1.0);  // the pause panel pops in
  ASSERT_TRUE(gm().pauseToggle);
  tap(Key::Tab);
  ASSERT_TRUE(nav.ringVisible());
  // Walk to the resume button and press it.
  for (int i = 0; i < 8 && nav.focused()->gameObject().name != "Resume"; ++i) tap(Key::Tab);
  ASSERT_EQ(nav.focused()->gameObject().name, "Resume");
  tap(Key::Enter);
  EXPECT_FALSE(gm().pauseToggle) << "Enter pressed Resume";
  run(1.0);
  EXPECT_TRUE(gm().inPlay());
  EXPECT_FALSE(nav.ringVisible());
}

TEST_F(KeyAimTest, ACardOverTheLevelKeepsTheKeysForItsOwnButtons) {
  open({});
  run(0.5);
  // A card across the screen over a level in play (as a full-screen ad draws), with a button.
  tt::GameObject* card = engine.createObject("Card");
  card->addComponent<tt::Canvas>()->sortOrder = 1000;
  tt::GameObject* back = engine.createObject("Backdrop", card);
  auto* rt = back->addComponent<tt::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  back->addComponent<tt::Image>();
  tt::GameObject* close = engine.createObject("Close", card);
  close->addComponent<tt::RectTransform>()->sizeDelta = {300, 120};
  close->addComponent<tt::Image>();
  int closed = 0;
  close->addComponent<tt::Button>()->onClick.addListener([&] { ++closed; });
  // ... which keeps the keys from the game, as the services' cover does.
  tt::InputSystem& in = engine.subsystem<tt::InputSystem>();
  in.setFilter([](tt::RawInput& r) {
    r.keysHeld.clear();
    r.keysTapped.clear();
  });
  frames(1);
  ASSERT_TRUE(gm().inPlay());
  tap(Key::Space);
  EXPECT_FALSE(aim().aiming()) << "no aim under the card";
  tap(Key::Enter);
  EXPECT_EQ(closed, 1) << "the card's button took the keys";
  card->setActive(false);
  in.setFilter(nullptr);
  frames(1);
  tap(Key::Space);
  EXPECT_TRUE(aim().aiming()) << "the level's keys again";
}

}  // namespace
}  // namespace match_test
