/*
 * Adds up stars and won levels from the record's per-level entries, taking chapter bounds from
 * kChapters. The star sums all go through starsIn; levelsWon repeats its entry test, so a damaged
 * entry counts in neither.
 */
#include "persistence/progress.h"

#include <algorithm>

namespace progress {

int chapterOf(int level) {
  // Level 16 is past 15 but not past 30, so it gives 1. Levels above 60 fall through to the last
  // chapter.
  for (size_t c = 0; c < kChapters.size(); ++c)
    if (level <= kChapters[c].last) return static_cast<int>(c);
  return static_cast<int>(kChapters.size()) - 1;
}

int starsIn(const PlayerData& data, int first, int last) {
  int sum = 0;
  // The clamp keeps the index inside the array for any range asked for.
  for (int n = std::max(first, 1); n <= std::min(last, PlayerData::kLastLevel); ++n) {
    const int s = data.starsCount[static_cast<size_t>(n)];
    if (s >= 1 && s <= kStarsPerLevel) sum += s;
  }
  return sum;
}

int chapterStars(const PlayerData& data, int chapter) {
  if (chapter < 0 || chapter >= static_cast<int>(kChapters.size())) return 0;
  const Chapter& c = kChapters[static_cast<size_t>(chapter)];
  return starsIn(data, c.first, c.last);
}

int chapterMaxStars(int chapter) {
  if (chapter < 0 || chapter >= static_cast<int>(kChapters.size())) return 0;
  const Chapter& c = kChapters[static_cast<size_t>(chapter)];
  // Both ends count: levels 16 to 30 are 15 levels, so 45 stars.
  return (c.last - c.first + 1) * kStarsPerLevel;
}

int totalStars(const PlayerData& data) { return starsIn(data, 1, PlayerData::kLastLevel); }

int levelsWon(const PlayerData& data) {
  int n = 0;
  for (int l = 1; l <= PlayerData::kLastLevel; ++l) {
    const int s = data.starsCount[static_cast<size_t>(l)];
    if (s >= 1 && s <= kStarsPerLevel) ++n;
  }
  return n;
}

}  // namespace progress
