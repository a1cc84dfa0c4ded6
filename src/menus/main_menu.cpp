#include "menus/main_menu.h"

#include "audio/audio_manager.h"
#include "match/ending_screen.h"
#include "persistence/pref_keys.h"
#include "persistence/save_data.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/tween/panel_pop.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "services/ads_manager.h"
#include "services/leader_board_script.h"
#include "services/play_games.h"
#include "services/services.h"

#include "build_config.h"
#include "platform/core/registry.h"

namespace {

void click() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
}

// A panel coming up swishes (over the button's click).
void panelSound() {
  if (AudioManager::Instance) AudioManager::Instance->PlayPanelSound();
}

void show(const tt::Ref<tt::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void MainMenu::Start() {
  UIFlag = false;
  gameData = SaveData::instance;
  if (tt::Prefs::getInt(PrefKey::soundOnOff, 1) != 0) {
    boolSound = true;
    if (soundToggle) soundToggle->setIsOn(false);
  } else {
    boolSound = false;
    if (soundToggle) soundToggle->setIsOn(true);
  }
  if (HighScore) HighScore->text = "HIGHSCORE: " + std::to_string(tt::Prefs::getInt(PrefKey::highScore, 0));
  tt::Prefs::deleteKey(PrefKey::scoreCount);
  const int stored = tt::Prefs::getInt(PrefKey::saveScene, 0);
  saveScene = stored != 0 ? stored : kTutorialScene;
  // Winning the last level once stored 61, the tutorial's number, and saves written then still
  // hold it: such a player has stars for level 60, and the level list (every level open) is
  // theirs, not the tutorial.
  if (stored == kTutorialScene && gameData && gameData->data.starsCount[PlayerData::kLastLevel] > 0)
    saveScene = PlayerData::kLastLevel;
  // The list opens levels by the record, not by this preference: with none open (the save file
  // gone while the preferences stayed, a progress below 1) only the tutorial leads on.
  if (gameData && gameData->data.sceneNumber < 1) saveScene = kTutorialScene;
  if (tt::Application::inBrowser) {
    show(rateButton, false);
    show(exitButton, false);
  }
  tt::Time::setTimeScale(1);
  // Back from the ending screen: straight to the level list.
  if (EndingScreen::openLevelList) {
    EndingScreen::openLevelList = false;
    show(MainUI, false);
    show(LevelSelectionUI, true);
  }
  UIFlag = true;
  if (playeButton) tt::Tween::scale(playeButton->transform(), tt::Vec3(1.1f, 1.1f, 0), 1.0).setLoopPingPong();
  if (AdsManager::instance) {
    AdsManager::instance->RequestBannerAd();
    AdsManager::instance->LoadInterstitialAd();
  }
}

void MainMenu::Update() {
  if (tt::Input::getKey(tt::Key::Escape)) QuitGame();
}

void MainMenu::SelectMode(bool isBack) {
  click();
  if (AdsManager::instance) AdsManager::instance->RequestBannerAd();
  show(FirstPanel, isBack);
  show(ModeSlectionUI, !isBack);
  panelSound();
  if (AdsManager::instance && AdsManager::instance->isAdLoaded) {
    AdsManager::instance->ShowInterstitialAd();
    AdsManager::instance->isAdLoaded = false;
  }
}

void MainMenu::PlaySave(bool levelMode) {
  tt::Tween::killAll();  // the play control's pulse ends for good
  // The leaderboard notice's fade went with them, and with it the step that hides the notice;
  // hidden now, it does not stay half faded on the main panel when the level list closes.
  if (comingSoon) comingSoon->gameObject().setActive(false);
  if (AdsManager::instance) AdsManager::instance->RequestBannerAd();
  click();
  tt::SceneManager& scenes = gameObject().engine().scenes();
  if (!levelMode) {
    scenes.loadScene("TimeLimit");
  } else if (saveScene == kTutorialScene) {
    if (AdsManager::instance) AdsManager::instance->DestroyBannerAd();
    scenes.loadScene(kTutorialScene);
  } else {
    show(MainUI, false);
    show(LevelSelectionUI, true);
    panelSound();
  }
}

void MainMenu::LevelBack() {
  click();
  show(MainUI, true);
  show(LevelSelectionUI, false);
}

void MainMenu::QuitGame() {
  // Open, or still closing: the pop-up is not opened again.
  if (tt::Application::inBrowser || !exitPop || exitPop->activeSelf()) return;
  click();
  panelSound();
  tt::popIn(*exitPop, tt::Vec3(1), false);
}

void MainMenu::ExitConfirm(bool ans) {
  click();
  if (ans) {
    tt::Tween::killAll();
    tt::Application::Quit();
    return;
  }
  if (exitPop) tt::popOut(*exitPop, false, tt::PopTween::Scale);
}

void MainMenu::SoundToggle() {
  if (!UIFlag) return;
  click();
  boolSound = !boolSound;
  if (gameData) gameData->SaveSound(boolSound);
  if (AudioManager::Instance) AudioManager::Instance->UpdateAudio();
}

void MainMenu::ShowLeaderBoard() {
  click();
  AdsManager* ads = AdsManager::instance.get();
  if (ads && ads->LeaderBoard && ads->LeaderBoard->connectedNow()) {
    Services::current().playGames().ShowLeaderboardUI();
    return;
  }
  if (!comingSoon) return;
  // A second press while the notice shows starts it over instead of racing the first fade.
  noticeFade_.cancel();
  comingSoon->gameObject().setActive(true);
  tt::Ref<tt::Text> notice = comingSoon;
  tt::Ref<MainMenu> self(this);
  noticeFade_ = tt::Tween::fade(*comingSoon, 1, 1.0).from(0).onComplete([self, notice] {
    if (!self || !notice) return;
    self->noticeFade_ = tt::Tween::fade(*notice, 0, 1.0).onComplete([notice] {
      if (notice) notice->gameObject().setActive(false);
    });
  });
}

void MainMenu::RateUs() {
  click();
  tt::Application::OpenURL(TINTOSS_STORE_URL);
}

void MainMenu::UrlOpen(const std::string& url) { tt::Application::OpenURL(url); }

void MainMenu::Leaderboard() {}

void MainMenu::reflect(tt::TypeBuilder<MainMenu>& b) {
  b.field("playeButton", &MainMenu::playeButton)
      .field("LevelSelectionUI", &MainMenu::LevelSelectionUI)
      .field("ModeSlectionUI", &MainMenu::ModeSlectionUI)
      .field("FirstPanel", &MainMenu::FirstPanel)
      .field("MainUI", &MainMenu::MainUI)
      .field("soundToggle", &MainMenu::soundToggle)
      .field("HighScore", &MainMenu::HighScore)
      .field("comingSoon", &MainMenu::comingSoon)
      .field("exitPop", &MainMenu::exitPop)
      .field("rateButton", &MainMenu::rateButton)
      .field("exitButton", &MainMenu::exitButton)
      .field("gameData", &MainMenu::gameData)
      .field("boolSound", &MainMenu::boolSound)
      .field("saveScene", &MainMenu::saveScene)
      .field("UIFlag", &MainMenu::UIFlag)
      .optional("gameData")  // the save manager's instance, taken at start
      .sounds({"button"});
}
