#pragma once
// The save manager: holds the save record for the whole run, reads it from data.sav and writes
// it back, and mirrors four of its values into the preference store, which most screens read.
//
// Put one on an object of the first scene; it keeps itself across scene loads. A save manager in
// a later scene (the main menu has one) reads the file once, refreshing the mirrors, and then
// removes its own object, leaving the first one as the instance.
//
// Where the file misbehaves the game goes on with the record in memory, which is always there:
// - a missing file is normal (a first run): nothing is read and no mirror is touched;
// - a file that cannot be read or decoded is renamed to data.sav.unreadable-<UTC time> with a
//   message on stderr, so the next save starts a fresh one and the player's old file is kept;
//   the mirrors are set from the record in memory;
// - each save replaces the file atomically, so a crash or a full disk never leaves a half-written
//   or empty file; a failed save keeps the old file and reports on stderr. The file is then
//   older than the record in memory, so until a save gets through (each one writes the whole
//   record) reads leave the record alone and set the mirrors from it.
#include "persistence/player_data.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

class SaveData : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<SaveData>& b);  // its fields for scene files and scripts
  // The one save manager of the run. Empty until the first is created, and again once its
  // object has been destroyed. Other code reads and changes SaveData::instance->data directly
  // (the audio side reads SaveData::instance->data.isSoundOn).
  static tt::Ref<SaveData> instance;

  // The record in memory: the default record when the manager is created, replaced whole by
  // every successful read of the file.
  PlayerData data;
  // Written as the file's library name. A file that was read keeps its own, so a file from the
  // first version of the game is saved again byte for byte; otherwise the build setting.
  std::string libraryName;

  SaveData();

  void Awake() override;

  // Reads the file into data and refreshes the four mirrors ("highScore", "soundOnOff",
  // "saveScene", "highScore2", in that order). Without a file nothing changes; a file that
  // cannot be read, or one a failed save left behind, leaves data alone and the mirrors take it.
  void Load();
  // Writes data to the file.
  void Save();

  // data.starsCount[index] becomes value; the file is written only by the next Save of any kind.
  // index is a scene's build index; one outside the 70 entries is reported and ignored.
  void SaveStar(int index, int value);
  void SaveHighScore(int highScore);
  void SaveTimeScore(int highScore);
  void SaveScene(int scene);
  void SaveSound(bool sound);

  // Load(), then the one mirror named. The mirror is written even when there is no file, so it
  // then holds the value of the record in memory.
  void LoadHighscore();
  void LoadTimeScore();
  void LoadScene();
  void LoadSound();

 private:
  bool fileBehind_ = false;  // the last save failed: the file lacks changes of data
};
