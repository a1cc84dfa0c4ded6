#include "fixtures.h"
#include "persistence/pref_keys.h"
#include "persistence/save_codec.h"
#include "persistence/save_data.h"
#include "persistence/save_file.h"
#include "platform/core/engine.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

using tt::Prefs;

namespace {

class SaveDataTest : public testing::Test {
 protected:
  void SetUp() override {
    tt::setDataFolder(folder.path());
    Prefs::reload();
  }
  void TearDown() override {
    tt::setDataFolder("");
    Prefs::reload();
  }

  // A save manager on a new object, as a scene load creates one (Awake runs at once).
  SaveData* createSaveManager(const char* name = "SaveData") {
    return engine.createObject(name)->addComponent<SaveData>();
  }
  std::string savePath() const { return folder / "data.sav"; }
  void putFixture(const char* name) { writeBytes(savePath(), readBytes(fixturePath(name))); }
  PlayerData fileRecord() const {
    DecodedSave got;
    std::string error;
    EXPECT_TRUE(readSaveFile(savePath(), got, error)) << error;
    return got.data;
  }

  TempFolder folder;
  tt::Engine engine;
};

TEST_F(SaveDataTest, AFirstRunKeepsTheDefaultRecordAndCreatesNoFile) {
  SaveData* save = createSaveManager();
  EXPECT_EQ(save->data, PlayerData{});
  EXPECT_FALSE(Prefs::hasKey(PrefKey::saveScene));  // Load itself leaves the mirrors alone

  save->LoadScene();
  save->LoadHighscore();
  EXPECT_TRUE(Prefs::hasKey(PrefKey::saveScene));
  EXPECT_EQ(Prefs::getInt(PrefKey::saveScene, -1), 0);
  EXPECT_EQ(Prefs::getInt(PrefKey::highScore, -1), 0);
  save->SaveStar(1, 3);
  EXPECT_FALSE(tt::fileExists(savePath()));

  save->SaveSound(false);
  EXPECT_TRUE(tt::fileExists(savePath()));
}

TEST_F(SaveDataTest, AReadReplacesTheRecordAndTheMirrorsFollowTheFile) {
  Prefs::setInt(PrefKey::highScore, 999);
  Prefs::setInt(PrefKey::highScore2, 999);
  Prefs::setInt(PrefKey::saveScene, 999);
  Prefs::setInt(PrefKey::soundOnOff, 1);
  putFixture("gs_progress.sav");

  SaveData* save = createSaveManager();
  EXPECT_EQ(save->data, progressRecord());
  EXPECT_EQ(Prefs::getInt(PrefKey::highScore), 1234);
  EXPECT_EQ(Prefs::getInt(PrefKey::highScore2), 57);
  EXPECT_EQ(Prefs::getInt(PrefKey::saveScene), 17);
  EXPECT_EQ(Prefs::getInt(PrefKey::soundOnOff, 1), 0);
}

TEST_F(SaveDataTest, ResavingAFileFromTheFirstVersionGivesTheSameBytes) {
  for (const char* name : {"gs_default.sav", "gs_progress.sav"}) {
    SCOPED_TRACE(name);
    putFixture(name);
    SaveData* save = createSaveManager();
    save->libraryName = "changed by nothing but the read";
    save->Load();
    save->Save();
    EXPECT_EQ(readBytes(savePath()), readBytes(fixturePath(name)));
    SaveData::instance.reset();
  }
}

TEST_F(SaveDataTest, AStarReachesTheFileOnlyWithTheNextSave) {
  putFixture("gs_progress.sav");
  SaveData* save = createSaveManager();

  // A replay of level 1 with fewer stars lowers the entry in memory only...
  save->SaveStar(1, 1);
  EXPECT_EQ(save->data.starsCount[1], 1);
  EXPECT_EQ(fileRecord().starsCount[1], 3);
  // ...and the next level start reads the file again: the old count is back.
  save->LoadHighscore();
  EXPECT_EQ(save->data.starsCount[1], 3);

  // Toggling the sound after such a win carries the lowered count to the file.
  save->SaveStar(1, 1);
  save->SaveSound(true);
  EXPECT_EQ(fileRecord().starsCount[1], 1);
  EXPECT_TRUE(fileRecord().isSoundOn);
}

TEST_F(SaveDataTest, EachSaveOperationWritesItsMember) {
  SaveData* save = createSaveManager();
  save->SaveHighScore(40);
  save->SaveTimeScore(12);
  save->SaveScene(6);
  save->SaveSound(false);
  PlayerData expected;
  expected.highScoreRat = 40;
  expected.TimeModeHighScores = 12;
  expected.sceneNumber = 6;
  expected.isSoundOn = false;
  EXPECT_EQ(fileRecord(), expected);
}

TEST_F(SaveDataTest, StarIndexesOutsideTheRecordAreIgnored) {
  SaveData* save = createSaveManager();
  testing::internal::CaptureStderr();
  save->SaveStar(-1, 3);
  save->SaveStar(PlayerData::kStarSlots, 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("70"), std::string::npos);
  EXPECT_EQ(save->data, PlayerData{});
  save->SaveStar(PlayerData::kStarSlots - 1, 2);
  EXPECT_EQ(save->data.starsCount.back(), 2);
}

TEST_F(SaveDataTest, TheFirstManagerStaysTheInstanceAndACopyOnlyRefreshesTheMirrors) {
  putFixture("gs_default.sav");
  SaveData* first = createSaveManager("first");
  EXPECT_EQ(SaveData::instance.get(), first);
  EXPECT_TRUE(first->gameObject().keptAcrossLoads());
  first->data.sceneNumber = 5;  // not saved yet

  // The main menu's copy: it reads the file once, refreshes the mirrors, and goes.
  putFixture("gs_progress.sav");
  Prefs::setInt(PrefKey::highScore, 0);
  SaveData* copy = createSaveManager("copy");
  tt::Ref<SaveData> copyRef(copy);
  EXPECT_EQ(SaveData::instance.get(), first);
  EXPECT_EQ(copy->data, progressRecord());
  EXPECT_EQ(Prefs::getInt(PrefKey::highScore), 1234);
  EXPECT_EQ(first->data.sceneNumber, 5);  // the instance's own record is not touched
  engine.endFrame();
  EXPECT_FALSE(copyRef);

  // Once the instance's object is gone, the next manager takes its place.
  engine.destroyImmediate(&first->gameObject());
  EXPECT_FALSE(SaveData::instance);
  SaveData* next = createSaveManager("next");
  EXPECT_EQ(SaveData::instance.get(), next);
}

TEST_F(SaveDataTest, AnUnreadableFileIsMovedAsideAndTheRecordInMemoryStays) {
  SaveData* save = createSaveManager();
  save->data = progressRecord();
  std::string damaged = readBytes(fixturePath("gs_default.sav"));
  damaged.resize(300);
  writeBytes(savePath(), damaged);
  Prefs::setInt(PrefKey::highScore, 77);

  testing::internal::CaptureStderr();
  save->LoadHighscore();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(savePath() + ": byte 216"), std::string::npos) << message;

  EXPECT_EQ(save->data, progressRecord());
  EXPECT_EQ(Prefs::getInt(PrefKey::highScore), 1234);  // the mirror step runs on the memory
  EXPECT_FALSE(tt::fileExists(savePath()));
  const auto names = folder.entries();
  const auto aside = std::find_if(names.begin(), names.end(), [](const std::string& n) {
    return n.rfind("data.sav.unreadable-", 0) == 0;
  });
  ASSERT_NE(aside, names.end());
  EXPECT_EQ(readBytes(folder / *aside), damaged);

  save->Save();  // the game goes on and the next save starts a fresh file
  EXPECT_EQ(fileRecord(), progressRecord());
}

// The four mirrors in the order Load writes them: highScore, soundOnOff, saveScene, highScore2.
std::array<int, 4> mirrors() {
  return {Prefs::getInt(PrefKey::highScore, -1), Prefs::getInt(PrefKey::soundOnOff, -1),
          Prefs::getInt(PrefKey::saveScene, -1), Prefs::getInt(PrefKey::highScore2, -1)};
}

// The screens read the mirrors, so after a damaged file they must show the record the game goes
// on with. Mirrors left from an older good file (progress 17) opened the level list with every
// level locked, the record's progress being 0, and no way back to the tutorial.
TEST_F(SaveDataTest, AfterAnUnreadableFileTheMirrorsFollowTheRecordTheGameGoesOnWith) {
  putFixture("gs_progress.sav");
  createSaveManager("earlier run");
  SaveData::instance.reset();
  ASSERT_EQ(mirrors(), (std::array{1234, 0, 17, 57}));
  std::string damaged = readBytes(fixturePath("gs_progress.sav"));
  damaged.resize(300);

  struct Case {
    const char* what;
    bool copy;  // the manager that meets the file is a later scene's copy
    std::array<int, 4> expected;
  };
  for (const Case& c : {Case{"at launch: the default record", false, {0, 1, 0, 0}},
                        Case{"in a copy: the instance's record", true, {1234, 0, 17, 57}}}) {
    SCOPED_TRACE(c.what);
    writeBytes(savePath(), damaged);
    testing::internal::CaptureStderr();
    if (c.copy) {
      Prefs::setInt(PrefKey::saveScene, 3);
      SaveData::instance->data = progressRecord();
      createSaveManager("copy");
    } else {
      createSaveManager("first");
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("byte 216"), std::string::npos);
    EXPECT_EQ(mirrors(), c.expected);
  }
}

// A disk that fills up in the middle of a save, made real with a file size limit, in a child
// process so the limit ends with it.
TEST_F(SaveDataTest, AFailedSaveKeepsTheOldFileAndTheRecordInMemory) {
  auto saveUnderALimit = [](SaveData* save) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{200, 200};  // bytes: less than a save file
    setrlimit(RLIMIT_FSIZE, &limit);
    save->SaveHighScore(5000);
    std::exit(save->data.highScoreRat == 5000 ? 0 : 1);
  };
  // The death test matches the child's stderr: the message names the file, and says what is kept.
  putFixture("gs_progress.sav");
  SaveData* save = createSaveManager();
  EXPECT_EXIT(saveUnderALimit(save), testing::ExitedWithCode(0), "data\\.sav: cannot write.*the old save file is kept");
  EXPECT_EQ(readBytes(savePath()), readBytes(fixturePath("gs_progress.sav")));
  for (const std::string& name : folder.entries())  // no temporary left behind
    EXPECT_TRUE(name == "data.sav" || name == "preferences.txt") << name;

  // A first save that fails has no old file to keep.
  std::filesystem::remove(savePath());
  EXPECT_EXIT(saveUnderALimit(save), testing::ExitedWithCode(0), "cannot write.*there is no save file yet");
  EXPECT_FALSE(std::filesystem::exists(savePath()));
}

// While a save has failed the file is older than the record in memory: a read brought it back
// over the record, so the progress and the bests of a run on a full disk or a read-only folder
// vanished at the next level start. Once a save gets through the file is read as before.
TEST_F(SaveDataTest, AReadAfterAFailedSaveKeepsTheNewerRecordInMemory) {
  putFixture("gs_progress.sav");
  SaveData* save = createSaveManager();
  auto fillTheDiskThenFreeIt = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit room{};
    getrlimit(RLIMIT_FSIZE, &room);
    rlimit full = room;
    full.rlim_cur = 200;  // bytes: less than a save file
    setrlimit(RLIMIT_FSIZE, &full);
    std::string wrong;
    save->data.sceneNumber = 18;  // a won level raises the progress...
    save->SaveTimeScore(60);      // ...and a timed best is saved: neither reaches the disk
    save->LoadHighscore();        // the next level start
    save->LoadScene();
    createSaveManager("copy");  // the main menu's copy
    if (save->data.sceneNumber != 18 || save->data.TimeModeHighScores != 60) wrong += " record";
    if (mirrors() != std::array{1234, 0, 18, 60}) wrong += " mirrors";

    setrlimit(RLIMIT_FSIZE, &room);
    save->SaveSound(true);  // room again: this save writes all that was kept
    if (fileRecord().sceneNumber != 18 || fileRecord().TimeModeHighScores != 60) wrong += " file";
    putFixture("gs_progress.sav");
    save->LoadScene();
    if (save->data != progressRecord()) wrong += " reading again";
    std::fprintf(stderr, "wrong:%s\n", wrong.c_str());
    std::exit(wrong.empty() ? 0 : 1);
  };
  EXPECT_EXIT(fillTheDiskThenFreeIt(), testing::ExitedWithCode(0), "wrong:\n");
}

// The record written in round i, so any file found can be checked to be one whole record.
PlayerData roundRecord(int i) {
  PlayerData d;
  d.highScoreRat = i;
  d.TimeModeHighScores = -i;
  d.sceneNumber = i % 61;
  d.isSoundOn = i % 2 == 0;
  for (size_t k = 0; k < d.starsCount.size(); ++k) d.starsCount[k] = (i + static_cast<int>(k)) % 4;
  return d;
}

TEST_F(SaveDataTest, AProcessKilledWhileSavingLeavesOneWholeRecord) {
  SaveData* save = createSaveManager();
  save->data = roundRecord(0);
  save->Save();
  std::mt19937 rng(20240611);
  for (int kill = 0; kill < 40; ++kill) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never outlive a test that stopped early.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      for (int i = 1;; ++i) {
        save->data = roundRecord(i);
        save->Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    DecodedSave got;
    std::string error;
    ASSERT_TRUE(readSaveFile(savePath(), got, error)) << "after kill " << kill << ": " << error;
    EXPECT_EQ(got.data, roundRecord(got.data.highScoreRat)) << "after kill " << kill;
  }
}

}  // namespace
