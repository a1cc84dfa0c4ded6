// The level controller on the real level prefabs: the win sum and the stars, the clock, the
// panels, the extra ball and the scene changes.
#include "level_fixture.h"

#include "persistence/pref_keys.h"
#include "platform/time/time.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace match_test {
namespace {

using GameManagerTest = LevelFixture;

// Three calls match the totalCan of 3 in LevelText's default overrides. A test that passes its own
// overrides with another total needs another count here, or the win never comes or comes early.
void win(LevelFixture& f) {
  for (int k = 0; k < 3; ++k) f.health().canFallCount();
}

// The seconds are cut, not rounded: 15.9 counts as 15 and keeps three stars, 16.0 loses one, and
// the same step comes again between 25.9 and 26. The cases share one data folder and go from three
// stars down to one, so the saved number expected is that of the latest win, not the best so far.
TEST_F(GameManagerTest, StarsGoByWholeSecondsOfTheClock) {
  struct Case {
    float time;
    int stars;
  } cases[] = {{0, 3}, {15.9f, 3}, {16.0f, 2}, {25.9f, 2}, {26.0f, 1}, {300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    open({});
    // The clock is set by hand and no frame runs before the win, so 15.9 cannot creep past 16 and
    // the 300 s case costs no time.
    gm().time = c.time;
    win(*this);
    EXPECT_EQ(gm().finishTime, static_cast<int>(c.time));
    EXPECT_EQ(starsShown(), c.stars);
    for (int k = 0; k < c.stars; ++k) EXPECT_TRUE(active(gm().Stars[static_cast<size_t>(k)])) << "from the first";
    EXPECT_EQ(SaveData::instance->data.starsCount[1], c.stars);
  }
}

// The stray object follows the prefabs in the scene's list, so it holds the second controller and
// the second tracker. Both instances must still lead to the prefab's objects afterwards.
TEST_F(GameManagerTest, ASecondControllerInTheSceneRemovesItsOwnObject) {
  open({.extra = R"({ "name": "Stray", "components": [ { "type": "GameManager" }, { "type": "playerHealth" } ] })"});
  EXPECT_EQ(engine.find("Stray"), nullptr);
  EXPECT_EQ(&gm().gameObject(), engine.find("Game Manager"));
  EXPECT_EQ(&health().gameObject(), engine.find("Level"));
}

TEST_F(GameManagerTest, TheStartShowsTheLevelSetsTheSliderAndRunsTheClock) {
  open({});
  // The level number is the scene's build index, and open() loads index 1 by default.
  EXPECT_EQ(gm().currentLevelIndex, 1);
  EXPECT_EQ(gm().currentLevel->text, "Level: 1");
  EXPECT_EQ(gm().GOlevelText->text, "1");
  EXPECT_FLOAT_EQ(gm().speedSlider->minValue(), 1);
  EXPECT_FLOAT_EQ(gm().speedSlider->maxValue(), 4);
  EXPECT_FLOAT_EQ(gm().SpeedSliderValue, 2);
  EXPECT_EQ(starsShown(), 0);
  EXPECT_FALSE(gm().soundToggle->isOn()) << "sound on shows the toggle off";
  EXPECT_TRUE(gm().boolSound) << "setting the toggle at the start is not a press";
  // The tolerance of 0.05 is three frames of 1/60 s, room for the frame that open() has already
  // run.
  run(2);
  EXPECT_NEAR(gm().time, 2, 0.05);
}

// Winning right after a release, before that ball is counted, leaves one more ball unused.
TEST_F(GameManagerTest, TheBonusIsSixLessTheBallsCounted) {
  // The ball is counted somewhere between 0.5 and 1.1 s after its release: a win before that gives
  // 6 - 0 = 6, one after it 6 - 1 = 5.
  struct Case {
    double wait;
    int bonus;
  } cases[] = {{0.5, 6}, {1.1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    // Written anew for each case, because the first win leaves 16 in the preference and the second
    // case would start from there.
    tt::Prefs::setInt(PrefKey::scoreCount, 10);
    open({});
    release();
    run(c.wait);
    win(*this);
    EXPECT_EQ(gm().Score, 10 + c.bonus);
    EXPECT_EQ(gm().GWscoreText->text,
              "Score: 10+" + std::to_string(c.bonus) + "= " + std::to_string(10 + c.bonus));
    EXPECT_EQ(tt::Prefs::getInt(PrefKey::scoreCount), 10 + c.bonus) << "carried to the next level";
  }
}

TEST_F(GameManagerTest, AWinAfterTheGameOverPanelCountsOnlyAfterAnExtraBall) {
  open({});
  // Called directly, so the level is lost without throwing a ball and the cans are still there to
  // be counted by win().
  gm().GameOver(0);
  win(*this);
  EXPECT_TRUE(active(gm().gameOverMenu));
  EXPECT_FALSE(active(gm().gameWinMenu)) << "the level is decided on this side";
  // The extra ball taken after that: no can is left to fall, and the win held back shows now
  // (else the level would stand with no panel and nothing left to decide it).
  gm().RewardCallBack(true);
  EXPECT_TRUE(active(gm().gameWinMenu));
  EXPECT_FALSE(gm().flag);
  run(1.1);
  EXPECT_FALSE(active(gm().gameOverMenu));

  // The other order: the extra ball comes first, which opens the level again (flag is true), and
  // the win that follows shows at once.
  open({});
  gm().GameOver(0);
  gm().RewardCallBack(true);
  EXPECT_TRUE(gm().flag);
  win(*this);
  EXPECT_TRUE(active(gm().gameWinMenu));
  run(1.1);
  EXPECT_FALSE(active(gm().gameOverMenu)) << "closed by its pop-out";
}

TEST_F(GameManagerTest, TheExtraBallAddsAPointABallOnTheSpotAndOneBallLessCounted) {
  open({});
  for (int k = 0; k < 6; ++k) {
    release();
    run(1.05);
  }
  // Together with the 1.05 s after the sixth release this leaves over 4 s for the last ball to be
  // judged. The run after the extra ball below waits about as long.
  run(3.1);
  ASSERT_TRUE(active(gm().gameOverMenu));
  EXPECT_EQ(readyBall(), nullptr) << "the sixth ball was the last";
  gm().RewardCallBack(true);
  EXPECT_EQ(health().scoreCount, 1);
  EXPECT_EQ(gm().scoreText->text, "SCORE: 1");
  // Six balls were counted, and the extra one takes one back: 6 - 1 = 5. The last marker goes dark
  // with it.
  EXPECT_EQ(health().remainingBall, 5);
  EXPECT_FALSE(active(gm().ballCount.back()));
  frames(1);
  ASSERT_NE(readyBall(), nullptr);
  EXPECT_LT(glm::distance(readyBall()->transform().position(), gm().spawnPos->transform().position()), 0.05f);
  EXPECT_EQ(spawner().ballCount, 6) << "the extra ball is outside the count";

  // Thrown and missed, it marks the last ball again and the level is lost once more.
  release();
  run(4.1);
  EXPECT_TRUE(active(gm().ballCount.back()));
  EXPECT_TRUE(active(gm().gameOverMenu));
}

// The two flags are checked apart because they part ways in the last case: with adused at 1 the
// offer stays hidden while extraBall still shows.
TEST_F(GameManagerTest, TheOfferFollowsTheRewardedVideoAndIsMadeOncePerLevel) {
  struct Case {
    const char* what;
    bool rewardReady;
    bool watched;
    int adused;
    bool offer;
    bool extra;
  } cases[] = {
      {"ready", true, false, 0, true, true},
      {"no video", false, false, 0, false, false},
      {"taken before", true, true, 0, false, false},
      {"turned off", true, false, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tt::Prefs::setInt(PrefKey::adused, c.adused);
    // The shared prefabs are opened with an ads manager added here, since the lines below reach it
    // through its instance.
    open({.extra = R"({ "name": "Ads", "components": [ { "type": "AdsManager" } ] })"});
    AdsManager::instance->isRewardLoaded = c.rewardReady;
    gm().adWatched = c.watched;
    gm().GameOver(3);
    EXPECT_EQ(gm().GOscoreText->text, "Score: 3");
    EXPECT_EQ(gm().GOlevelText->text, "Level: 1");
    EXPECT_EQ(active(gm().continueGame), c.offer);
    EXPECT_EQ(active(gm().extraBall), c.extra);
  }
}

TEST_F(GameManagerTest, AVideoWithoutItsRewardShowsTheErrorAndKeepsThePanel) {
  open({});
  gm().GameOver(0);
  gm().RewardCallBack(false);
  // Longer than the 1.1 s in which the panel closes in the tests above, so a panel that had
  // wrongly begun to close would be gone by now.
  run(1.5);
  EXPECT_TRUE(active(gm().errorTxt));
  EXPECT_FALSE(active(gm().extraBall));
  EXPECT_FALSE(active(gm().continueGame));
  EXPECT_TRUE(active(gm().gameOverMenu));
  EXPECT_FALSE(gm().flag);
}

TEST_F(GameManagerTest, PauseStopsTheClockWhileTheGameOverPanelDoesNot) {
  open({});
  run(2);
  gm().PauseGame();
  EXPECT_EQ(tt::Time::timeScale(), 0);
  EXPECT_TRUE(active(gm().gamePauseMenu));
  // run() counts real time, so it ends even though the time scale is 0.
  run(5);
  gm().ResumeGame();
  EXPECT_EQ(tt::Time::timeScale(), 1);
  gm().GameOver(0);
  run(10);
  gm().RewardCallBack(true);
  run(1.5);
  EXPECT_FALSE(active(gm().gamePauseMenu)) << "the pop-out ran on real time";
  win(*this);
  // The sum is 2 + 10 + 1.5 = 13.5, cut to 13. With the 5 s of the pause it would be 18.
  EXPECT_EQ(gm().finishTime, 13) << "2 s before the pause, 10 behind the panel, 1.5 after";
}

TEST_F(GameManagerTest, ThePausePanelPlaysOnRealTime) {
  open({});
  gm().PauseGame();
  // The pop-in scales the panel's first child, not the panel itself, so the child is what the test
  // measures.
  tt::Transform& content = *gm().gamePauseMenu->transform().child(0);
  run(1.1);
  EXPECT_NEAR(content.localScale().x, 1, 1e-3) << "grown while the game stands";
}

TEST_F(GameManagerTest, TheEscapeKeyPausesAndResumes) {
  open({});
  backend.input.keysTapped.push_back(tt::Key::Escape);
  frames(1);
  EXPECT_TRUE(gm().pauseToggle);
  backend.input.keysTapped.push_back(tt::Key::Escape);
  frames(1);
  EXPECT_FALSE(gm().pauseToggle);
  EXPECT_EQ(tt::Time::timeScale(), 1);
}

// Restart loads the scene that is already open, so its index is 1 before and after. Only the
// missing key shows that it ran.
TEST_F(GameManagerTest, RestartResetsTheCarriedScoreAndHomeKeepsIt) {
  struct Case {
    const char* what;
    void (GameManager::*op)();
    int scene;
    bool kept;
  } cases[] = {{"restart", &GameManager::RestartGame, 1, false}, {"home", &GameManager::Home, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tt::Prefs::setInt(PrefKey::scoreCount, 12);
    open({});
    (gm().*c.op)();
    frames(1);
    EXPECT_EQ(engine.scenes().activeScene().buildIndex, c.scene);
    EXPECT_EQ(tt::Prefs::hasKey(PrefKey::scoreCount), c.kept);
  }
}

TEST_F(GameManagerTest, AReadyInterstitialComesBeforeRestartAndHome) {
  for (void (GameManager::*op)() : {&GameManager::RestartGame, &GameManager::Home}) {
    tt::Prefs::setInt(PrefKey::scoreCount, 12);
    open({.extra = R"({ "name": "Ads", "components": [ { "type": "AdsManager" } ] })"});
    AdsManager::instance->isAdLoaded = true;
    (gm().*op)();
    frames(2);
    // This tells most for Home, which would otherwise be at scene 0 by now. The score key is
    // already settled while the ad is up: cleared by the restart, kept by Home.
    EXPECT_EQ(engine.scenes().activeScene().buildIndex, 1) << "the ad's closing loads the scene";
    EXPECT_FALSE(AdsManager::instance->isAdLoaded);
    EXPECT_EQ(tt::Prefs::hasKey(PrefKey::scoreCount), op == &GameManager::Home);
  }
}

TEST_F(GameManagerTest, TheSoundToggleSavesTheSwitchOnlyWhenPressed) {
  open({});
  // The toggle is the reverse of the sound: on means muted, so boolSound and isSoundOn both turn
  // false.
  gm().soundToggle->setIsOn(true);  // the player mutes
  EXPECT_FALSE(gm().boolSound);
  EXPECT_FALSE(SaveData::instance->data.isSoundOn);
  // Reads the file back over the data in memory, so a change that was never saved would show here.
  SaveData::instance->Load();
  EXPECT_FALSE(SaveData::instance->data.isSoundOn) << "written to the save file";
  open({});
  EXPECT_TRUE(gm().soundToggle->isOn()) << "the next level starts muted";
  EXPECT_FALSE(gm().boolSound);
}

}  // namespace
}  // namespace match_test
