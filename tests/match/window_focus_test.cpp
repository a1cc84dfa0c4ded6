// Leaving the window (focus lost, minimised, a background tab: RawInput::focusLost) on the real
// level prefabs: a level in play pauses as the pause button would and stays paused on return;
// over a panel that ends or holds off play, and off the levels, nothing changes.
#include "level_fixture.h"

#include "menus/how_to_play_menu.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "timed_mode/time_level_manager.h"

#include <functional>

namespace match_test {
namespace {

// The timed game's controller, with its time-over panel.
LevelText timed(int limit) {
  return {.extra = R"({ "name": "Timer", "components": [ { "type": "TimeLevelManager", "TimeLimit": )" +
                   std::to_string(limit) + R"(, "TimeOverMenu": "@over" } ] },
      { "name": "Time Over", "id": "over", "active": false, "components": [ { "type": "Image" } ],
        "children": [ { "name": "Box" } ] })"};
}

// The tutorial's how-to-play panel, up from the first frame.
const LevelText kHowToPlay = {.extra = R"({ "name": "HowToPlay", "id": "howTo", "components": [ { "type": "Image" } ],
        "children": [ { "name": "Box" } ] },
      { "name": "Tutorial", "components": [ { "type": "howToPlayMenu", "holder": "@howTo" } ] })"};

class WindowFocusTest : public LevelFixture {
 protected:
  // One frame in which the window lost focus; the frames after it have the window back.
  void leaveWindow() {
    raw_.focusLost = true;
    if (!loop.beforeInput) loop.beforeInput = [this](tt::RawInput& r) {
      r = raw_;
      raw_.pressPointKnown = false;
    };
    frames(1);
    raw_.focusLost = false;
  }
  bool pausedByThePanel() {
    return gm().pauseToggle && tt::Time::timeScale() == 0 && active(gm().gamePauseMenu);
  }
};

TEST_F(WindowFocusTest, LeavingMidAimPausesAndTheBallStaysReady) {
  open({});
  run(0.5);  // the ball is on its spot
  ballThrow* ball = readyBall();
  ASSERT_NE(ball, nullptr);
  const tt::Vec2 spot = onScreen(ball->transform().position());
  pointer(spot, true);
  frames(1);
  pointer(spot + tt::Vec2(0, 150), true);
  frames(3);
  // The backend ends the press when the focus goes, as a release where the pointer was.
  pointer(spot + tt::Vec2(0, 150), false);
  leaveWindow();
  EXPECT_TRUE(pausedByThePanel());
  EXPECT_FALSE(ball->isThrow);
  EXPECT_TRUE(ball->canThrow);
  EXPECT_EQ(readyBall(), ball);
  run(2);
  EXPECT_EQ(spawner().ballCount, 0) << "no ball used";
  EXPECT_LT(glm::length(ball->myRb->velocity()), 0.05f) << "it lies on its spot";
  // Resumed from the panel, the same ball throws.
  gm().ResumeGame();
  run(1);  // the panel fades out
  pointer(spot, true);
  frames(1);
  pointer(spot + tt::Vec2(0, 150), true);
  frames(3);
  pointer(spot + tt::Vec2(0, 150), false);
  frames(1);
  EXPECT_TRUE(ball->isThrow);
}

TEST_F(WindowFocusTest, APauseFromLeavingStopsTheClocksAndOutlastsTheReturn) {
  struct Case {
    const char* what;
    LevelText level;
    std::function<void(WindowFocusTest&)> before;
  } cases[] = {
      {"a level", {}, nullptr},
      {"the timed game", timed(60), nullptr},
      {"the tutorial's practice, its panel closed", kHowToPlay,
       [](WindowFocusTest& f) {
         f.engine.forEach<howToPlayMenu>([](howToPlayMenu& m) { m.SkipBtn(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.level);
    run(2.5);
    if (c.before) c.before(*this);
    frames(1);
    ASSERT_FALSE(gm().pauseToggle);
    leaveWindow();
    EXPECT_TRUE(pausedByThePanel());
    const float clock = gm().time;
    TimeLevelManager* timer = nullptr;
    engine.forEach<TimeLevelManager>([&](TimeLevelManager& t) { timer = &t; });
    const float second = timer ? timer->second : 0;
    run(3);  // back in the window
    EXPECT_TRUE(pausedByThePanel()) << "only the panel resumes";
    EXPECT_FLOAT_EQ(gm().time, clock);
    if (timer) {
      EXPECT_FLOAT_EQ(timer->second, second) << "the countdown stands";
    }
    gm().ResumeGame();
    run(1.5);
    EXPECT_GT(gm().time, clock + 1);
    if (timer) {
      EXPECT_GT(timer->second, second);
    }
  }
}

TEST_F(WindowFocusTest, LeavingChangesNothingWhenPlayIsNotOn) {
  struct Case {
    const char* what;
    LevelText level;
    std::function<void(WindowFocusTest&)> before;
  } cases[] = {
      {"the win panel up", {}, [](WindowFocusTest& f) { for (int k = 0; k < 3; ++k) f.health().canFallCount(); }},
      {"the game-over panel up", {}, [](WindowFocusTest& f) { f.gm().GameOver(0); }},
      {"paused already", {}, [](WindowFocusTest& f) { f.gm().PauseGame(); }},
      {"the time-over panel up", timed(1), [](WindowFocusTest& f) { f.run(1.5); }},
      {"the how-to-play panel up", kHowToPlay, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.level);
    run(0.5);
    if (c.before) c.before(*this);
    run(1.5);
    const bool paused = gm().pauseToggle, panel = active(gm().gamePauseMenu);
    const float scale = tt::Time::timeScale();
    leaveWindow();
    frames(2);
    EXPECT_EQ(gm().pauseToggle, paused);
    EXPECT_EQ(active(gm().gamePauseMenu), panel);
    EXPECT_EQ(tt::Time::timeScale(), scale);
  }
}

TEST_F(WindowFocusTest, LeavingTheMenuAfterALevelChangesNothing) {
  open({});
  gm().Home();
  frames(3);
  ASSERT_EQ(engine.scenes().activeScene().buildIndex, 0);
  ASSERT_FALSE(GameManager::instance) << "the level's controller went with it";
  leaveWindow();
  frames(1);
  EXPECT_EQ(tt::Time::timeScale(), 1);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 0);
}

}  // namespace
}  // namespace match_test
