// The tracker's books on the real level prefabs: when a level is lost, when it is won, what is
// stored and which scene comes next.
#include "level_fixture.h"

#include "persistence/pref_keys.h"

namespace match_test {
namespace {

using PlayerHealthTest = LevelFixture;

// Throws every ball of the level, each as soon as it is on the spot.
void throwAll(LevelFixture& f, int balls = 6) {
  for (int k = 0; k < balls; ++k) {
    f.release();
    // No wait follows the last release, so the time a caller then runs is measured from that
    // release. The wait between throws lets the next ball reach the spot.
    if (k + 1 < balls) f.run(1.0);
  }
}

TEST_F(PlayerHealthTest, TheLossComesFourSecondsOfRealTimeAfterTheLastReleaseAlsoWhilePaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    open({});
    throwAll(*this);
    // The pause comes after the last release, with the countdown already running. Both passes
    // expect the same times, so the countdown must not depend on the game's own clock.
    if (paused) gm().PauseGame();
    // The two runs bracket the four seconds: nothing at 3.9, the loss by 3.9 + 0.15 = 4.05. A
    // change to the grace period has to move both.
    run(3.9);
    EXPECT_FALSE(active(gm().gameOverMenu)) << "still within the grace period";
    EXPECT_TRUE(gm().flag);
    run(0.15);
    EXPECT_TRUE(active(gm().gameOverMenu));
    EXPECT_FALSE(gm().flag);
    // Despite its name this counts up: it is 6 once all six balls are thrown, and stays 0 in a
    // bonus stage, which counts none.
    EXPECT_EQ(health().remainingBall, 6);
    for (auto& marker : gm().ballCount) EXPECT_TRUE(active(marker)) << "every ball shows as used";
    EXPECT_FALSE(tt::Prefs::hasKey(PrefKey::scoreCount)) << "a loss ends the carried score";
  }
}

TEST_F(PlayerHealthTest, TheLastCanWithinTheGracePeriodWinsAndNoGameOverFollows) {
  open({});
  throwAll(*this);
  run(3.5);
  for (int k = 0; k < 3; ++k) health().canFallCount();
  // That makes 5.5 seconds since the last release, well past the moment the loss would have come,
  // so a countdown the win failed to stop would show here.
  run(2);
  EXPECT_TRUE(active(gm().gameWinMenu));
  EXPECT_FALSE(active(gm().gameOverMenu));
}

TEST_F(PlayerHealthTest, ALevelWithNoCansToWinIsWonByItsFirstFall) {
  open({.extra = {}, .overrides = R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 0 })"});
  health().canFallCount();
  EXPECT_FALSE(health().flag);
  EXPECT_TRUE(active(gm().gameWinMenu));
}

TEST_F(PlayerHealthTest, LateCansReplayTheApplauseButNotTheWin) {
  open({});
  // The point goes in before the fall because the third fall wins at once and stores the carried
  // score. The other way round, the win would see only two points and carry 2 + 6 = 8 instead of
  // 9.
  for (int k = 0; k < 3; ++k) health().addScore(1), health().canFallCount();
  const int applause = voices();
  const int carried = tt::Prefs::getInt(PrefKey::scoreCount);
  const std::string sum = gm().GWscoreText->text;
  EXPECT_EQ(carried, 3 + 6);

  health().addScore(1);
  health().canFallCount();
  EXPECT_EQ(voices(), applause + 1) << "clapping again";
  EXPECT_EQ(gm().GWscoreText->text, sum) << "the win panel is not redone";
  EXPECT_EQ(gm().scoreText->text, "SCORE: 4") << "the tracker's running count, without the bonus";
  EXPECT_EQ(tt::Prefs::getInt(PrefKey::scoreCount), carried) << "the carried score keeps the win total";
}

// Progress: saveScene is the furthest level stored when the level started.
TEST_F(PlayerHealthTest, ProgressIsWrittenOnlyWhenTheFurthestLevelIsWon) {
  // The opened level has build index 1, so winning it offers 2. Stored 0 or 1 rises to 2, while 2
  // and 5 stay, since replaying an early level must never lower the progress.
  struct Case {
    int stored;
    int expect;
  } cases[] = {{0, 2}, {1, 2}, {2, 2}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SaveData* save = nullptr;
    open({});
    save = SaveData::instance.get();
    save->data.sceneNumber = c.stored;
    save->Save();
    tt::Prefs::setInt(PrefKey::saveScene, c.stored);
    // The tracker took its copy when the level started, so changing the stored values after open()
    // is not enough; its own field has to match them.
    health().saveScene = c.stored;
    for (int k = 0; k < 3; ++k) health().canFallCount();
    // Reading back from storage checks what the win really wrote, not just what the object holds
    // in memory.
    save->Load();
    EXPECT_EQ(save->data.sceneNumber, c.expect);
  }
}

TEST_F(PlayerHealthTest, ACanFallingBehindTheGameOverPanelStillRaisesTheProgress) {
  open({});
  throwAll(*this);
  run(4.1);
  ASSERT_TRUE(active(gm().gameOverMenu));
  // The third fall still completes the level's count, so the tracker stores 2 although the panel
  // stays on game over. Storing progress must therefore not hinge on the win panel being shown.
  for (int k = 0; k < 3; ++k) health().canFallCount();
  EXPECT_FALSE(active(gm().gameWinMenu)) << "the controller already shows the game over";
  SaveData::instance->Load();
  EXPECT_EQ(SaveData::instance->data.sceneNumber, 2);
}

TEST_F(PlayerHealthTest, ABonusStageCountsNoBallStoresNothingAndGoesOnToItsSetScene) {
  // An object with a ballCollEnter component in the scene is what makes the tracker treat the
  // level as a bonus stage.
  open({.extra = R"({ "name": "Bonus Marker", "components": [ { "type": "ballCollEnter" } ] })",
        .overrides = R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 1, "AfterBonouseStage": 0 })"});
  run(0.1);
  ASSERT_TRUE(health().bonusStage);
  throwAll(*this);
  // Six seconds outlast the four-second grace period, so a loss wrongly started by the six throws
  // would be up by now.
  run(6);
  EXPECT_EQ(health().remainingBall, 0) << "no ball counted";
  for (auto& marker : gm().ballCount) EXPECT_FALSE(active(marker));
  EXPECT_FALSE(active(gm().gameOverMenu)) << "nothing to lose";
  health().canFallCount();
  EXPECT_TRUE(active(gm().gameWinMenu));
  SaveData::instance->Load();
  EXPECT_EQ(SaveData::instance->data.sceneNumber, 0) << "no progress stored";
  EXPECT_FALSE(tt::Prefs::hasKey(PrefKey::scoreCount)) << "a bonus stage's points are not carried";
  gm().NextLevel();
  frames(1);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 0);
}

TEST_F(PlayerHealthTest, TheSceneAfterAWonLevel) {
  struct Case {
    const char* what;
    const char* overrides;
    int next;
  } cases[] = {
      {"the next build index", R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 1 })", 2},
      {"a jump", R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 1, "jumpBonouseStage": true, "jumpBonouseStageInt": 0 })", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open({.extra = {}, .overrides = c.overrides});
    // With totalCan at 1 a single fall wins. Both cases store 2; the jump changes only the scene
    // that NextLevel() opens, 0 instead of 2.
    health().canFallCount();
    SaveData::instance->Load();
    EXPECT_EQ(SaveData::instance->data.sceneNumber, 2) << "progress is the next level, jump or not";
    gm().NextLevel();
    frames(1);
    EXPECT_EQ(engine.scenes().activeScene().buildIndex, c.next);
  }
}

// The build index after the last level is the tutorial, which the main menu opens for a stored
// progress of that value.
TEST_F(PlayerHealthTest, WinningTheLastLevelKeepsTheLevelListOpenAndLeadsBackToTheMenu) {
  open({.extra = {}, .overrides = R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 1 })"});
  SaveData::instance->data.sceneNumber = PlayerData::kLastLevel;
  SaveData::instance->Save();
  // The level really open is still the first one. Setting both fields makes the tracker take it
  // for the last level, played by someone who has got that far, so the win passes the
  // furthest-level check and meets the upper limit.
  health().activeScene = PlayerData::kLastLevel;
  health().saveScene = PlayerData::kLastLevel;
  health().canFallCount();
  SaveData::instance->Load();
  EXPECT_EQ(SaveData::instance->data.sceneNumber, PlayerData::kLastLevel) << "every level open, no more";
  gm().NextLevel();
  frames(1);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 0) << "the main menu";
}

TEST_F(PlayerHealthTest, TheCarriedScoreIsShownAtTheStartAndTheLimitCountsFromZero) {
  // The carried score must be stored before open(), as the tracker picks it up when the level
  // starts. One more point then gives 17 + 1 = 18, while maxBall is still 5.
  tt::Prefs::setInt(PrefKey::scoreCount, 17);
  open({});
  EXPECT_EQ(gm().scoreText->text, "SCORE: 17");
  EXPECT_EQ(health().scoreCount, 17);
  EXPECT_EQ(health().maxBall, 5);
  health().addScore(1);
  EXPECT_EQ(gm().Score, 18);
  EXPECT_EQ(gm().pauseScore->text, "SCORE: 18");
}

}  // namespace
}  // namespace match_test
