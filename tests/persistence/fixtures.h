#pragma once
// The two save files written by the .NET binary serializer, the program that first wrote this
// format, with the library name below.
#include "persistence/player_data.h"

#include <fstream>
#include <sstream>
#include <string>

inline constexpr const char* kGameScriptsLibrary =
    "GameScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline std::string fixturePath(const std::string& name) {
  return std::string(TINTOSS_SAVE_FIXTURES) + "/" + name;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// gs_default.sav holds the default record.
// gs_progress.sav: highScoreRat 1234, TimeModeHighScores 57, sceneNumber 17, sound off, stars
// 1->3, 2->2, 3->1, 16->3.
inline PlayerData progressRecord() {
  PlayerData d;
  d.highScoreRat = 1234;
  d.TimeModeHighScores = 57;
  d.sceneNumber = 17;
  d.isSoundOn = false;
  d.starsCount[1] = 3;
  d.starsCount[2] = 2;
  d.starsCount[3] = 1;
  d.starsCount[16] = 3;
  return d;
}
