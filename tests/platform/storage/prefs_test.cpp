/*
 * Exercises an integer key-value store kept as a text file in the current data folder. The fixture
 * points the global data folder at a fresh temporary one and reloads the store, so no test meets
 * another's values. A test either goes through the setters and getters or writes the file by hand
 * before the first read, and a reload makes the next read come from disk. Damaged files are judged
 * by the message on stderr, the names left in the folder and the values read back.
 */
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

using tt::Prefs;

namespace {

class PrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    tt::setDataFolder(folder.path());
    Prefs::reload();
  }
  void TearDown() override {
    // Runs before the folder member is destroyed, so the store stops pointing at the folder before
    // it is deleted.
    tt::setDataFolder("");
    Prefs::reload();
  }
  void writeFile(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read. Binary mode keeps line ends and control bytes as given.
    std::ofstream(Prefs::filePath(), std::ios::binary) << text;
  }
  TempFolder folder;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
  EXPECT_EQ(Prefs::getInt("soundOnOff", 1), 1);
  EXPECT_FALSE(Prefs::hasKey("soundOnOff"));
  Prefs::setInt("soundOnOff", 0);
  // The smallest 32-bit int, written as a subtraction because 2147483648 itself does not fit in an
  // int.
  Prefs::setInt("highScore", -2147483647 - 1);
  Prefs::setInt("scoreCount", 40);
  Prefs::deleteKey("scoreCount");

  Prefs::reload();  // as a new run would start
  EXPECT_TRUE(Prefs::hasKey("soundOnOff"));
  EXPECT_EQ(Prefs::getInt("soundOnOff", 1), 0);
  EXPECT_EQ(Prefs::getInt("highScore"), -2147483647 - 1);
  EXPECT_FALSE(Prefs::hasKey("scoreCount"));
  EXPECT_EQ(Prefs::getInt("scoreCount", 7), 7);
}

TEST_F(PrefsTest, EachDataFolderHasItsOwnStore) {
  Prefs::setInt("saveScene", 12);
  TempFolder other;
  tt::setDataFolder(other.path());
  EXPECT_FALSE(Prefs::hasKey("saveScene"));
  Prefs::setInt("saveScene", 3);
  // No reload here or after the first switch: changing the folder alone must change which values
  // are seen.
  tt::setDataFolder(folder.path());
  EXPECT_EQ(Prefs::getInt("saveScene"), 12);
}

TEST_F(PrefsTest, NothingIsWrittenUntilAValueIsSet) {
  EXPECT_EQ(Prefs::getInt("highScore"), 0);
  Prefs::deleteKey("highScore");
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(PrefsTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  // The last entry passes its length, 14, because a plain C string would end at the zero byte
  // inside it.
  const std::string damaged[] = {
      "highScore=12\ngarbage\n",
      "highScore=\n",
      "highScore=12x\n",
      "=5\n",
      "highScore=99999999999\n",  // beyond 32 bits
      std::string(100 * 1024, '#'),  // far larger than any store
      "highScore=1\x01\x7f\xc3\n",   // bytes that are not text
      std::string("highScore=\0\t7\n", 14),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 40));
    // A new folder for each text, so that the count of entries below sees one moved file and not
    // those of earlier rounds.
    TempFolder f;
    tt::setDataFolder(f.path());
    writeFile(text);
    testing::internal::CaptureStderr();
    // The first access after the folder change is what reads the file, so the capture of stderr
    // has to start before it.
    EXPECT_FALSE(Prefs::hasKey("highScore"));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(Prefs::filePath()), std::string::npos) << message;
    // One printable line, whatever the file held.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_TRUE(std::all_of(message.begin(), message.end() - 1, [](char c) { return c >= 0x20 && c < 0x7f; }))
        << message;
    EXPECT_FALSE(tt::fileExists(Prefs::filePath()));
    const auto names = f.entries();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("preferences.txt.unreadable-", 0), 0u) << names[0];

    Prefs::setInt("highScore", 5);  // and the store works on
    Prefs::reload();
    EXPECT_EQ(Prefs::getInt("highScore"), 5);
  }
}

TEST_F(PrefsTest, ReadsBlankLinesCommentsAndCrlf) {
  writeFile("# a note\r\n\r\nhighScore=7\r\nsaveScene=-3\n");
  EXPECT_EQ(Prefs::getInt("highScore"), 7);
  EXPECT_EQ(Prefs::getInt("saveScene"), -3);
}

TEST_F(PrefsTest, AFailedWriteKeepsTheValueForThisRun) {
  Prefs::setInt("highScore", 1);
  std::filesystem::remove_all(folder.path());  // the folder is gone: writes fail
  testing::internal::CaptureStderr();
  Prefs::setInt("highScore", 2);
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("preferences.txt"), std::string::npos) << message;
  EXPECT_EQ(Prefs::getInt("highScore"), 2);
}

}  // namespace
