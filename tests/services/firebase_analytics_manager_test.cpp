// FirebaseAnalyticsManager against the scripted Firebase: the worker-thread start-up, the
// remote spacing (read before activation, so it lags a launch), the 32-bit cut, and the events.
#include "services_fixture.h"

#include <cstdint>
#include <optional>

namespace {

using svc::firebase::DependencyStatus;

class FirebaseTest : public ServicesFixture {
 protected:
  // Goes through the ads object, so makeAdsObject() has to come first.
  FirebaseAnalyticsManager& fam() { return *ads().Analytics; }
};

// Inputs are 64-bit, as Firebase gives them, while expected is the int the game keeps, so a case
// can show what the narrowing does.
struct LaunchCase {
  const char* name;
  std::optional<int64_t> activeBefore;  // activated by an earlier launch
  int64_t server;
  bool online;
  int expected;
};

class LaunchTest : public FirebaseTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, TheSpacingIsTheValueActiveBeforeThisLaunchFetched) {
  const LaunchCase& c = GetParam();
  // With no earlier value the key is left out altogether, which is what makes the default apply;
  // storing 0 would be a different case.
  if (c.activeBefore) fakes.firebase->active["AdAfterLevels"] = *c.activeBefore;
  fakes.firebase->server["AdAfterLevels"] = c.server;
  makeAdsObject();
  frames();
  fakes.firebase->finishCheck(DependencyStatus::Available);
  // The fetch is there without another frame, because finishCheck returns only after the start-up
  // has run on its thread.
  ASSERT_EQ(fakes.firebase->fetches.size(), 1u);
  if (c.online) fakes.firebase->fetchSucceeds();
  else fakes.firebase->fetchFails();
  EXPECT_EQ(ads().afterLevel, 0);  // the continuation waits for the main thread
  frames();
  EXPECT_EQ(ads().afterLevel, c.expected);
  // Activated only after a good fetch: what the next launch reads.
  EXPECT_EQ(fakes.firebase->activations, c.online ? 1 : 0);
  if (c.online) {
    EXPECT_EQ(fakes.firebase->active.at("AdAfterLevels"), c.server);
  }
}

// On a first launch nothing is active, so the default 3 is read although the server has 1. Offline
// gives 0 even with 1 active, because the value is only taken after a good fetch. Of 2^32 + 3 the
// low 32 bits are 3; of 0x1FFFFFFFF they are all ones, which is -1; of INT64_MIN they are all
// zero.
INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchTest,
    ::testing::Values(LaunchCase{"FirstLaunchReadsTheDefault", std::nullopt, 1, true, 3},
                      LaunchCase{"NextLaunchReadsTheServer", 1, 1, true, 1},
                      LaunchCase{"OfflineStaysAtZero", 1, 1, false, 0},
                      LaunchCase{"ZeroFromTheServer", 0, 0, true, 0},
                      LaunchCase{"Negative", -4, -4, true, -4},
                      LaunchCase{"AboveThirtyTwoBitsKeepsTheLowBits", (int64_t{1} << 32) + 3, 0, true, 3},
                      LaunchCase{"LowBitsCanBeNegative", int64_t{0x1FFFFFFFF}, 0, true, -1},
                      LaunchCase{"LowestSixtyFourBitValue", INT64_MIN, 0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirebaseTest, StartUpRunsOnTheCheckThreadAndEventsBeforeItAreLost) {
  makeAdsObject();
  fam().LogEvent("LevelOver_1");  // before the first frame
  frames();
  EXPECT_TRUE(fakes.firebase->checkAsked);
  fam().LogEvent("LevelOver_2");  // the check is still running
  EXPECT_FALSE(fam().firebaseReadyNow());
  fakes.firebase->finishCheck(DependencyStatus::Available);
  EXPECT_TRUE(fam().firebaseReadyNow());
  EXPECT_TRUE(fakes.firebase->collectionEnabled);
  ASSERT_TRUE(fakes.firebase->defaultsSet);
  // std::get throws if the default was stored as another type, so this checks the 32-bit type as
  // well as the 3.
  EXPECT_EQ(std::get<int32_t>(fakes.firebase->defaults.at("AdAfterLevels")), 3);
  fam().LogEvent("LevelCompleted_7");
  fam().LogEvent("LevelOver_7");
  fam().LogEvent("LevelOver_7");
  // The whole list is compared: the two early events are dropped and not sent later, and a
  // repeated name is logged twice.
  EXPECT_EQ(fakes.firebase->events,
            (std::vector<std::string>{"LevelCompleted_7", "LevelOver_7", "LevelOver_7"}));
}

TEST_F(FirebaseTest, UnavailableDependenciesStopEverything) {
  makeAdsObject();
  frames();
  fakes.firebase->finishCheck(DependencyStatus::UnavailableUpdating);
  // Several frames, so that anything posted to the main thread by mistake would have been drained
  // before the checks.
  frames(3);
  fam().LogEvent("LevelOver_1");
  EXPECT_FALSE(fam().firebaseReadyNow());
  EXPECT_TRUE(fakes.firebase->fetches.empty());
  EXPECT_FALSE(fakes.firebase->defaultsSet);
  EXPECT_TRUE(fakes.firebase->events.empty());
  EXPECT_EQ(ads().afterLevel, 0);
}

}  // namespace
