/*
 * Turns level events, frame input and button presses into panels, stored results and scene loads.
 * Awake takes the single instance and subscribes to the tracker's events, Start sets up the
 * labels, markers and slider, and Update runs the clock and the pause checks. GameOver and GameWin
 * both pass through `flag`: the first to arrive clears it and the other is ignored, until
 * RewardCallBack sets it again for an extra ball. Restart and Home choose `scene` first and then
 * load it through sceneLoad, either directly or when an ad closes.
 */
#include "match/game_manager.h"

#include "audio/audio_manager.h"
#include "events/level_events.h"
#include "match/ending_screen.h"
#include "match/key_aim.h"
#include "match/player_health.h"
#include "match/player_release.h"
#include "persistence/pref_keys.h"
#include "persistence/save_data.h"
#include "platform/core/registry.h"
#include "services/ads_manager.h"
#include "services/firebase_analytics_manager.h"
#include "services/leader_board_script.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/tween/panel_pop.h"
#include "platform/tween/tween.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <cmath>
#include <string>

using tt::Prefs;

// Awake relies on this Ref emptying when its object goes: that is how the next scene's controller
// finds the place free and claims it.
tt::Ref<GameManager> GameManager::instance;

namespace {

void show(const tt::Ref<tt::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

void setText(const tt::Ref<tt::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// The scale the panel's content is meant to have: the win panel grows to its own size.
tt::Vec3 contentScale(tt::GameObject& panel) {
  // A panel without children has no content to measure, so full size is used.
  if (panel.transform().childCount() == 0) return tt::Vec3(1);
  return panel.transform().child(0)->localScale();
}

void logEvent(const std::string& name) {
  if (AdsManager::instance && AdsManager::instance->Analytics) AdsManager::instance->Analytics->LogEvent(name);
}

// Restart and home: an interstitial that is ready is shown first (without the spacing rule), and
// its closing loads `scene`.
void showAdOrLoad(GameManager& gm) {
  // `scene` must be set before this is called, since sceneLoad reads it when the ad closes. The
  // callback holds a Ref rather than a plain pointer, so a controller that has gone by then loads
  // nothing.
  if (AdsManager* ads = AdsManager::instance.get(); ads && ads->isAdLoaded) {
    tt::Ref<GameManager> self(&gm);
    ads->ShowMeAd([self] {
      if (self) self->sceneLoad();
    });
    // The loaded ad is used up; left set, the flag would send the next restart or home to an ad
    // already shown.
    ads->isAdLoaded = false;
  } else {
    gm.sceneLoad();
  }
}

}  // namespace

void GameManager::Awake() {
  // Keys and the gamepad aim a level's throws (key_aim.h); made once for the engine.
  gameObject().engine().subsystem<KeyAim>();
  // The first controller keeps the place and a later one destroys its own object. Awake still runs
  // to its end in that copy, so the subscriptions below need their own check.
  if (!instance) instance = this;
  else if (instance.get() != this) gameObject().engine().destroy(&gameObject());
  // The level's books tell the one controller what happens (a copy removing itself hears nothing).
  if (instance.get() == this) {
    LevelEvents::ballUsed.subscribe(*this, [this](int ball) { BallUsed(ball); });
    LevelEvents::scoreChanged.subscribe(*this, [this](int s) { ScoreUpdate(s); });
    LevelEvents::won.subscribe(*this, [this] { GameWin(); });
    LevelEvents::lost.subscribe(*this, [this](int score) { GameOver(score); });
  }
  // The score carried over from the level before, as GameWin stored it; with nothing stored the
  // level starts at 0.
  ScoreUpdate(Prefs::getInt(PrefKey::scoreCount, 0));
  for (auto& star : Stars) show(star, false);
  flag = true;
  currentLevelIndex = gameObject().engine().scenes().activeScene().buildIndex;
  adWatched = false;
}

void GameManager::Start() {
  // While this is false SoundToggle returns at once, so an event raised by setting the toggle
  // below cannot flip the saved sound setting. It goes true at the end of Start.
  UIFlag = false;
  // The row of used-ball slots shows one a ball of this level: the shared screen holds more
  // slots than most levels have balls.
  if (!ballCount.empty() && ballCount.front()) {
    // A marker sits inside its slot and the slot inside the row, hence two parents up. With 5
    // markers and 8 slots, slots 0 to 4 stay on and 5 to 7 are hidden.
    tt::Transform* slot = ballCount.front()->transform().parent();
    if (tt::Transform* row = slot ? slot->parent() : nullptr)
      for (size_t k = 0; k < row->children().size(); ++k)
        row->children()[k]->gameObject().setActive(k < ballCount.size());
  }
  // The bonus-stage marker tells the tracker on its own first frame, which may come after this.
  bonusMarker_ = false;
  for (auto& o : gameObject().engine().objects())
    if (!o->isTemplate() && o->getComponentByTypeName("ballCollEnter")) bonusMarker_ = true;
  boolSound = SaveData::instance ? SaveData::instance->data.isSoundOn : true;
  // The toggle shows mute, the reverse of boolSound: sound on gives an unticked toggle.
  if (soundToggle) soundToggle->setIsOn(!boolSound);
  if (isTutorial()) setText(currentLevel, "Tutorial");
  else if (isBonusStage()) setText(currentLevel, "Bonus stage");
  else setText(currentLevel, "Level: " + std::to_string(currentLevelIndex));
  setText(GOlevelText, std::to_string(currentLevelIndex));
  // Balls that are not counted get no markers.
  if (isTutorial() || isBonusStage()) show(ballMarkers, false);
  if (bonusBanner) {
    const bool bonus = isBonusStage();
    bonusBanner->setActive(bonus);
    bannerLeft_ = bonus ? bonusBannerTime : 0;
    if (bonus) {
      bonusBanner->transform().setLocalScale(tt::Vec3(0.6f));
      // Runs on real time, like the countdown in Update, so a pause does not hold the banner up.
      tt::Tween::scale(bonusBanner->transform(), tt::Vec3(1), 0.35).setRealtime(true);
    }
  }
  // The scene may have been left from the pause panel, with time still stopped at 0.
  tt::Time::setTimeScale(1);
  if (speedSlider) {
    speedSlider->setMaxValue(maxSliderValue);
    speedSlider->setMinValue(minSliderValue);
    speedSlider->setValue(defaultSliderValue);
    // Besides the refresh every frame: a release in the same frame as a move of the knob (a long
    // frame on a slow phone) throws at the setting the knob shows.
    tt::Ref<GameManager> self(this);
    speedSlider->onValueChanged.addListener([self](float v) {
      if (self) self->SpeedSliderValue = v;
    });
    // Read back from the slider because the listener was added after setValue and has not heard
    // the starting value.
    SpeedSliderValue = speedSlider->value();
  }
  time = 0;
  UIFlag = true;
  timeFlag = true;
  if (AdsManager::instance) AdsManager::instance->LoadInterstitialAd();
}

void GameManager::Update() {
  if (tt::Input::getKeyDown(tt::Key::Escape)) PauseGame();
  // PauseGame is a toggle, so inPlay() guards it here: without the check, losing focus while
  // already paused would resume the game. It also stops a second toggle when Escape has just
  // paused in this same frame.
  if (tt::Input::focusLost() && inPlay()) PauseGame();
  tt::Application::KeepScreenOn(inPlay());
  if (timeFlag) time += tt::Time::deltaTime();
  if (speedSlider) SpeedSliderValue = speedSlider->value();
  if (bannerLeft_ > 0) {
    bannerLeft_ -= tt::Time::unscaledDeltaTime();
    if (bannerLeft_ <= 0) show(bonusBanner, false);
  }
}

bool GameManager::isTutorial() const {
  playerHealth* health = playerHealth::instance.get();
  return health && health->player && health->player->isTutorial;
}

bool GameManager::isBonusStage() const {
  playerHealth* health = playerHealth::instance.get();
  // Either sign is enough: the tracker's own setting, or the marker Start found, which covers the
  // frames before the tracker has been told.
  return ((health && health->bonusStage) || bonusMarker_) && !isTutorial();
}

void GameManager::OnDestroy() { tt::Application::KeepScreenOn(false); }

void GameManager::ScoreUpdate(int s) {
  Score = s;
  setText(scoreText, "SCORE: " + std::to_string(s));
  setText(pauseScore, "SCORE: " + std::to_string(s));
}

void GameManager::BallUsed(int ball) {
  // (The ads service hears the fifth ball too, and fetches the rewarded video then.)
  if (ball >= 0 && static_cast<size_t>(ball) < ballCount.size()) show(ballCount[static_cast<size_t>(ball)], true);
}

void GameManager::GameOver(int score) {
  // A loss reported after the win, or a second time, is dropped here, so the record and the
  // analytics event are handled once for each end of play.
  if (!flag) return;
  logEvent("LevelOver_" + std::to_string(currentLevelIndex));
  Check();
  flag = false;
  if (AudioManager::Instance) AudioManager::Instance->PlayPanelSound();
  if (gameOverMenu) tt::popIn(*gameOverMenu, tt::Vec3(1), false);
  setText(GOscoreText, "Score: " + std::to_string(score));
  // Replaces the bare number from Start with the whole badge, so a bonus stage shows its own label
  // here too.
  if (GOlevelText && currentLevel) GOlevelText->text = currentLevel->text;
  if (AdsManager::instance && AdsManager::instance->isRewardLoaded && !adWatched) {
    // The offer needs a loaded video, no earlier try in this level, and a stored `adused` of 0.
    show(continueGame, Prefs::getInt(PrefKey::adused, 0) == 0);
  } else {
    show(extraBall, false);
    show(continueGame, false);
  }
}

void GameManager::Check() {
  // Equalling the record is not a new one: with 40 stored, a Score of 40 sets isHighScore to 0 and
  // 41 sets it to 1, saves it and reports it.
  if (Prefs::getInt(PrefKey::highScore, 0) >= Score) {
    Prefs::setInt(PrefKey::isHighScore, 0);
  } else {
    if (SaveData::instance) SaveData::instance->SaveHighScore(Score);
    if (AdsManager::instance && AdsManager::instance->LeaderBoard)
      AdsManager::instance->LeaderBoard->ReportHighScore(Score);
    Prefs::setInt(PrefKey::isHighScore, 1);
  }
}

void GameManager::ExtraBall() {
  // Set before the outcome is known, so even a video that gives no reward uses up the level's one
  // offer.
  adWatched = true;
  if (!AdsManager::instance) return;
  // The video may close after the level was left; the callback then finds no controller.
  tt::Ref<GameManager> self(this);
  AdsManager::instance->ShowReward([self](bool ans) {
    if (self) self->RewardCallBack(ans);
  });
}

void GameManager::RewardCallBack(bool ans) {
  playerHealth* health = playerHealth::instance.get();
  if (!ans) {
    show(errorTxt, true);
    show(extraBall, false);
    show(continueGame, false);
    return;
  }
  if (health) {
    health->addScore(1);
    if (health->player) health->player->ReleaseExtra();
    // GameWin subtracts remainingBall from 6, so taking one off here raises a later win bonus by
    // one.
    health->remainingBall -= 1;
  }
  if (!ballCount.empty()) show(ballCount.back(), false);
  // Play is open again. This has to come before the GameWin call below, which returns at once
  // while `flag` is false.
  flag = true;
  if (gameOverMenu) tt::popOut(*gameOverMenu, false, tt::PopTween::Scale);
  // The last can fell behind the game-over panel: the tracker has decided the level, and no can
  // is left to fall and call the win, so the win held back on this side comes now.
  if (health && !health->flag) GameWin();
}

void GameManager::GameWin() {
  if (!flag) return;
  logEvent("LevelCompleted_" + std::to_string(currentLevelIndex));
  const bool tutorial = isTutorial();
  const int old = Score;
  const int u = playerHealth::instance ? playerHealth::instance->remainingBall : 0;
  // The tutorial's practice earns nothing: no score, no record, nothing carried on.
  if (!tutorial) Score = old + 6 - u;
  timeFlag = false;
  // Whole seconds, rounded down, decide the stars: 15.9 s counts as 15 and earns three, 16 to 25
  // earn two, and from 26 on it is one.
  finishTime = static_cast<int>(std::floor(time));
  flag = false;
  int stars = 1;
  if (finishTime <= 15) stars = 3;
  else if (finishTime <= 25) stars = 2;
  if (SaveData::instance && !tutorial) SaveData::instance->SaveStar(currentLevelIndex, stars);
  // Awake of the next level reads this back. A stage the tracker marks as bonus leaves the stored
  // score as it was.
  if (!(playerHealth::instance && playerHealth::instance->bonusStage)) Prefs::setInt(PrefKey::scoreCount, Score);
  if (tutorial) Prefs::setInt(PrefKey::isHighScore, 0);
  else Check();
  // The last level opens the ending instead of the win panel.
  if (currentLevelIndex == PlayerData::kLastLevel && endingMenu) {
    if (auto* ending = endingMenu->getComponent<EndingScreen>(); ending && SaveData::instance)
      ending->Fill(SaveData::instance->data);
    tt::popIn(*endingMenu, contentScale(*endingMenu), false);
    return;
  }
  if (gameWinMenu) tt::popIn(*gameWinMenu, contentScale(*gameWinMenu), false);
  // An empty word list is skipped, as there would be no valid index to draw.
  if (GWLevelText && !words.empty())
    GWLevelText->text = words[static_cast<size_t>(
        gameObject().engine().random.range(0, static_cast<int>(words.size())))];
  for (int k = 0; k < stars && static_cast<size_t>(k) < Stars.size(); ++k) show(Stars[static_cast<size_t>(k)], true);
  show(gameWinMenu, true);
  if (tutorial)
    setText(GWscoreText, "Now for level 1!");
  else
    setText(GWscoreText, "Score: " + std::to_string(old) + "+" + std::to_string(6 - u) + "= " + std::to_string(Score));
}

void GameManager::NextLevel() {
  // A shown interstitial's close comes back here, and finds nothing loaded the second time.
  tt::Ref<GameManager> self(this);
  auto again = [self] {
    if (self) self->NextLevel();
  };
  // When the ad is shown, its closing calls NextLevel again; isAdLoaded is false by then, so that
  // call falls through to LoadNext. If ShowInterstitialAd returns false, the level goes on at
  // once.
  if (AdsManager* ads = AdsManager::instance.get(); ads && ads->isAdLoaded && ads->ShowInterstitialAd(again)) {
    ads->isAdLoaded = false;
    return;
  }
  if (playerHealth::instance) playerHealth::instance->LoadNext();
}

void GameManager::RestartGame() {
  tt::Tween::killAll();
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
  scene = gameObject().engine().scenes().activeScene().buildIndex;
  showAdOrLoad(*this);
  // Restarting gives up the carried score, whether or not an ad was shown. Home leaves it stored.
  Prefs::deleteKey(PrefKey::scoreCount);
}

void GameManager::Home() {
  scene = 0;
  showAdOrLoad(*this);
}

void GameManager::sceneLoad() {
  tt::Tween::killAll();
  gameObject().engine().scenes().loadScene(scene);
}

void GameManager::nextScene() {
  tt::Tween::killAll();
  gameObject().engine().scenes().loadScene(gameObject().engine().scenes().activeScene().buildIndex + 1);
}

void GameManager::PauseGame() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
  // One call pauses and the next resumes, which is why ResumeGame can simply call this.
  pauseToggle = !pauseToggle;
  if (pauseToggle) {
    tt::Time::setTimeScale(0);
    if (AudioManager::Instance) AudioManager::Instance->PlayPanelSound();
    if (gamePauseMenu) tt::popIn(*gamePauseMenu, tt::Vec3(1), true);
  } else {
    tt::Time::setTimeScale(1);
    if (gamePauseMenu) tt::popOut(*gamePauseMenu, true, tt::PopTween::Fade);
  }
}

void GameManager::ResumeGame() { PauseGame(); }

bool GameManager::inPlay() const {
  // Time scale is checked besides pauseToggle because other parts may stop the game's time without
  // going through PauseGame.
  return flag && !pauseToggle && tt::Time::timeScale() > 0 &&
         !(coveringPanel && coveringPanel->activeInHierarchy());
}

void GameManager::SoundToggle() {
  if (!UIFlag) return;
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
  // Flips the stored state without reading the toggle, so each event must stand for exactly one
  // change. The setting is saved before UpdateAudio is called.
  boolSound = !boolSound;
  if (SaveData::instance) SaveData::instance->SaveSound(boolSound);
  if (AudioManager::Instance) AudioManager::Instance->UpdateAudio();
}

void GameManager::reflect(tt::TypeBuilder<GameManager>& b) {
  // The strings are the names scene files and scripts use, so changing one breaks whatever refers
  // to it. bonusBannerTime and coveringPanel are not listed and can be set from code only.
  b.field("ballCount", &GameManager::ballCount)
      .field("Stars", &GameManager::Stars)
      .field("gameOverMenu", &GameManager::gameOverMenu)
      .field("gameWinMenu", &GameManager::gameWinMenu)
      .field("scoreText", &GameManager::scoreText)
      .field("GOscoreText", &GameManager::GOscoreText)
      .field("GWscoreText", &GameManager::GWscoreText)
      .field("GWLevelText", &GameManager::GWLevelText)
      .field("currentLevel", &GameManager::currentLevel)
      .field("GOlevelText", &GameManager::GOlevelText)
      .field("pauseScore", &GameManager::pauseScore)
      .field("gamePauseMenu", &GameManager::gamePauseMenu)
      .field("speedSlider", &GameManager::speedSlider)
      .field("soundToggle", &GameManager::soundToggle)
      .field("extraBall", &GameManager::extraBall)
      .field("continueGame", &GameManager::continueGame)
      .field("errorTxt", &GameManager::errorTxt)
      .field("spawnPos", &GameManager::spawnPos)
      .field("ballMarkers", &GameManager::ballMarkers)
      .field("bonusBanner", &GameManager::bonusBanner)
      .field("endingMenu", &GameManager::endingMenu)
      .field("minSliderValue", &GameManager::minSliderValue)
      .field("maxSliderValue", &GameManager::maxSliderValue)
      .field("defaultSliderValue", &GameManager::defaultSliderValue)
      .field("currentLevelIndex", &GameManager::currentLevelIndex)
      .field("SpeedSliderValue", &GameManager::SpeedSliderValue)
      .field("timeFlag", &GameManager::timeFlag)
      .field("time", &GameManager::time)
      .field("pauseToggle", &GameManager::pauseToggle)
      .field("flag", &GameManager::flag)
      .field("finishTime", &GameManager::finishTime)
      .field("UIFlag", &GameManager::UIFlag)
      .field("boolSound", &GameManager::boolSound)
      .field("Score", &GameManager::Score)
      .field("adWatched", &GameManager::adWatched)
      .field("words", &GameManager::words)
      .field("scene", &GameManager::scene)
      .sounds({"button"});
}
