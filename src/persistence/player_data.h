#pragma once
// The save record: everything the game keeps between runs besides the preference store. It is
// written whole to data.sav (save_codec.h) by the save manager (SaveData).
#include <array>

struct PlayerData {
  // Entries of starsCount: indexed by a level's scene build index (1 to 60 are the levels; the
  // level select reads those), so the other entries are spare room for later scenes.
  static constexpr int kStarSlots = 70;
  // The build index of the last level. The index after it is the tutorial, which the main menu
  // opens for a stored progress of that value, so winning this level stores it, not the next.
  static constexpr int kLastLevel = 60;

  int highScoreRat = 0;         // best score of the level mode
  int TimeModeHighScores = 0;   // best can count of the timed mode
  int sceneNumber = 0;          // progress: level n is open when sceneNumber >= n
  bool isSoundOn = true;        // the sound switch
  std::array<int, kStarSlots> starsCount{};  // stars won per level, 0 to 3

  bool operator==(const PlayerData&) const = default;
};

static_assert(sizeof(int) == 4, "the save file stores these members as 32-bit integers");
