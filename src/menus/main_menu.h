#pragma once
// The main menu (build index 0): the best level-mode score, the sound switch, and the ways to
// the levels (the tutorial on a first play, else the level list), the timed mode, the
// leaderboard, the store page and the exit confirmation. It keeps nothing across scene loads
// beyond the save record and the preferences.
//
// The scene opens with MainUI and FirstPanel showing; ModeSlectionUI, LevelSelectionUI, exitPop
// and comingSoon hidden. The back key (held) opens the exit pop-up.
//
// In the browser the game cannot end (the page would stay dead) and has no store page: the menu
// hides the rate and exit buttons there, and the back key opens no exit pop-up.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

#include <string>

namespace tt {
class GameObject;
class Text;
class Toggle;
}  // namespace tt

class SaveData;

class MainMenu : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<MainMenu>& b);  // its fields for scene files and scripts
  // The scene that a first play opens: the tutorial.
  static constexpr int kTutorialScene = 61;

  tt::Ref<tt::GameObject> playeButton;       // the first panel's play control; it pulses
  tt::Ref<tt::GameObject> LevelSelectionUI;  // the level-list panel
  tt::Ref<tt::GameObject> ModeSlectionUI;    // level mode or timed mode
  tt::Ref<tt::GameObject> FirstPanel;
  tt::Ref<tt::GameObject> MainUI;            // hidden while the level list shows
  tt::Ref<tt::Toggle> soundToggle;           // on means sound off
  tt::Ref<tt::Text> HighScore;
  tt::Ref<tt::Text> comingSoon;              // the leaderboard's notice while signed out
  tt::Ref<tt::GameObject> exitPop;           // background image; its first child the box
  tt::Ref<tt::GameObject> rateButton;        // opens the store page
  tt::Ref<tt::GameObject> exitButton;        // opens the exit pop-up
  tt::Ref<SaveData> gameData;                // SaveData::instance, taken at start
  bool boolSound = true;                     // the sound switch as the menu knows it
  int saveScene = 0;                         // what the level mode's play may load directly
  bool UIFlag = false;                       // false until start-up is over; guards SoundToggle

  void Start() override;
  void Update() override;

  // false: the first panel's play (to the mode panel); true: the mode panel's back.
  void SelectMode(bool isBack);
  // true: level mode; false: the timed mode.
  void PlaySave(bool levelMode);
  void LevelBack();
  void QuitGame();
  void ExitConfirm(bool ans);
  void SoundToggle();
  void ShowLeaderBoard();
  void RateUs();
  void UrlOpen(const std::string& url);
  // Kept for the scene's old binding; does nothing.
  void Leaderboard();

 private:
  tt::TweenHandle noticeFade_;
};
