// The desktop's stand-in services with their real threads, files and database: what a player
// sees on a machine with no network, and the frame each completion lands on.
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "services/facebook_manager.h"
#include "services/firebase_analytics_manager.h"
#include "services/gp_resorse.h"
#include "services/leader_board_script.h"
#include "services/local_settings.h"
#include "services/services.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A missing file reads as an empty string, the same as an empty one, so a comparison with "" holds
// in both cases.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One launch of the game's services on a data folder: an engine, the local backends, the ads
// object, frames at 1/60 s.
class Launch {
 public:
  // The folder is set before the services are installed, so they find their files there. The
  // object stays dormant until it has all four components; made live earlier, AdsManager could
  // start before its neighbours are on the object.
  explicit Launch(const std::string& dataDir, svc::Mode mode = svc::Mode::Local) {
    tt::setDataFolder(dataDir);
    installServices(engine, mode);
    tt::GameObject* g = engine.createDormant("AdsManager");
    g->addComponent<AdsManager>();
    g->addComponent<LeaderBoardScript>();
    g->addComponent<FirebaseAnalyticsManager>();
    g->addComponent<FacebookManager>();
    engine.makeLive(*g);
  }
  // The data folder is global to the process, so it is reset here for whatever test comes next.
  // This body runs before the engine and the loop are destroyed.
  ~Launch() { tt::setDataFolder(""); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop.frame();
  }
  // Frames until pred holds; the number of frames run, or -1 after `limit`.
  template <class P>
  int framesUntil(P pred, int limit = 600) {
    // The predicate is asked after each frame, so one that already holds still costs a frame and
    // gives 1. The default limit of 600 frames is 10 s of game time.
    for (int i = 1; i <= limit; ++i) {
      loop.frame();
      if (pred()) return i;
    }
    return -1;
  }
  AdsManager& ads() { return *AdsManager::instance; }
  // The text of the first active Text under an object named `name` (any depth).
  tt::GameObject* find(const std::string& name) {
    // Gives the object itself. Null means that no active object has the name, so a hidden screen
    // and one that does not exist look the same to a test.
    for (auto& o : engine.objects())
      if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  // Presses the button directly, without a pointer or a frame. False when no active object has the
  // name, when it has no Button, or when the button's own click() returns false.
  bool click(const std::string& buttonName) {
    tt::GameObject* o = find(buttonName);
    return o && o->getComponent<tt::Button>() && o->getComponent<tt::Button>()->click();
  }

  // The order of these members matters: the loop is built from the engine and the backend, so it
  // comes after them and is destroyed before them.
  tt::Engine engine;
  tt::HeadlessBackend backend{1.0 / 60.0};
  tt::FrameLoop loop{engine, backend};
};

class LocalServicesTest : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
  // before a Launch reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(data / name) << text; }
  TempFolder data;
};

// Launch 0 fetches the 1 but still plays with the default 3. Launch 1 plays with the 1 that launch
// 0 kept. In launch 2 the fetch fails, and the spacing stays at the 0 it was created with.
TEST_F(LocalServicesTest, RemoteSpacingReachesTheGameOneLaunchAfterItWasPublished) {
  write("remote_config.json", R"({"AdAfterLevels": 1})");
  std::vector<int> seen;
  for (int launch = 0; launch < 3; ++launch) {
    if (launch == 2) std::remove((data / "remote_config.json").c_str());  // no network
    Launch l(data.path());
    l.frames(120);
    seen.push_back(l.ads().afterLevel);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 0}));
}

TEST_F(LocalServicesTest, CompletionsLandOnTheFrameTheirDelayEndsAndStartUpRunsOnAnotherThread) {
  // The delays are whole numbers of frames: 0.25 s is 15 frames of 1/60 s and 0.5 s is 30. The
  // spacing is above the 32-bit range to show how it is narrowed.
  write("remote_config.json", R"({"AdAfterLevels": 4294967298})");
  write("services.json", R"({"firebase": {"delay": 0.25}, "playGames": {"delay": 0.5}})");
  std::vector<int> ready, spacing, signedIn;
  // Two runs on one folder must land on the same frames although real threads do the work. Only
  // the second run sees the published value, since the first still has the default.
  for (int run = 0; run < 2; ++run) {
    Launch l(data.path());
    auto& fam = *l.ads().Analytics;
    // Zero means "not seen yet", which is why frames are counted from 1. The first frame on which
    // a condition holds is kept, and later ones do not overwrite it.
    ready.push_back(0), spacing.push_back(0), signedIn.push_back(0);
    for (int frame = 1; frame <= 60; ++frame) {
      l.frames(1);
      if (!ready.back() && fam.firebaseReadyNow()) ready.back() = frame;
      if (!spacing.back() && l.ads().afterLevel != 0) spacing.back() = frame;
      if (!signedIn.back() && l.ads().LeaderBoard->connectedNow()) signedIn.back() = frame;
    }
    if (run == 1) {
      EXPECT_EQ(l.ads().afterLevel, 2);  // the low 32 bits of 2^32 + 2
    }
  }
  // Launched as frame 1 begins (Start, before real time moves on), let go at the end of the
  // 15th frame of 1/60 s; the fetch another 15.
  EXPECT_EQ(ready, (std::vector<int>{15, 15}));
  EXPECT_EQ(spacing, (std::vector<int>{30, 30}));
  // The sign-in has a single delay of 0.5 s, so it meets the fetch on frame 30 only because 15 +
  // 15 is also 30.
  EXPECT_EQ(signedIn, (std::vector<int>{30, 30}));

  // The threads: the dependency check's continuation and the sign-in result are not on ours.
  Launch l(data.path());
  // A default thread id belongs to no thread. Comparing with it below proves that the callback ran
  // at all, and the second comparison proves that it ran on another thread.
  std::thread::id check, signIn;
  Services::current().firebase().CheckAndFixDependenciesAsync().continueWith(
      [&](auto) { check = std::this_thread::get_id(); });
  Services::current().playGames().Authenticate(svc::playgames::SignInInteractivity::CanPromptOnce,
                                               [&](auto) { signIn = std::this_thread::get_id(); });
  // Long enough for both: the check is due after 15 frames and the sign-in after 30.
  l.frames(40);
  EXPECT_NE(check, std::thread::id());
  EXPECT_NE(check, std::this_thread::get_id());
  EXPECT_NE(signIn, std::thread::id());
  EXPECT_NE(signIn, std::this_thread::get_id());
}

// The name becomes the test's suffix, the text is the whole remote file, and the message is a
// fragment that the error line must contain, in some cases with the line number in the file.
struct BadRemote {
  const char* name;
  const char* text;
  const char* message;
};

class BadRemoteTest : public LocalServicesTest, public ::testing::WithParamInterface<BadRemote> {};

TEST_P(BadRemoteTest, IsAFailedFetchWithOneLineNamingTheFile) {
  // A good kept value of 2 is there from the start, so the test can tell that a failed fetch
  // leaves it in place.
  write("remote_config_active.json", R"({"AdAfterLevels": 2})");
  write("remote_config.json", GetParam().text);
  testing::internal::CaptureStderr();
  {
    Launch l(data.path());
    l.frames(90);
    // Zero and not the kept 2: the game takes a spacing only after a fetch that succeeded, even
    // when good values from an earlier launch are on disk.
    EXPECT_EQ(l.ads().afterLevel, 0);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  // The capture spans the whole launch, so one newline also means that no other service
  // complained.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(data / "remote_config.json"), std::string::npos) << err;
  EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
  // Nothing was activated over the last good values.
  EXPECT_NE(readAll(data / "remote_config_active.json").find("2"), std::string::npos);
}

// "Real" puts its value on the second line to check the reported line number. "TooBig" has twenty
// digits, while the largest signed 64-bit integer has nineteen. "LoneSurrogate" is the first half
// of a surrogate pair without the second.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRemoteTest,
    ::testing::Values(BadRemote{"NotJson", "{\"AdAfterLevels\": 1,", "not valid JSON"},
                      BadRemote{"Real", "{\n \"AdAfterLevels\": 1.5\n}", ":2: \"AdAfterLevels\" is not a 64-bit integer"},
                      BadRemote{"Text", R"({"AdAfterLevels": "3"})", "is not a 64-bit integer"},
                      BadRemote{"TooBig", R"({"AdAfterLevels": 99999999999999999999})", "is not a 64-bit integer"},
                      BadRemote{"NotAnObject", "[1]", "expected an object"},
                      // Read by two parsers: what only the stricter one refuses fails all the same.
                      BadRemote{"TrailingComment", "{\"AdAfterLevels\": 1}\n// from the console", ":2: not valid JSON"},
                      BadRemote{"LeadingZero", R"({"AdAfterLevels": 01})", ":1: not valid JSON"},
                      BadRemote{"LoneSurrogate", R"({"AdAfterLevels": 1, "\ud800": 2})", ":1: not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalServicesTest, DamagedKeptValuesAreForgottenWithOneLineAndTheDefaultApplies) {
  // The leading zero makes this invalid JSON, while the remote file written next is good, so the
  // fetch itself succeeds.
  write("remote_config_active.json", "{\"AdAfterLevels\": 07}");
  write("remote_config.json", R"({"AdAfterLevels": 1})");
  testing::internal::CaptureStderr();
  {
    Launch l(data.path());
    l.frames(90);
    // The fetch succeeded, so a spacing is read: the default 3, because the kept values were
    // dropped and the fetched 1 counts only from the next launch. A failed fetch would have left
    // 0.
    EXPECT_EQ(l.ads().afterLevel, 3);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(data / "remote_config_active.json"), std::string::npos) << err;
}

TEST_F(LocalServicesTest, ABadSettingsFileLeavesEveryServiceUnavailable) {
  // Only the ads section is wrong, yet the sign-in must fail too: the file is taken as a whole or
  // not at all.
  write("services.json", "{\n  \"ads\": { \"loadDelay\": \"soon\" }\n}");
  testing::internal::CaptureStderr();
  Launch l(data.path());
  l.ads().LoadInterstitialAd();
  // Twice the 30 frames that an interstitial needs with the default delay, so a flag still false
  // is a refusal and not a load in progress.
  l.frames(60);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(data / "services.json" + ":2: \"loadDelay\""), std::string::npos) << err;
  EXPECT_FALSE(l.ads().isAdLoaded);
  EXPECT_FALSE(l.ads().LeaderBoard->connectedNow());
}

// The message is everything that follows the file's path in the error. It is compared whole,
// including the list of the keys that are known.
struct MisspeltSetting {
  const char* name;
  const char* text;
  const char* message;
};

class MisspeltSettingTest : public LocalServicesTest,
                            public ::testing::WithParamInterface<MisspeltSetting> {};

// A key the services do not know is a mistake named with its place, not a setting left out.
TEST_P(MisspeltSettingTest, IsNamedWithTheFileAndTheLine) {
  write("services.json", GetParam().text);
  svc::LocalSettings s;
  std::string error;
  EXPECT_FALSE(svc::readLocalSettings(data / "services.json", s, error));
  EXPECT_EQ(error, data / "services.json" + GetParam().message);
  // Both files set fill to false, one of them in a correct section ahead of the mistake. Finding
  // true shows that nothing read before the error was applied.
  EXPECT_TRUE(s.ads.fill);  // the defaults, nothing of the file
}

// The first case differs from a real key only in the case of one letter, so keys are
// case-sensitive. Its mistake is on the third line of the text, hence ":3:".
INSTANTIATE_TEST_SUITE_P(
    Files, MisspeltSettingTest,
    ::testing::Values(
        MisspeltSetting{"InASection", "{\n \"ads\": {\"fill\": false,\n  \"failtoShow\": true}\n}",
                        ":3: \"failtoShow\" is not a setting of \"ads\" (fill, failToLoad, failToShow, loadDelay)"},
        MisspeltSetting{"ASection", R"({"ad": {"fill": false}})",
                        ":1: \"ad\" is not a setting (ads, firebase, playGames, facebook)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalServicesTest, EventsAreAppendedAsOneJsonObjectALineWithAUtcTime) {
  Launch l(data.path());
  auto& fam = *l.ads().Analytics;
  // This runs at least one frame, and the Facebook activation is written on the first, so that
  // line comes before the two events.
  l.framesUntil([&] { return fam.firebaseReadyNow(); });
  fam.LogEvent("LevelCompleted_12");
  fam.LogEvent("LevelOver_3");
  // No frame runs between the events and this read, so an event must be in the file by the time
  // LogEvent returns.
  std::istringstream lines(readAll(data / "analytics.jsonl"));
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 3u);  // the Facebook activation of the start, then the two events
  EXPECT_NE(got[0].find(R"("name":"fb_mobile_activate_app")"), std::string::npos) << got[0];
  // With the activation removed, index 0 is the first logged event in the checks below.
  got.erase(got.begin());
  EXPECT_NE(got[0].find(R"("name":"LevelCompleted_12")"), std::string::npos) << got[0];
  EXPECT_NE(got[1].find(R"("name":"LevelOver_3")"), std::string::npos);
  // The clock differs at every run, so only the form is checked: a year that begins with 20 and
  // the Z that marks UTC.
  EXPECT_NE(got[0].find(R"("time":"20)"), std::string::npos);
  EXPECT_NE(got[0].find(R"(Z")"), std::string::npos);
}

TEST_F(LocalServicesTest, ServicesOffFailEveryWayAPhoneWithoutThemDoes) {
  // A remote file that would set the spacing to 1 is present, so the 0 expected below shows that
  // this mode does not use it.
  write("remote_config.json", R"({"AdAfterLevels": 1})");
  testing::internal::CaptureStderr();
  Launch l(data.path(), svc::Mode::Off);
  l.ads().RequestBannerAd();
  l.ads().LoadInterstitialAd();
  l.ads().LoadRewardAd();
  l.frames(120);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to Initialize the Facebook SDK\n");
  EXPECT_FALSE(l.ads().bannnerLoad);
  EXPECT_FALSE(l.ads().isAdLoaded);
  EXPECT_FALSE(l.ads().isRewardLoaded);
  EXPECT_FALSE(l.ads().Analytics->firebaseReadyNow());
  EXPECT_EQ(l.ads().afterLevel, 0);
  EXPECT_FALSE(l.ads().LeaderBoard->connectedNow());
  EXPECT_TRUE(data.entries() == std::vector<std::string>{"remote_config.json"});  // nothing written
}

TEST_F(LocalServicesTest, FacebookStartsOnALaterFrameAndLogsItsActivation) {
  Launch l(data.path());
  EXPECT_FALSE(Services::current().facebook().IsInitialized());
  l.frames(1);
  ASSERT_TRUE(Services::current().facebook().IsInitialized());
  EXPECT_NE(readAll(data / "analytics.jsonl").find(R"("name":"fb_mobile_activate_app")"), std::string::npos);
}

TEST_F(LocalServicesTest, AFacebookThatCannotStartSaysSo) {
  write("services.json", R"({"facebook": {"initialize": false}})");
  testing::internal::CaptureStderr();
  Launch l(data.path());
  l.frames(2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to Initialize the Facebook SDK\n");
  // Holds whether the file is missing or empty; either way no activation was logged.
  EXPECT_EQ(readAll(data / "analytics.jsonl"), "");
}

class LeaderboardDbTest : public LocalServicesTest {
 protected:
  // Reads through a connection of its own, in order of insertion. The time is reduced to its
  // length, which can be compared exactly. A query that fails also gives an empty list, so an
  // empty result proves something only when the database can be read.
  std::vector<std::string> rows() {
    sqlite3* db = nullptr;
    sqlite3_open((data / "leaderboards.db").c_str(), &db);
    std::vector<std::string> out;
    sqlite3_exec(db, "SELECT board, player, score, length(submitted_at) FROM scores ORDER BY rowid",
                 [](void* o, int n, char** v, char**) {
                   std::string row;
                   // SQLite passes an SQL NULL as a null pointer, which must not be made into a
                   // string, so it is spelled out instead.
                   for (int i = 0; i < n; ++i) row += std::string(i ? "|" : "") + (v[i] ? v[i] : "NULL");
                   static_cast<std::vector<std::string>*>(o)->push_back(row);
                   return 0;
                 },
                 &out, nullptr);
    sqlite3_close(db);
    return out;
  }
};

TEST_F(LeaderboardDbTest, ReportsAreRowsWithTheBoardThePlayerAndTheScore) {
  // The name holds a quote, a bracket and a semicolon, so it comes back unchanged only if it is
  // stored as a value and not pasted into the statement.
  write("services.json", R"({"playGames": {"player": "Robert'); DROP TABLE scores;--"}})");
  Launch l(data.path());
  LeaderBoardScript& lb = *l.ads().LeaderBoard;
  ASSERT_GT(l.framesUntil([&] { return lb.connectedNow(); }), 0);
  lb.ReportHighScore(340);
  lb.ReportTimeScore(17);
  l.frames(2);
  const std::string player = "Robert'); DROP TABLE scores;--";
  // The final 20 is the length of a time such as 2030-01-02T03:04:05Z.
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        std::string(GPResorse::leaderboard_high_score) + "|" + player + "|340|20",
                        std::string(GPResorse::leaderboard_survive_mode) + "|" + player + "|17|20"}));
}

TEST_F(LeaderboardDbTest, AReportThatCannotBeWrittenSaysError) {
  Launch l(data.path());
  LeaderBoardScript& lb = *l.ads().LeaderBoard;
  ASSERT_GT(l.framesUntil([&] { return lb.connectedNow(); }), 0);
  // Another process holds the database for writing, past the busy timeout.
  sqlite3* other = nullptr;
  // A second connection in this same process is enough, since SQLite's locks hold between
  // connections.
  sqlite3_open((data / "leaderboards.db").c_str(), &other);
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  testing::internal::CaptureStderr();
  lb.ReportHighScore(5);
  l.frames(2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error\n");
  // Released before rows() opens its own connection: an exclusive lock can keep readers out too,
  // and the list would then be empty for the wrong reason.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(rows().empty());
}

TEST_F(LeaderboardDbTest, ADatabaseThatCannotBeOpenedOnlyTakesTheLeaderboardsAway) {
  // SQLite can open a file like this without complaint and find that it is no database only on
  // first use, so success of the open call alone proves nothing.
  write("leaderboards.db", "this is not a database, but a text file of the same name\n");
  testing::internal::CaptureStderr();
  Launch l(data.path());
  l.ads().LoadInterstitialAd();
  l.frames(60);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("leaderboards.db"), std::string::npos) << err;
  EXPECT_FALSE(l.ads().LeaderBoard->connectedNow());
  EXPECT_TRUE(l.ads().isAdLoaded);  // the other services go on
}

// The folder is a plain path whatever it is called: SQLite would read a name that begins with
// "file:" as a URI (a query in it could even change how the database opens).
TEST_F(LeaderboardDbTest, AFolderNamedLikeAUriIsStillTheFolder) {
  struct InFolder {
    explicit InFolder(const std::string& dir) { std::filesystem::current_path(dir); }
    ~InFolder() { std::filesystem::current_path(back); }
    // Initialised before the constructor's body changes the directory, so it holds the one to go
    // back to.
    std::filesystem::path back = std::filesystem::current_path();
  };
  {
    // Declared before the launch and so destroyed after it: the relative data folder still
    // resolves while the services shut down.
    InFolder here(data.path());
    Launch l("file:saves?mode=memory");
    LeaderBoardScript& lb = *l.ads().LeaderBoard;
    ASSERT_GT(l.framesUntil([&] { return lb.connectedNow(); }), 0);
    lb.ReportHighScore(12);
    l.frames(2);
  }
  // Read as a URI, mode=memory would keep the database in memory and leave no file here.
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "file:saves?mode=memory/leaderboards.db"));
  // The folder is the only entry, so no part of its name was split off into a file or folder of
  // its own.
  EXPECT_EQ(data.entries(), std::vector<std::string>{"file:saves?mode=memory"});
}

struct SignInSetting {
  const char* value;
  bool connected;
};
class LocalSignInTest : public LocalServicesTest, public ::testing::WithParamInterface<SignInSetting> {};

TEST_P(LocalSignInTest, TheSettingDecidesTheSignIn) {
  write("services.json", std::string(R"({"playGames": {"signIn": ")") + GetParam().value + "\"}}");
  testing::internal::CaptureStderr();
  Launch l(data.path());
  l.frames(60);
  // Ends the capture and drops the text; only the connection is under test here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(l.ads().LeaderBoard->connectedNow(), GetParam().connected);
}

INSTANTIATE_TEST_SUITE_P(Settings, LocalSignInTest,
                         ::testing::Values(SignInSetting{"success", true}, SignInSetting{"cancel", false},
                                           SignInSetting{"fail", false}),
                         [](const auto& info) { return std::string(info.param.value); });

// The full-screen cards: what the game below gets while one is up.
TEST_F(LocalServicesTest, AnInterstitialCardCoversTheGameAndComesBackLoadedAfterItsClose) {
  Launch l(data.path());
  l.ads().LoadInterstitialAd();
  EXPECT_EQ(l.framesUntil([&] { return l.ads().isAdLoaded; }), 30);  // the default 0.5 s
  auto& audio = l.engine.subsystem<tt::AudioSystem>();
  ASSERT_FALSE(audio.paused());
  l.ads().ShowMeAd();
  // Showing the ad this way leaves the flag to the caller. It is cleared by hand so that the wait
  // at the end sees the new load and not the old one.
  l.ads().isAdLoaded = false;
  l.frames(1);
  ASSERT_TRUE(l.find("Interstitial Ad"));
  EXPECT_TRUE(audio.paused());
  EXPECT_FALSE(l.find("Close"));  // not before the countdown ends
  // The back key does not reach the game.
  l.backend.input.keysTapped = {tt::Key::Escape};
  l.frames(1);
  EXPECT_FALSE(l.engine.subsystem<tt::InputSystem>().keyWentDown(tt::Key::Escape));
  // With the two frames already run, the card has been up for 180 frames, or 3 s, and Close can be
  // pressed.
  l.frames(178);
  EXPECT_TRUE(l.click("Close"));
  l.frames(1);
  EXPECT_FALSE(l.find("Interstitial Ad"));
  EXPECT_FALSE(audio.paused());
  // The SDK loads it again by itself, 0.5 s (30 frames) after the close.
  EXPECT_EQ(l.framesUntil([&] { return l.ads().isAdLoaded; }), 29);
}

TEST_F(LocalServicesTest, TapsOnACardNeverReachTheGameBelow) {
  Launch l(data.path());
  // Matches the canvas's reference size, so the pixels tapped below are also canvas units.
  l.engine.screenSize = tt::Vec2(1920, 1080);
  // A game button filling the screen, as a panel's would under the ad.
  tt::GameObject* canvas = l.engine.createObject("Game UI");
  canvas->addComponent<tt::Canvas>();
  tt::GameObject* b = l.engine.createObject("Everywhere", canvas);
  auto* rt = b->addComponent<tt::RectTransform>();
  // Anchors on opposite corners with no extra size stretch the button over its whole parent.
  rt->anchorMin = tt::Vec2(0, 0);
  rt->anchorMax = tt::Vec2(1, 1);
  rt->sizeDelta = tt::Vec2(0, 0);
  b->addComponent<tt::Image>();
  int presses = 0;
  b->addComponent<tt::Button>()->onClick.addListener([&] { ++presses; });
  // A full tap takes two frames through the real input path, one with the pointer down and one
  // with it up.
  auto tap = [&](tt::Vec2 p) {
    l.backend.input.pointerPresent = true;
    l.backend.input.pointer = p;
    l.backend.input.pointerHeld = true;
    l.frames(1);
    l.backend.input.pointerHeld = false;
    l.frames(1);
  };
  tap({960, 540});
  // Proves that the button does take taps when no card is up; without this, the unchanged count at
  // the end would mean nothing.
  ASSERT_EQ(presses, 1);
  l.ads().LoadRewardAd();
  l.framesUntil([&] { return l.ads().isRewardLoaded; });
  l.ads().ShowReward([](bool) {});
  l.frames(1);
  // The centre and two opposite corners, so a card that covered only the middle of the screen
  // would be caught.
  for (tt::Vec2 p : {tt::Vec2(960, 540), tt::Vec2(20, 20), tt::Vec2(1900, 1060)}) tap(p);
  EXPECT_EQ(presses, 1);
}

TEST_F(LocalServicesTest, TheRewardIsEarnedOnlyByWatchingToTheEnd) {
  // Outlives both launches, since the callbacks write to it by reference and the results of the
  // two are compared together.
  std::vector<bool> got;
  // Closed after 120 frames (2 s) the video is cut short, and after 300 (5 s) it has been watched
  // to the end. Close is there in both cases, so leaving early is allowed but earns nothing.
  for (int watch : {120, 300}) {
    Launch l(data.path());
    l.ads().LoadRewardAd();
    l.framesUntil([&] { return l.ads().isRewardLoaded; });
    l.ads().ShowReward([&](bool earned) { got.push_back(earned); });
    l.frames(watch);
    ASSERT_TRUE(l.click("Close"));
    EXPECT_TRUE(got.size() < (watch == 120 ? 1u : 2u));  // not inside the click
    l.frames(1);
  }
  EXPECT_EQ(got, (std::vector<bool>{false, true}));
}

TEST_F(LocalServicesTest, SoundMutedBeforeACardStaysMutedAfterIt) {
  Launch l(data.path());
  auto& audio = l.engine.subsystem<tt::AudioSystem>();
  // The card pauses the sound itself, so on closing it has to restore the state it found and not
  // simply switch the sound on.
  audio.setPaused(true);
  l.ads().LoadRewardAd();
  l.framesUntil([&] { return l.ads().isRewardLoaded; });
  l.ads().ShowReward([](bool) {});
  l.frames(2);
  // A rewarded card can be closed after two frames, unlike an interstitial, which has no Close
  // button at first.
  ASSERT_TRUE(l.click("Close"));
  l.frames(1);
  EXPECT_TRUE(audio.paused());
}

TEST_F(LocalServicesTest, TheLeaderboardScreenListsBestFirstAndTheBackKeyClosesIt) {
  Launch l(data.path());
  LeaderBoardScript& lb = *l.ads().LeaderBoard;
  l.framesUntil([&] { return lb.connectedNow(); });
  // Reported out of order, so neither the order of insertion nor its reverse gives the expected
  // list.
  for (int s : {40, 250, 90}) lb.ReportHighScore(s);
  l.frames(2);
  ASSERT_TRUE(lb.ShowLeaderBoard());
  l.frames(1);
  tt::GameObject* col = l.find("High score");
  ASSERT_TRUE(col);
  std::vector<std::string> scores;
  // The children are taken in sibling order. Rows with an empty score are skipped, leaving those
  // that hold a result.
  for (tt::Transform* c : col->transform().children())
    if (c->gameObject().name == "Score" && !c->gameObject().getComponent<tt::Text>()->text.empty())
      scores.push_back(c->gameObject().getComponent<tt::Text>()->text);
  EXPECT_EQ(scores, (std::vector<std::string>{"250", "90", "40"}));
  l.backend.input.keysTapped = {tt::Key::Escape};
  l.frames(1);
  EXPECT_FALSE(l.find("Leaderboards"));
}

// A back key held down for a few frames, as a finger or a keyboard does: it closes the screen,
// and the game below (which pauses, or asks to quit, on that key) hears nothing of it. The next
// press is the game's again.
TEST_F(LocalServicesTest, TheBackKeyThatClosesTheLeaderboardsNeverReachesTheGame) {
  Launch l(data.path());
  LeaderBoardScript& lb = *l.ads().LeaderBoard;
  l.framesUntil([&] { return lb.connectedNow(); });
  ASSERT_TRUE(lb.ShowLeaderBoard());
  l.frames(1);
  // Held and not tapped: the screen closes while the key is still down, and the frames after that
  // are the ones in which it could leak through to the game.
  l.backend.input.keysHeld = {tt::Key::Escape};
  for (int frame = 0; frame < 6; ++frame) {
    l.frames(1);
    EXPECT_FALSE(tt::Input::getKey(tt::Key::Escape)) << frame;
  }
  EXPECT_FALSE(l.find("Leaderboards"));
  l.backend.input.keysHeld.clear();
  // One frame with the key up lets the release be seen; without it the next press would be a
  // continuation of the one being withheld.
  l.frames(1);
  l.backend.input.keysHeld = {tt::Key::Escape};
  l.frames(1);
  EXPECT_TRUE(tt::Input::getKeyDown(tt::Key::Escape));
}

}  // namespace
