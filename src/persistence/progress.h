#pragma once
// What the level list and the ending screen add up from the save record: the stars won, in all
// and per chapter. A chapter is a quarter of the levels, the ones that stand in one room
// (tools/scenes/rooms.py draws the rooms, in the same order and with the same names).
#include "persistence/player_data.h"

#include <array>
#include <string_view>

namespace progress {

inline constexpr int kStarsPerLevel = 3;
inline constexpr int kMaxStars = PlayerData::kLastLevel * kStarsPerLevel;  // 180

struct Chapter {
  std::string_view name;
  int first, last;  // levels, both included
};
inline constexpr std::array<Chapter, 4> kChapters{{
    {"Backyard", 1, 15}, {"Fairground", 16, 30}, {"Kitchen", 31, 45}, {"Warehouse", 46, 60}}};

// The chapter (0 to 3) of level 1 to 60.
int chapterOf(int level);
// Stars won in levels first to last; an entry outside 0 to 3 (a damaged or foreign file)
// counts as none, never more than three.
int starsIn(const PlayerData& data, int first, int last);
int chapterStars(const PlayerData& data, int chapter);
// The stars a chapter holds in all (three a level).
int chapterMaxStars(int chapter);
int totalStars(const PlayerData& data);
// Levels with at least one star.
int levelsWon(const PlayerData& data);

}  // namespace progress
