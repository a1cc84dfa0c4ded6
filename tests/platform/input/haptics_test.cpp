// Haptic pulses reach every output with their strength and time, and none at all while the
// preference `vibration` is 0; nonsense strengths and times buzz nothing, and an output may
// leave while it is told to buzz.
#include "platform/input/haptics.h"
#include "platform/storage/settings_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tt {
namespace {

class HapticsTest : public ::testing::Test {
 protected:
  HapticsTest() {
    setSettingsFolder(folder.path());
    Settings::reload();
  }
  ~HapticsTest() override {
    setSettingsFolder("");
    Settings::reload();
  }
  TempFolder folder;
  Engine engine;
  std::vector<std::pair<float, float>> felt;
};

TEST_F(HapticsTest, PulsesReachEveryOutputUnlessVibrationIsOff) {
  Haptics& h = engine.subsystem<Haptics>();
  const int a = h.addOutput([&](float s, float t) { felt.emplace_back(s, t); });
  int second = 0;
  h.addOutput([&](float, float) { ++second; });
  Haptics::pulse(0.35f, 0.06f);  // on by default
  ASSERT_EQ(felt.size(), 1u);
  EXPECT_FLOAT_EQ(felt[0].first, 0.35f);
  EXPECT_FLOAT_EQ(felt[0].second, 0.06f);
  EXPECT_EQ(second, 1);

  for (auto [value, on] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, true}}) {
    Settings::set(Haptics::kSetting, value);
    felt.clear();
    Haptics::pulse(1, 0.3f);
    EXPECT_EQ(felt.size(), on ? 1u : 0u) << "vibration=" << value;
  }
  // The switch is read at each pulse, as the settings screen changes it mid-game and a restart
  // keeps it (the settings file).
  Settings::set(Haptics::kSetting, 0);
  Settings::reload();
  felt.clear();
  Haptics::pulse(1, 0.3f);
  EXPECT_TRUE(felt.empty());
  Settings::set(Haptics::kSetting, 1);

  h.removeOutput(a);
  felt.clear();
  Haptics::pulse(1, 0.3f);
  EXPECT_TRUE(felt.empty()) << "a removed output feels nothing";
  EXPECT_EQ(second, 4);
}

TEST_F(HapticsTest, StrengthAndTimeAreKeptInRangeAndNonsenseBuzzesNothing) {
  Haptics& h = engine.subsystem<Haptics>();
  h.addOutput([&](float s, float t) { felt.emplace_back(s, t); });
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (auto [s, t] : {std::pair{nan, 0.1f}, std::pair{0.5f, nan}, std::pair{inf, 0.1f}, std::pair{0.5f, inf},
                      std::pair{0.0f, 0.1f}, std::pair{-1.0f, 0.1f}, std::pair{0.5f, 0.0f}, std::pair{0.5f, -2.0f}})
    Haptics::pulse(s, t);
  EXPECT_TRUE(felt.empty());
  Haptics::pulse(7, 60);
  ASSERT_EQ(felt.size(), 1u);
  EXPECT_FLOAT_EQ(felt[0].first, 1);
  EXPECT_FLOAT_EQ(felt[0].second, 2) << "no endless buzz from a mistake";
}

TEST_F(HapticsTest, AnOutputMayRemoveItselfWhileItIsTold) {
  Haptics& h = engine.subsystem<Haptics>();
  int id = 0, calls = 0;
  id = h.addOutput([&](float, float) {
    ++calls;
    h.removeOutput(id);  // a pad unplugged as it is told to rumble
  });
  Haptics::pulse(0.5f, 0.1f);
  Haptics::pulse(0.5f, 0.1f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tt
