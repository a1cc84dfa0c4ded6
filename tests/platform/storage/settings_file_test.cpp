/*
 * Runs the settings store against a real file in a temporary folder and checks the values it
 * returns, the text it writes and what it says on stderr. The store is used through static calls,
 * so its state outlives a test: the fixture points it at its own folder and reloads before each
 * test, then does both again afterwards. Tests either write the file by hand and read it through
 * the store, or set values and read the raw text back.
 */
#include "platform/storage/settings_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using tt::Setting;
using tt::Settings;

namespace {

// The fields are key, default, lowest and highest value, so an unset volume reads 100 and a vsync
// of 7 is held at 1.
constexpr Setting kVolume{"effectsVolume", 100, 0, 100};
constexpr Setting kVsync{"vsync", 1, 0, 1};
constexpr Setting kFullscreen{"fullscreen", 0, 0, 1};

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    tt::setSettingsFolder(folder / "config/tintoss");
    Settings::reload();
  }
  void TearDown() override {
    tt::setSettingsFolder("");
    Settings::reload();
  }
  // Makes the folders first, since a stream does not create them. The stream is a temporary that
  // closes at the end of the statement, so the whole text is on disk before the store looks.
  // SetUp's reload has already run by then, so these tests need the store to read the file after
  // that reload.
  void writeFile(const std::string& text) {
    std::filesystem::create_directories(folder / "config/tintoss");
    std::ofstream(Settings::filePath(), std::ios::binary) << text;
  }
  std::string fileText() {
    std::ifstream in(Settings::filePath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempFolder folder;
};

TEST_F(SettingsFileTest, ValuesAreWrittenAtOnceAndReadBackAfterARestart) {
  EXPECT_EQ(Settings::get(kVolume), 100);
  EXPECT_FALSE(std::filesystem::exists(Settings::filePath())) << "reading writes nothing";
  Settings::set(kVolume, 35);
  Settings::set(kFullscreen, 1);
  Settings::set(kVsync, 7);  // clamped into its range
  // Drops what is in memory, so the checks below prove the values came from the file.
  Settings::reload();        // as a new run would start
  EXPECT_EQ(Settings::get(kVolume), 35);
  EXPECT_TRUE(Settings::getBool(kFullscreen));
  EXPECT_EQ(Settings::get(kVsync), 1);
  EXPECT_TRUE(Settings::has(kVolume));
  // The keys stand in the order they were first set, below a heading line the store adds.
  EXPECT_EQ(fileText(), "# Tin Toss settings: one key=value per line\neffectsVolume=35\nfullscreen=1\nvsync=1\n");
}

// Each bad line is said with the file and its line number and reads as the default; the rest of
// the file, lines this build does not know included, is kept word for word by the next write.
TEST_F(SettingsFileTest, ABadLineIsReportedWithItsPlaceAndLosesNothingElse) {
  writeFile("# mine\nvsync=0\neffectsVolume=loud\nnot a setting\nmusicVolume=20\nfullscreen=2\n");
  struct Case {
    Setting setting;
    int value;
    bool good;
  };
  const Case cases[] = {
      {kVsync, 0, true},           // a good line
      {kVolume, 100, false},       // not a number: the default
      {kFullscreen, 0, false},     // out of its range: the default
  };
  // Capture must start before the first get, as the bad lines are reported once, when the file is
  // read.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    EXPECT_EQ(Settings::get(c.setting), c.value) << c.setting.key;
    EXPECT_EQ(Settings::has(c.setting), c.good) << c.setting.key;
  }
  Settings::get(kVolume);  // said once, not at every read
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string file = Settings::filePath();
  EXPECT_NE(said.find(file + ":3: effectsVolume=\"loud\": effectsVolume takes a whole number from 0 to 100; using 100"),
            std::string::npos) << said;
  EXPECT_NE(said.find(file + ":4: \"not a setting\" is not key=value"), std::string::npos) << said;
  EXPECT_NE(said.find(file + ":6: fullscreen=\"2\""), std::string::npos) << said;
  EXPECT_EQ(said.find(":3:"), said.rfind(":3:")) << said;

  // The bad volume line is replaced where it stands, while fullscreen=2 stays although it reads as
  // 0.
  Settings::set(kVolume, 60);
  EXPECT_EQ(fileText(),
            "# Tin Toss settings: one key=value per line\n# mine\nvsync=0\neffectsVolume=60\nnot a setting\n"
            "musicVolume=20\nfullscreen=2\n");
}

TEST_F(SettingsFileTest, TheFolderFollowsXdgConfigHomeOnlyWhenItIsAbsolute) {
  tt::setSettingsFolder("");
  const char* oldX = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copies are taken because setenv may invalidate the pointers getenv gave; afterwards those are
  // just tested for null.
  const std::string keepX = oldX ? oldX : "", keepHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_CONFIG_HOME", "/tmp/cfg/", 1);
  EXPECT_EQ(tt::settingsFolder(), "/tmp/cfg/tintoss");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(tt::settingsFolder(), "/home/player/.config/tintoss");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(tt::settingsFolder(), "/home/player/.config/tintoss");
  if (oldX) setenv("XDG_CONFIG_HOME", keepX.c_str(), 1);
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeKeepsTheValueForTheRun) {
  writeFile("");
  // A plain file in the path makes creating the folder below it fail.
  std::ofstream(folder / "blocker") << "a file, not a folder";
  tt::setSettingsFolder(folder / "blocker/tintoss");
  testing::internal::CaptureStderr();
  Settings::set(kVolume, 10);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("stays in memory for this run"), std::string::npos) << said;
  EXPECT_EQ(Settings::get(kVolume), 10);
}

}  // namespace

namespace {

TEST_F(SettingsFileTest, InMemoryOnlyNeitherReadsNorWritesTheFile) {
  writeFile("effectsVolume=20\n");
  // The file's 20, the default 100 and the set 40 all differ, so each check shows which source
  // answered.
  Settings::setInMemoryOnly(true);
  EXPECT_EQ(Settings::get(kVolume), 100) << "the file is not read";
  Settings::set(kVolume, 40);
  EXPECT_EQ(Settings::get(kVolume), 40) << "a set lasts for the run";
  EXPECT_EQ(fileText(), "effectsVolume=20\n") << "the file is not written";
  // The mode is shared by all tests in the process, so it is switched off here; the 40 is then
  // forgotten and the file's 20 read.
  Settings::setInMemoryOnly(false);
  EXPECT_EQ(Settings::get(kVolume), 20);
}

}  // namespace
