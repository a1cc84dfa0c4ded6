#pragma once
// The level controller: the screen side of one level. It shows the score, the used-ball markers
// and the level label, runs the level clock and the speed slider, and opens the win, game-over
// and pause panels. The tracker (playerHealth) decides when the level is won or lost and raises
// it (events/level_events.h); the controller hears it in GameWin / GameOver, and this computes the bonus and the stars, stores what is to be stored,
// reports to analytics and the leaderboard, and offers the extra ball for a rewarded ad. The
// panels' buttons bind to the navigation operations (NextLevel, RestartGame, Home, nextScene,
// PauseGame, ResumeGame), each of which may first show an interstitial, going on when it closes. The back key pauses, and
// so does leaving the window (focus lost, minimised, a background tab) while the level is in
// play; coming back leaves the pause panel up for the player to resume from.
//
// One per level scene, reached through GameManager::instance.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

namespace tt {
class GameObject;
class Registry;
class Slider;
class Text;
class Toggle;
}  // namespace tt

class GameManager : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<GameManager>& b);  // its fields for scene files and scripts
  // The level's controller; reads empty once its object is gone.
  static tt::Ref<GameManager> instance;

  // Scene references, in declaration order. The code never creates them.
  std::vector<tt::Ref<tt::GameObject>> ballCount;  // marker k is shown once ball k is used
  std::vector<tt::Ref<tt::GameObject>> Stars;      // the win panel's three stars
  tt::Ref<tt::GameObject> gameOverMenu;            // background image + first child (content)
  tt::Ref<tt::GameObject> gameWinMenu;
  tt::Ref<tt::Text> scoreText;    // "SCORE: n" during play
  tt::Ref<tt::Text> GOscoreText;  // "Score: n" on the game-over panel
  tt::Ref<tt::Text> GWscoreText;  // the win panel's sum
  tt::Ref<tt::Text> GWLevelText;  // the win panel's praise word
  tt::Ref<tt::Text> currentLevel; // "Level: n" during play
  tt::Ref<tt::Text> GOlevelText;
  tt::Ref<tt::Text> pauseScore;
  tt::Ref<tt::GameObject> gamePauseMenu;
  tt::Ref<tt::Slider> speedSlider;
  tt::Ref<tt::Toggle> soundToggle;  // on means muted
  tt::Ref<tt::GameObject> extraBall;     // the extra-ball offer on the game-over panel
  tt::Ref<tt::GameObject> continueGame;
  tt::Ref<tt::GameObject> errorTxt;      // shown when the rewarded ad gave no reward
  tt::Ref<tt::GameObject> spawnPos;      // the throw spot
  tt::Ref<tt::GameObject> ballMarkers;   // the row of ball markers, hidden where balls are not counted
  tt::Ref<tt::GameObject> bonusBanner;   // "Bonus stage!", shown for a while as a bonus stage starts
  tt::Ref<tt::GameObject> endingMenu;    // the ending screen (EndingScreen), after the last level

  float minSliderValue = 1.0f;
  float maxSliderValue = 4.0f;
  float defaultSliderValue = 2.0f;
  int currentLevelIndex = 0;   // build index of this level's scene
  float SpeedSliderValue = 0;  // the slider's value, copied every frame; read by a ball at release
  bool timeFlag = false;       // the level clock runs
  float time = 0;              // level clock, seconds of game time
  bool pauseToggle = false;
  bool flag = true;            // neither the win nor the game-over panel is up
  int finishTime = 0;          // the clock at the win, whole seconds
  bool UIFlag = false;         // set-up done: toggle events count
  bool boolSound = false;      // sound is on
  int Score = 0;
  bool adWatched = false;      // the extra-ball offer was taken in this level
  std::vector<std::string> words{"Well Done!", "Congratulations!", "Excellent!"};
  int scene = 0;               // build index sceneLoad loads
  float bonusBannerTime = 2.5f;  // seconds (real time) the bonus banner stays
  // A panel of another part of the level that ends or holds off play while it is up (the timed
  // game's time-over panel, the tutorial's how-to-play panel); set by its owner.
  tt::Ref<tt::GameObject> coveringPanel;

  // The level is being played: not over, not paused, nothing else stopping the game's time and
  // no covering panel up. Leaving the window then pauses it.
  bool inPlay() const;
  // The tutorial (its balls never run out, its score counts for nothing) and the bonus stages
  // (balls not counted, nothing lost): the level badge says which, with no ball markers.
  bool isTutorial() const;
  bool isBonusStage() const;  // the tutorial is not one here

  void Awake() override;
  void Start() override;
  void Update() override;
  // Keeps the screen on while inPlay() (tt::Application::KeepScreenOn), and lets go on leaving.
  void OnDestroy() override;

  void ScoreUpdate(int s);
  void BallUsed(int ball);
  void GameOver(int score);
  void GameWin();
  void Check();
  void ExtraBall();
  void RewardCallBack(bool ans);
  void NextLevel();
  void RestartGame();
  void Home();
  void sceneLoad();
  void nextScene();
  void PauseGame();
  void ResumeGame();
  void SoundToggle();

 private:
  float bannerLeft_ = 0;  // real seconds the bonus banner has left
  bool bonusMarker_ = false;  // the scene has the bonus-stage marker (ballCollEnter)
};

// Registers GameManager, playerHealth, playerRelease, ballThrow (and the practice ball) with
// their fields and the operations scene buttons may bind.
void registerMatchComponents(tt::Registry& r);
