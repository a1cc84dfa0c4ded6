// The star totals the level list and the ending show, added up from the save record: per
// chapter (the four rooms) and in all, from the .NET-written progress file and from records
// with the values a damaged or foreign file may hold.
#include "fixtures.h"
#include "persistence/progress.h"
#include "persistence/save_codec.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Progress, TheChaptersAreTheFourQuartersOfTheLevelsInOrder) {
  int next = 1;
  for (const progress::Chapter& c : progress::kChapters) {
    EXPECT_EQ(c.first, next) << c.name;
    EXPECT_EQ(c.last - c.first + 1, PlayerData::kLastLevel / 4) << c.name;
    EXPECT_EQ(progress::chapterMaxStars(static_cast<int>(&c - progress::kChapters.data())), 45) << c.name;
    next = c.last + 1;
  }
  EXPECT_EQ(next, PlayerData::kLastLevel + 1);
  EXPECT_EQ(progress::kMaxStars, 180);
  // Each level's chapter is the one whose range holds it, the edges included.
  const std::array<std::pair<int, int>, 8> levels{{{1, 0}, {15, 0}, {16, 1}, {30, 1}, {31, 2}, {45, 2}, {46, 3}, {60, 3}}};
  for (auto [level, chapter] : levels) EXPECT_EQ(progress::chapterOf(level), chapter) << "level " << level;
}

TEST(Progress, TheStoredFileOfTheFirstVersionAddsUpByChapter) {
  DecodedSave save;
  SaveFormatError error;
  ASSERT_TRUE(decodeSave(readBytes(fixturePath("gs_progress.sav")), save, error)) << error.message;
  // Levels 1, 2, 3 hold 3 + 2 + 1; level 16, the first of the second chapter, 3.
  EXPECT_EQ(progress::chapterStars(save.data, 0), 6);
  EXPECT_EQ(progress::chapterStars(save.data, 1), 3);
  EXPECT_EQ(progress::chapterStars(save.data, 2), 0);
  EXPECT_EQ(progress::chapterStars(save.data, 3), 0);
  EXPECT_EQ(progress::totalStars(save.data), 9);
  EXPECT_EQ(progress::levelsWon(save.data), 4);
}

struct StarCase {
  const char* what;
  std::array<int, PlayerData::kStarSlots> stars;
  std::array<int, 4> chapters;
  int won;
};

std::array<int, PlayerData::kStarSlots> starsOf(std::initializer_list<std::pair<int, int>> entries, int all = 0) {
  std::array<int, PlayerData::kStarSlots> s{};
  s.fill(all);
  for (auto [i, v] : entries) s[static_cast<size_t>(i)] = v;
  return s;
}

class ProgressStars : public ::testing::TestWithParam<StarCase> {};

TEST_P(ProgressStars, CountOneToThreeAStoredLevelOnlyLevelsOneToSixty) {
  PlayerData d;
  d.starsCount = GetParam().stars;
  int total = 0;
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(progress::chapterStars(d, c), GetParam().chapters[static_cast<size_t>(c)]) << "chapter " << c;
    total += GetParam().chapters[static_cast<size_t>(c)];
  }
  EXPECT_EQ(progress::totalStars(d), total);
  EXPECT_EQ(progress::levelsWon(d), GetParam().won);
  EXPECT_EQ(progress::chapterStars(d, -1), 0);
  EXPECT_EQ(progress::chapterStars(d, 4), 0);
  for (int c = 0; c < 4; ++c) EXPECT_GE(progress::chapterMaxStars(c), progress::chapterStars(d, c));
}

INSTANTIATE_TEST_SUITE_P(
    Records, ProgressStars,
    ::testing::Values(
        StarCase{"a new game", starsOf({}), {0, 0, 0, 0}, 0},
        // Every slot full: entry 0, the tutorial's 61 and the bonus stages' 62 to 64 are not levels.
        StarCase{"all three everywhere", starsOf({}, 3), {45, 45, 45, 45}, 60},
        StarCase{"chapter edges", starsOf({{15, 2}, {16, 1}, {30, 3}, {31, 1}, {45, 2}, {46, 3}, {60, 1}}), {2, 4, 3, 4}, 7},
        // A damaged or foreign file: a negative count or one over three counts as none.
        StarCase{"out of range", starsOf({{1, -2}, {2, 4}, {3, 99}, {17, 3}, {0, 3}, {61, 3}}), {0, 3, 0, 0}, 1}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
