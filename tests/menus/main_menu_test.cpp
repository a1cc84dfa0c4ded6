// The main menu: what it reads at start, where each control leads, the exit pop-up, the
// leaderboard notice and the sound switch.
#include "menu_fixture.h"

#include "menus/main_menu.h"
#include "persistence/pref_keys.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "services/ads_manager.h"
#include "services/ads_sdk.h"
#include "services/leader_board_script.h"
#include "services/play_games.h"
#include "services/services.h"

#include <algorithm>

namespace menus_test {
namespace {

// The ads SDK and Play Games as the menu sees them: every call written down, nothing ever fills.
struct Calls {
  std::vector<std::string> log;
  bool signedIn = false;
  std::shared_ptr<svc::ads::BannerView> banner;  // the one banner the SDK holds
  size_t count(const std::string& c) const { return static_cast<size_t>(std::count(log.begin(), log.end(), c)); }
  // Both searches give -1 for a call that was not made, which sorts before any real position when
  // two results are compared.
  long index(const std::string& c) const {
    auto it = std::find(log.begin(), log.end(), c);
    return it == log.end() ? -1 : it - log.begin();
  }
  long lastIndex(const std::string& c) const {
    auto it = std::find(log.rbegin(), log.rend(), c);
    // A reverse position is turned into a forward one: in a log of three whose last entry matches,
    // the distance is 0 and the result 3 - 1 - 0 = 2.
    return it == log.rend() ? -1 : static_cast<long>(log.size()) - 1 - (it - log.rbegin());
  }
};

class RecordingAds : public svc::ads::AdsSdk {
 public:
  explicit RecordingAds(Calls& c) : calls_(c) {}
  void Initialize() override { calls_.log.push_back("Initialize"); }
  std::shared_ptr<svc::ads::BannerView> LoadBanner(const std::string&, svc::ads::AdSize, svc::ads::AdPosition) override {
    calls_.log.push_back("LoadBanner");
    // Repeated requests get the same view until DestroyBanner() drops it, so a test can raise
    // events on calls.banner and reach the view the ads code was given.
    if (!calls_.banner) calls_.banner = std::make_shared<svc::ads::BannerView>();
    return calls_.banner;
  }
  void DestroyBanner() override {
    calls_.log.push_back("DestroyBanner");
    calls_.banner.reset();
  }
  std::shared_ptr<svc::ads::InterstitialAd> LoadInterstitial(const std::string&) override {
    calls_.log.push_back("LoadInterstitial");
    // A new ad whose loaded event nobody raises. Tests that need a loaded one set the manager's
    // flag instead.
    return std::make_shared<svc::ads::InterstitialAd>();
  }
  void ShowInterstitial() override { calls_.log.push_back("ShowInterstitial"); }
  std::shared_ptr<svc::ads::RewardedAd> LoadRewarded(const std::string&) override {
    return std::make_shared<svc::ads::RewardedAd>();
  }
  void ShowRewarded(std::function<void(bool)>) override {}

 private:
  Calls& calls_;
};

class RecordingPlayGames : public svc::playgames::PlayGames {
 public:
  explicit RecordingPlayGames(Calls& c) : calls_(c) {}
  void DebugLogEnabled(bool) override {}
  void Activate() override {}
  void Authenticate(svc::playgames::SignInInteractivity,
                    std::function<void(svc::playgames::SignInStatus)> onResult) override {
    // Answers within the call itself, so the sign-in result is known at once and no frames are
    // needed to wait for it.
    onResult(calls_.signedIn ? svc::playgames::SignInStatus::Success : svc::playgames::SignInStatus::Failed);
  }
  void ReportScore(int64_t, const std::string&, std::function<void(bool)>) override {}
  void ShowLeaderboardUI() override { calls_.log.push_back("ShowLeaderboardUI"); }

 private:
  Calls& calls_;
};

class MainMenuTest : public MenuFixture {
 protected:
  // The menu scene as it opens: main panel and first panel up, the rest hidden.
  MainMenu& openMenu(bool signedIn = false, const PlayerData& record = {}) {
    calls.signedIn = signedIn;
    svc::Backends b;
    b.ads = std::make_unique<RecordingAds>(calls);
    b.playGames = std::make_unique<RecordingPlayGames>(calls);
    engine.subsystem<Services>().install(std::move(b));
    save = &saveManager(record);
    tt::GameObject* ads = engine.createDormant("AdsManager");
    ads->addComponent<LeaderBoardScript>();
    ads->addComponent<AdsManager>();
    engine.makeLive(*ads);

    main = &uiObject("MainUI");
    first = &uiObject("FirstPanel", main);
    play = &uiObject("Play", first);
    modes = &uiObject("ModeSlectionUI", main);
    list = &uiObject("LevelSelectionUI");
    tt::GameObject& sound = uiObject("Sound", main);
    toggle = sound.addComponent<tt::Toggle>();
    best = uiObject("HighScore", main).addComponent<tt::Text>();
    notice = uiObject("ComingSoon", main).addComponent<tt::Text>();
    rate = &uiObject("Rate", main);
    exitButton = &uiObject("Exit", main);
    exitPop = &uiObject("ExitPop");
    exitPop->addComponent<tt::Image>();
    box = &uiObject("Box", exitPop);
    for (tt::GameObject* g : {modes, list, exitPop, &notice->gameObject()}) g->setActive(false);

    menu = engine.createObject("Menu")->addComponent<MainMenu>();
    menu->playeButton = play;
    menu->LevelSelectionUI = list;
    menu->ModeSlectionUI = modes;
    menu->FirstPanel = first;
    menu->MainUI = main;
    menu->soundToggle = toggle;
    menu->HighScore = best;
    menu->comingSoon = notice;
    menu->exitPop = exitPop;
    menu->rateButton = rate;
    menu->exitButton = exitButton;
    toggle->onValueChanged.addListener([m = menu](bool) { m->SoundToggle(); });
    frame();
    return *menu;
  }
  static PlayerData reached(int level) {
    PlayerData d;
    d.sceneNumber = level;
    return d;
  }
  void holdBack(bool held) {
    backend.input.keysHeld.clear();
    if (held) backend.input.keysHeld.push_back(tt::Key::Escape);
  }

  Calls calls;
  SaveData* save = nullptr;
  tt::GameObject *main, *first, *play, *modes, *list, *rate, *exitButton, *exitPop, *box;
  tt::Toggle* toggle;
  tt::Text *best, *notice;
  MainMenu* menu;
};

TEST_F(MainMenuTest, StartReadsThePreferencesAndOpensOnTheFirstPanel) {
  struct Case {
    int sound, high, scene;  // -1: absent
    bool boolSound;
    const char* label;
    int saveScene;
  } cases[] = {{-1, -1, -1, true, "HIGHSCORE: 0", 61},
               {1, 0, 0, true, "HIGHSCORE: 0", 61},
               {0, 120, 61, false, "HIGHSCORE: 120", 61},
               {1, 7, 1, true, "HIGHSCORE: 7", 1},
               {0, 99999, 37, false, "HIGHSCORE: 99999", 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto setOrDelete = [](std::string_view key, int v) {
      if (v < 0) tt::Prefs::deleteKey(key);
      else tt::Prefs::setInt(key, v);
    };
    setOrDelete(PrefKey::soundOnOff, c.sound);
    setOrDelete(PrefKey::highScore, c.high);
    setOrDelete(PrefKey::saveScene, c.scene);
    tt::Prefs::setInt(PrefKey::scoreCount, 340);
    engine.clock.timeScale = 0;
    MainMenu& m = openMenu(false, reached(std::max(c.scene, 0)));  // as the file the preference mirrors holds
    EXPECT_EQ(m.boolSound, c.boolSound);
    EXPECT_EQ(toggle->isOn(), !c.boolSound);  // on means sound off
    EXPECT_EQ(best->text, c.label);
    EXPECT_EQ(m.saveScene, c.saveScene);
    EXPECT_FALSE(tt::Prefs::hasKey(PrefKey::scoreCount));
    EXPECT_EQ(tt::Time::timeScale(), 1);
    EXPECT_TRUE(m.UIFlag);
    EXPECT_EQ(m.gameData.get(), save);
    // Setting the toggle at start changed nothing stored.
    EXPECT_TRUE(save->data.isSoundOn);
    EXPECT_EQ(calls.count("LoadBanner"), 1u);
    EXPECT_EQ(calls.count("LoadInterstitial"), 1u);
    // Only a page, which the game cannot end and which has no store, goes without them.
    EXPECT_TRUE(rate->activeSelf());
    EXPECT_TRUE(exitButton->activeSelf());
    clearScene();
    calls.log.clear();
  }
}

// The preference alone does not decide. 12 with progress 12 leads to the list, while 12 with
// progress 0 leads to the tutorial. For 61 the stars of level 60 settle it: none means the
// tutorial, two mean the list.
TEST_F(MainMenuTest, LevelModeGoesToTheTutorialUntilAScenesIsStoredElseToTheList) {
  struct Case {
    int stored;  // -1: absent
    int progress;  // the record's
    int lastLevelStars;
    bool tutorial;
  } cases[] = {{-1, 0, 0, true}, {0, 0, 0, true}, {61, 61, 0, true}, {1, 1, 0, false}, {12, 12, 0, false},
               // 61 stored by a win of the last level (as saves from before 60 was kept hold it)
               {61, 61, 2, false},
               // the preference left from a save file that is gone, or a progress below 1: no
               // level is open, and the list would offer none
               {12, 0, 0, true}, {5, -3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("saveScene " + std::to_string(c.stored) + ", progress " + std::to_string(c.progress) +
                 ", stars of level 60 " + std::to_string(c.lastLevelStars));
    if (c.stored < 0) tt::Prefs::deleteKey(PrefKey::saveScene);
    else tt::Prefs::setInt(PrefKey::saveScene, c.stored);
    PlayerData record;
    record.sceneNumber = c.progress;
    record.starsCount[60] = c.lastLevelStars;
    MainMenu& m = openMenu(false, record);
    // Choosing the mode panel comes first, as in play. It may ask for a banner, which is why the
    // order of calls is checked further down.
    m.SelectMode(false);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(modes->activeSelf());
    m.PlaySave(true);
    // On the way to the tutorial the banner asked for by the play goes again.
    EXPECT_EQ(calls.count("DestroyBanner"), c.tutorial ? 1u : 0u);
    if (c.tutorial) {
      // The first removal must come after the last request. A request made later would put a
      // banner over the tutorial.
      EXPECT_GT(calls.index("DestroyBanner"), calls.lastIndex("LoadBanner"));
    }
    // The tutorial is a scene load, which stays pending until the next frame. The list is only a
    // switch of panels, so nothing may be pending.
    EXPECT_EQ(engine.scenes().hasPending(), c.tutorial);
    frame();
    if (c.tutorial) {
      EXPECT_EQ(activeScene(), 61);
    } else {
      EXPECT_FALSE(main->activeSelf());
      EXPECT_TRUE(list->activeSelf());
    }
    clearScene();
    calls.log.clear();
  }
}

TEST_F(MainMenuTest, TheBannerRemovedOnTheWayToTheTutorialComesBackOnTheNextRequest) {
  openMenu();
  // The fake does not report a load by itself, so the event is raised by hand. It sets
  // bannnerLoad, which makes later requests do nothing.
  calls.banner->OnAdLoaded.raise();
  ASSERT_TRUE(AdsManager::instance->bannnerLoad);
  menu->SelectMode(false);
  EXPECT_EQ(calls.count("LoadBanner"), 1u);  // a banner is up: no new request
  menu->PlaySave(true);
  EXPECT_EQ(calls.count("DestroyBanner"), 1u);
  // Removing the banner has to clear this flag too. Left true, it would make the request below
  // count as already served, and no banner would come back.
  EXPECT_FALSE(AdsManager::instance->bannnerLoad);
  AdsManager::instance->RequestBannerAd();  // the menu's next start
  EXPECT_EQ(calls.count("LoadBanner"), 2u);
}

TEST_F(MainMenuTest, TimedModeLoadsTheTimeLimitSceneByName) {
  MainMenu& m = openMenu();
  // This scene follows the 62 numbered ones in the build list, so the name is checked instead of
  // an index.
  m.PlaySave(false);
  frame();
  EXPECT_EQ(engine.scenes().activeScene().name, "TimeLimit");
  EXPECT_EQ(calls.count("DestroyBanner"), 0u);
}

TEST_F(MainMenuTest, ThePlayPulseEndsForGoodOnPlayEvenAfterComingBackFromTheList) {
  // Both the preference and the record say 3, so level mode opens the list and the menu stays
  // loaded.
  tt::Prefs::setInt(PrefKey::saveScene, 3);
  MainMenu& m = openMenu(false, reached(3));
  run(0.5);
  // The pulse moves between 1 and 1.1, and after half a second it is somewhere in between. Once
  // play is pressed nothing writes the scale any more, so the later checks can compare for exact
  // equality.
  const float pulsing = play->transform().localScale().x;
  EXPECT_GT(pulsing, 1.0f);
  EXPECT_LT(pulsing, 1.1f);
  m.PlaySave(true);
  run(0.5);
  EXPECT_EQ(play->transform().localScale().x, pulsing);
  m.LevelBack();
  EXPECT_TRUE(main->activeSelf());
  EXPECT_FALSE(list->activeSelf());
  run(1);
  EXPECT_EQ(play->transform().localScale().x, pulsing);
}

TEST_F(MainMenuTest, HoldingTheBackKeyOpensTheExitPopUpOnceAndNotWhileItCloses) {
  MainMenu& m = openMenu();
  holdBack(true);
  frame();
  ASSERT_TRUE(exitPop->activeSelf());
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 0);
  // The box grows from 0 to 1. If the held key reopened the pop-up each frame, the scale would be
  // thrown back to 0 each time and would stay close to it.
  run(0.5);
  const float half = box->transform().localScale().x;
  EXPECT_GT(half, 0.5f);  // still growing: a held key did not start it over
  run(0.6);
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(exitPop->getComponent<tt::Image>()->opacity(), 0.7f);

  m.ExitConfirm(false);
  run(0.5);
  EXPECT_TRUE(exitPop->activeSelf());
  const float closing = box->transform().localScale().x;
  EXPECT_LT(closing, 0.5f);
  // Were the key to reopen the pop-up here, the box would grow again, so a smaller scale proves
  // that closing goes on.
  run(0.1);  // the key is still held while it closes
  EXPECT_LT(box->transform().localScale().x, closing);
  // Released before the closing ends, since a key still held afterwards would open the pop-up anew
  // and the next check would fail.
  holdBack(false);
  run(0.5);
  EXPECT_FALSE(exitPop->activeSelf());

  holdBack(true);
  frame();
  holdBack(false);
  EXPECT_TRUE(exitPop->activeSelf());
  m.ExitConfirm(true);
  EXPECT_TRUE(engine.quitRequested);
  // The loop reports the quit request by returning false.
  EXPECT_FALSE(loop.frame());
}

TEST_F(MainMenuTest, LeaderboardNoticeFadesInAndOutWhileSignedOut) {
  MainMenu& m = openMenu(false);
  m.ShowLeaderBoard();
  EXPECT_TRUE(notice->gameObject().activeSelf());
  // The notice is switched on fully transparent, so it does not flash before fading in.
  EXPECT_FLOAT_EQ(notice->opacity(), 0);
  run(1);
  EXPECT_FLOAT_EQ(notice->opacity(), 1);
  run(0.5);
  EXPECT_GT(notice->opacity(), 0);
  EXPECT_LT(notice->opacity(), 1);
  EXPECT_TRUE(notice->gameObject().activeSelf());
  // One second in and one second out make 2 s. The total here is 2.05 s, which leaves a few frames
  // of margin for the switch-off.
  run(0.55);
  EXPECT_FALSE(notice->gameObject().activeSelf());
  EXPECT_EQ(calls.count("ShowLeaderboardUI"), 0u);
}

// Level mode stops every tween, the notice's fade with them; the notice must not then stay on
// the main panel, half faded, for the rest of the menu's life.
TEST_F(MainMenuTest, TheLeaderboardNoticeDoesNotOutstayLevelModePlay) {
  tt::Prefs::setInt(PrefKey::saveScene, 3);
  MainMenu& m = openMenu(false, reached(3));
  m.ShowLeaderBoard();
  // Stops halfway through the fade-in, when the notice is visible and its tween still has both the
  // rest of the fade and the switch-off to do.
  run(0.5);
  m.PlaySave(true);
  m.LevelBack();
  run(3);
  EXPECT_FALSE(notice->gameObject().activeSelf());

  // A second showing proves that the interrupted one left no state behind that blocks or shortens
  // the next.
  m.ShowLeaderBoard();  // and it still comes and goes as before
  run(1);
  EXPECT_FLOAT_EQ(notice->opacity(), 1);
  run(1.05);
  EXPECT_FALSE(notice->gameObject().activeSelf());
}

TEST_F(MainMenuTest, LeaderboardWhileSignedInOpensTheServiceScreenAndNoNotice) {
  MainMenu& m = openMenu(true);
  m.ShowLeaderBoard();
  EXPECT_EQ(calls.count("ShowLeaderboardUI"), 1u);
  EXPECT_FALSE(notice->gameObject().activeSelf());
}

TEST_F(MainMenuTest, SoundSwitchFlipsTheMenusOwnValueAndStoresIt) {
  MainMenu& m = openMenu();
  ASSERT_TRUE(m.boolSound);
  // Goes through the listener connected in openMenu(), so this is the full path from control to
  // storage.
  toggle->setIsOn(true);  // the player turns sound off
  EXPECT_FALSE(m.boolSound);
  EXPECT_FALSE(save->data.isSoundOn);
  // Reading the record back replaces the one in memory, so the value below comes from storage and
  // not from the handler's assignment.
  save->Load();  // what the file now holds
  EXPECT_FALSE(save->data.isSoundOn);
  EXPECT_EQ(tt::Prefs::getInt(PrefKey::soundOnOff, 1), 0);
  // Called directly, without touching the toggle. Afterwards the two disagree: the toggle is on,
  // which means sound off, while the menu has sound on. The control and the handler therefore have
  // to be called in step.
  m.SoundToggle();  // the handler inverts its own value, whatever the toggle shows
  EXPECT_TRUE(m.boolSound);
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(MainMenuTest, ChoosingTheModePanelShowsALoadedInterstitialOnce) {
  MainMenu& m = openMenu();
  AdsManager::instance->afterLevel = 1;  // every counted request shows
  // Set by hand because the fake's interstitial does not load. Showing it must clear the flag, so
  // the same ad is not offered twice.
  AdsManager::instance->isAdLoaded = true;
  m.SelectMode(false);
  EXPECT_EQ(calls.count("ShowInterstitial"), 1u);
  EXPECT_FALSE(AdsManager::instance->isAdLoaded);
  m.SelectMode(true);
  EXPECT_EQ(calls.count("ShowInterstitial"), 1u);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(modes->activeSelf());
}

}  // namespace
}  // namespace menus_test
