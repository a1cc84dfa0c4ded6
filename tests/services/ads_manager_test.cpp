// AdsManager against the scripted ads SDK: the spacing rule, the flags, the banner, the close
// rule with a level controller, and the rewarded video.
#include "match/game_manager.h"
#include "match/player_health.h"
#include "menus/main_menu.h"
#include "persistence/register.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_rules.h"
#include "platform/storage/data_folder.h"
#include "services/persistent_objects.h"
#include "services/register_services.h"
#include "services_fixture.h"
#include "temp_folder.h"

#include <fstream>

namespace {

class AdsManagerTest : public ServicesFixture {
 protected:
  void SetUp() override {
    makeAdsObject();
    frames();
  }
  // An interstitial requested and filled, as at every level start.
  void interstitialReady() {
    ads().LoadInterstitialAd();
    fakes.ads->interstitialFills();
    frames();
  }
  // What the win panel's next button does with the ads (the level controller's side).
  bool nextLevelAction() {
    if (ads().isAdLoaded && ads().ShowInterstitialAd()) {
      ads().isAdLoaded = false;
      return true;
    }
    return false;
  }
};

TEST_F(AdsManagerTest, CreationStartsTheSdkWithNoSpacingAndHoldsItsNeighbours) {
  EXPECT_EQ(fakes.ads->initializeCalls, 1);
  EXPECT_EQ(ads().afterLevel, 0);
  EXPECT_EQ(ads().currentLevel, 0);
  EXPECT_TRUE(ads().LeaderBoard);
  EXPECT_TRUE(ads().Analytics);
  EXPECT_TRUE(ads().gameObject().keptAcrossLoads());
}

TEST_F(AdsManagerTest, ALaterCopyRemovesItselfAndLeavesTheFirstAsInstance) {
  AdsManager* first = &ads();
  first->afterLevel = 3;
  tt::GameObject& copy = makeAdsObject("Copy");
  EXPECT_EQ(AdsManager::instance.get(), first);
  EXPECT_TRUE(copy.destroyRequested());
  EXPECT_EQ(first->afterLevel, 3);
  EXPECT_EQ(fakes.ads->initializeCalls, 2);  // the copy asks again; the SDK ignores it
}

// Shows among counted requests, each made with an interstitial loaded.
struct SpacingCase {
  int afterLevel;
  std::vector<bool> shown;
};

class SpacingTest : public AdsManagerTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(SpacingTest, OneCountedRequestInEveryAfterLevelShows) {
  ads().afterLevel = GetParam().afterLevel;
  std::vector<bool> shown;
  for (size_t i = 0; i < GetParam().shown.size(); ++i) {
    interstitialReady();
    shown.push_back(nextLevelAction());
  }
  EXPECT_EQ(shown, GetParam().shown);
  EXPECT_EQ(fakes.ads->interstitialShows, std::count(shown.begin(), shown.end(), true));
}

INSTANTIATE_TEST_SUITE_P(
    Spacing, SpacingTest,
    ::testing::Values(SpacingCase{3, {false, false, true, false, false, true, false}},
                      SpacingCase{1, {true, true, true}},
                      SpacingCase{0, {false, false, false, false}},
                      SpacingCase{-2, {false, false, false}}),
    [](const auto& info) {
      const int n = info.param.afterLevel;
      return "Every" + (n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n));
    });

TEST_F(AdsManagerTest, ASpacingArrivingAfterMoreCountedRequestsNeverShows) {
  for (int i = 0; i < 5; ++i) {
    interstitialReady();
    EXPECT_FALSE(nextLevelAction());
  }
  ads().afterLevel = 3;  // the remote value comes late
  for (int i = 0; i < 10; ++i) {
    interstitialReady();
    EXPECT_FALSE(nextLevelAction());
  }
  EXPECT_EQ(fakes.ads->interstitialShows, 0);
  EXPECT_EQ(ads().currentLevel, 15);
}

TEST_F(AdsManagerTest, TheUncountedShowIgnoresTheCounter) {
  ads().afterLevel = 3;
  interstitialReady();
  ads().ShowMeAd();
  EXPECT_TRUE(ads().isUIAd);
  EXPECT_EQ(fakes.ads->interstitialShows, 1);
  EXPECT_EQ(ads().currentLevel, 0);
}

TEST_F(AdsManagerTest, InterstitialFlagFollowsTheSdkEventsAFrameLater) {
  ads().LoadInterstitialAd();
  fakes.ads->interstitialFills();
  EXPECT_FALSE(ads().isAdLoaded);  // nothing arrives inside the call
  frames();
  EXPECT_TRUE(ads().isAdLoaded);
  // Loaded: a new request asks the SDK for nothing.
  ads().LoadInterstitialAd();
  EXPECT_EQ(fakes.ads->interstitialLoads, 1);
  ads().isAdLoaded = false;
  ads().LoadInterstitialAd();
  fakes.ads->interstitialFails();
  frames();
  EXPECT_FALSE(ads().isAdLoaded);
  EXPECT_EQ(fakes.ads->interstitialLoads, 2);
}

TEST_F(AdsManagerTest, ASecondBannerRequestWhileTheFirstLoadsRequestsNothingNew) {
  ads().RequestBannerAd();
  ads().RequestBannerAd();
  EXPECT_EQ(fakes.ads->bannersCreated, 1);
  EXPECT_EQ(fakes.ads->banner->OnAdLoaded.subscribers(), 2u);
  fakes.ads->bannerLoads();
  frames();
  EXPECT_TRUE(ads().bannnerLoad);
  ads().RequestBannerAd();  // held: not even asked
  EXPECT_EQ(fakes.ads->bannerRequests, 2);
  // Destroyed (on the way to the tutorial), the next menu visit brings a new one.
  ads().DestroyBannerAd();
  ads().RequestBannerAd();
  EXPECT_EQ(fakes.ads->bannersCreated, 2);
}

TEST_F(AdsManagerTest, AFailedBannerLetsTheNextRequestTryAgain) {
  ads().RequestBannerAd();
  fakes.ads->bannerFails();
  frames();
  EXPECT_FALSE(ads().bannnerLoad);
  ads().RequestBannerAd();
  EXPECT_EQ(fakes.ads->bannerRequests, 2);
}

TEST_F(AdsManagerTest, ShowRewardWithNothingLoadedNeverCallsBack) {
  int calls = 0;
  ads().ShowReward([&](bool) { ++calls; });
  frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(ads().isRewardLoaded);
}

TEST_F(AdsManagerTest, ARewardedVideoIsUsedUpAndReportsTheRewardInALaterFrame) {
  ads().LoadRewardAd();
  fakes.ads->rewardedFills();
  frames();
  ASSERT_TRUE(ads().isRewardLoaded);
  std::vector<bool> got;
  ads().ShowReward([&](bool earned) { got.push_back(earned); });
  EXPECT_FALSE(ads().isRewardLoaded);
  fakes.ads->closeRewarded(true);
  EXPECT_TRUE(got.empty());
  frames();
  EXPECT_EQ(got, std::vector<bool>{true});
  // The next level's request loads a fresh one.
  ads().LoadRewardAd();
  EXPECT_EQ(fakes.ads->rewardedLoads, 2);
}

// The close rule needs a level controller and a scene list to move through.
class AdCloseTest : public AdsManagerTest {
 protected:
  void SetUp() override {
    tt::setDataFolder(data.path());
    for (int i = 0; i < 4; ++i) std::ofstream(data / ("s" + std::to_string(i) + ".json")) << "{ \"objects\": [] }";
    std::ofstream(data / "build.json") << R"({ "scenes": ["s0.json", "s1.json", "s2.json", "s3.json"] })";
    tt::DataError err;
    ASSERT_TRUE(engine.scenes().loadBuildList(data / "build.json", err)) << err.str();
    engine.scenes().loadScene(2);
    AdsManagerTest::SetUp();  // the ads object survives the load; the level comes after it
    ASSERT_EQ(engine.scenes().activeScene().buildIndex, 2);
  }
  void TearDown() override { tt::setDataFolder(""); }

  void makeLevel() {
    tt::GameObject* g = engine.createDormant("GameManager");
    gm = g->addComponent<GameManager>();
    tt::GameObject* t = engine.createDormant("Tracker");
    auto* h = t->addComponent<playerHealth>();
    h->activeScene = engine.scenes().activeScene().buildIndex;
    engine.makeLive(*g);
    engine.makeLive(*t);
    frames();
  }

  TempFolder data;
  GameManager* gm = nullptr;
};

TEST_F(AdCloseTest, RestartWithALoadedInterstitialReloadsTheSameLevelOnClose) {
  makeLevel();
  interstitialReady();
  gm->RestartGame();
  EXPECT_EQ(fakes.ads->interstitialShows, 1);
  EXPECT_FALSE(ads().isAdLoaded);
  frames(3);  // the ad is up: the level waits
  EXPECT_TRUE(GameManager::instance);
  fakes.ads->closeInterstitial();
  frames(2);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 2);
  EXPECT_FALSE(GameManager::instance);  // the level was loaded afresh
}

TEST_F(AdCloseTest, HomeWithALoadedInterstitialGoesHomeOnClose) {
  makeLevel();
  interstitialReady();
  gm->Home();
  frames(2);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 2);
  fakes.ads->closeInterstitial();
  frames(2);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 0);
}

TEST_F(AdCloseTest, SpacingZeroNeverShowsBetweenLevelsButRestartStillDoes) {
  makeLevel();
  interstitialReady();
  gm->NextLevel();
  EXPECT_EQ(fakes.ads->interstitialShows, 0);
  frames(1);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 3);  // at once
  makeLevel();
  gm->RestartGame();
  EXPECT_EQ(fakes.ads->interstitialShows, 1);
}

TEST_F(AdCloseTest, ACountedAdShowsFirstAndItsCloseMovesOnToTheNextLevel) {
  makeLevel();
  ads().afterLevel = 1;
  interstitialReady();
  gm->NextLevel();
  EXPECT_EQ(fakes.ads->interstitialShows, 1);
  frames(2);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 2);  // waits for the close
  fakes.ads->closeInterstitial();
  frames(2);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 3);
  EXPECT_EQ(fakes.ads->interstitialShows, 1);  // the close's NextLevel shows no second ad
}

TEST_F(AdCloseTest, AnAdClosingAfterItsLevelIsGoneLoadsNothing) {
  makeLevel();
  ads().afterLevel = 1;
  interstitialReady();
  gm->NextLevel();
  ASSERT_EQ(fakes.ads->interstitialShows, 1);
  engine.destroy(&gm->gameObject());  // the controller that asked is gone when the player closes
  frames(1);
  ASSERT_FALSE(GameManager::instance);
  fakes.ads->closeInterstitial();
  frames(2);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 2);
  EXPECT_FALSE(engine.scenes().hasPending());
}

TEST_F(AdCloseTest, ANextLevelActionWithNothingLoadedIsNotCounted) {
  makeLevel();
  ads().afterLevel = 3;
  ads().LoadInterstitialAd();  // asked for, not filled
  gm->NextLevel();
  EXPECT_EQ(ads().currentLevel, 0);
  frames(1);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 3);
}

TEST_F(AdCloseTest, AnAdClosingWithNoLiveLevelControllerDoesNothing) {
  interstitialReady();
  ads().ShowMeAd();
  fakes.ads->closeInterstitial();
  frames(2);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 2);
  EXPECT_FALSE(engine.scenes().hasPending());
}

TEST_F(AdsManagerTest, TheModePanelCountsALoadedInterstitialAndForgetsItEvenWithoutAnAd) {
  tt::GameObject* g = engine.createObject("Menu");
  MainMenu* menu = g->addComponent<MainMenu>();
  ads().afterLevel = 3;
  interstitialReady();
  menu->SelectMode(false);
  EXPECT_EQ(ads().currentLevel, 1);
  EXPECT_FALSE(ads().isAdLoaded);
  EXPECT_EQ(fakes.ads->interstitialShows, 0);
  // Forgotten: the next menu visit or level start asks the SDK for a new one.
  const int loads = fakes.ads->interstitialLoads;
  ads().LoadInterstitialAd();
  EXPECT_EQ(fakes.ads->interstitialLoads, loads + 1);
}

// The first scene of the build list brings the objects that live for the whole run; without them
// a normal start saves nothing and has no ads, analytics or leaderboards, and an ads object
// without its neighbours loses what they do. The scene check names each such scene.
TEST(PersistentObjectsScene, TheSceneCheckNamesAFirstSceneWithoutThemAndAnAdsObjectMissingANeighbour) {
  registerPersistenceComponents(tt::Registry::global());
  registerServicesComponents(tt::Registry::global());
  TempFolder dir;
  const std::string save = R"({ "name": "SaveData", "components": [ { "type": "SaveData" } ] })";
  const std::string ads = R"({ "name": "AdsManager", "components": [ { "type": "AdsManager" },
      { "type": "LeaderBoardScript" }, { "type": "FirebaseAnalyticsManager" }, { "type": "FacebookManager" } ] })";
  struct Case {
    const char* what;
    int buildIndex;
    std::string objects;
    std::vector<std::string> expected;  // after "FILE:"
  } cases[] = {
      {"the menu with both", 0, save + ",\n" + ads, {}},
      {"a level has neither, and needs neither", 1, "", {}},
      {"the menu with neither", 0, "",
       {" the first scene of the build list has no SaveData (prefabs/persistent.json): nothing the player "
        "wins or sets would be saved",
        " the first scene of the build list has no AdsManager (prefabs/persistent.json): no ads, analytics "
        "or leaderboards in a run"}},
      {"an ads object without its neighbours, in any scene", 1,
       R"({ "name": "Ads", "components": [ { "type": "AdsManager" } ] })",
       {"1: object \"Ads\": its object has no LeaderBoardScript: no score would be posted and the leaderboard "
        "button would only show its notice",
        "1: object \"Ads\": its object has no FirebaseAnalyticsManager: no analytics event would be sent, nor "
        "the remote spacing read, so no interstitial would come between levels"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.path() + "/scene.json";
    std::ofstream(file) << "{ \"objects\": [ " << c.objects << " ] }";
    tt::Engine engine;
    tt::LoadedScene scene;
    tt::DataError err;
    ASSERT_TRUE(tt::loadSceneFile(engine, file, scene, err)) << err.str();
    tt::SceneCheck check(engine, scene, file, c.buildIndex, 3);
    checkPersistentObjects(check);
    std::vector<std::string> lines, expected;
    for (const tt::SceneFinding& f : check.findings) lines.push_back(check.describe(f));
    for (const std::string& e : c.expected) expected.push_back(file + ":" + e);
    EXPECT_EQ(lines, expected);
    for (tt::GameObject* g : scene.roots) engine.destroyImmediate(g);
  }
}

}  // namespace
