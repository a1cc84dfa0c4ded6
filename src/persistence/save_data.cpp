#include "persistence/save_data.h"

#include "build_config.h"
#include "persistence/pref_keys.h"
#include "persistence/save_file.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

#include <cstdio>

using tt::Prefs;

tt::Ref<SaveData> SaveData::instance;

SaveData::SaveData() : libraryName(TINTOSS_SAVE_LIBRARY_NAME) {}

void SaveData::Awake() {
  // A Ref reads empty once its object is gone, so a destroyed instance counts as none.
  if (!instance) {
    instance = this;
    gameObject().dontDestroyOnLoad();
  } else if (instance.get() != this) {
    gameObject().engine().destroy(&gameObject());
  }
  // The copy that is about to go reads too: the main menu's copy refreshes the mirrors this way.
  Load();
}

namespace {

void mirror(const PlayerData& d) {
  Prefs::setInt(PrefKey::highScore, d.highScoreRat);
  Prefs::setInt(PrefKey::soundOnOff, d.isSoundOn ? 1 : 0);
  Prefs::setInt(PrefKey::saveScene, d.sceneNumber);
  Prefs::setInt(PrefKey::highScore2, d.TimeModeHighScores);
}

}  // namespace

void SaveData::Load() {
  // When the file is not read the game goes on with the run's record: the instance's (a copy's
  // own is a fresh one about to go). The mirrors then follow that record, since the screens read
  // them and must agree with it.
  const SaveData& kept = instance ? *instance : *this;
  if (kept.fileBehind_) {
    mirror(kept.data);
    return;
  }
  const std::string path = saveFilePath();
  if (!tt::fileExists(path)) return;
  DecodedSave read;
  std::string error;
  if (!readSaveFile(path, read, error)) {
    std::string moveError;
    if (auto aside = tt::moveAside(path, &moveError))
      tt::log::warn(
                   "tintoss: %s; moved aside to %s, the game goes on with the record in memory\n",
                   error.c_str(), aside->c_str());
    else
      tt::log::warn("tintoss: %s; %s; the game goes on with the record in memory\n",
                   error.c_str(), moveError.c_str());
    mirror(kept.data);
    return;
  }
  data = read.data;
  libraryName = std::move(read.libraryName);
  mirror(data);
}

void SaveData::Save() {
  const std::string path = saveFilePath();
  std::string error;
  const bool hadFile = tt::fileExists(path);
  fileBehind_ = !writeSaveFile(path, data, libraryName, error);
  if (fileBehind_)
    tt::log::warn("tintoss: %s; %s and the game goes on with the record in memory\n", error.c_str(),
                 hadFile ? "the old save file is kept" : "there is no save file yet");
}

void SaveData::SaveStar(int index, int value) {
  // The index is a build index from the scene list, so a bonus stage past the last entry is a
  // data problem to report, not a reason to write outside the array.
  if (index < 0 || index >= PlayerData::kStarSlots) {
    tt::log::warn("tintoss: no star entry for scene %d (the save record has %d); ignored\n",
                 index, PlayerData::kStarSlots);
    return;
  }
  data.starsCount[static_cast<size_t>(index)] = value;
}

void SaveData::SaveHighScore(int highScore) {
  data.highScoreRat = highScore;
  Save();
}

void SaveData::SaveTimeScore(int highScore) {
  data.TimeModeHighScores = highScore;
  Save();
}

void SaveData::SaveScene(int scene) {
  data.sceneNumber = scene;
  Save();
}

void SaveData::SaveSound(bool sound) {
  data.isSoundOn = sound;
  Save();
}

void SaveData::LoadHighscore() {
  Load();
  Prefs::setInt(PrefKey::highScore, data.highScoreRat);
}

void SaveData::LoadTimeScore() {
  Load();
  Prefs::setInt(PrefKey::highScore2, data.TimeModeHighScores);
}

void SaveData::LoadScene() {
  Load();
  Prefs::setInt(PrefKey::saveScene, data.sceneNumber);
}

void SaveData::LoadSound() {
  Load();
  Prefs::setInt(PrefKey::soundOnOff, data.isSoundOn ? 1 : 0);
}

void SaveData::reflect(tt::TypeBuilder<SaveData>& b) {
  b.field("data.highScoreRat", &SaveData::data, &PlayerData::highScoreRat)
      .field("data.TimeModeHighScores", &SaveData::data, &PlayerData::TimeModeHighScores)
      .field("data.sceneNumber", &SaveData::data, &PlayerData::sceneNumber)
      .field("data.isSoundOn", &SaveData::data, &PlayerData::isSoundOn);
}
