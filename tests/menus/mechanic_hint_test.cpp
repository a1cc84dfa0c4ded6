// The mechanic cards' order and pictures: which card a level shows for what it has and what
// the save has seen, and a picture the UI draws for every card.
#include "menus/mechanic_hint.h"
#include "platform/render/sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

constexpr unsigned bit(int k) { return 1u << k; }

struct HintCase {
  unsigned present, seen;
  int next;
};

class NextHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(NextHint, IsTheFirstMechanicOfTheLevelNotSeenYet) {
  EXPECT_EQ(MechanicHint::nextHint(GetParam().present, GetParam().seen), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextHint,
                         ::testing::Values(HintCase{0, 0, -1},                        // nothing to show
                                           HintCase{bit(1), 0, 1},                    // one new
                                           HintCase{bit(1), bit(1), -1},              // seen before
                                           HintCase{bit(4) | bit(2), 0, 2},           // two new: in order
                                           HintCase{bit(4) | bit(2), bit(2), 4},      // the second next
                                           HintCase{bit(6), ~bit(6), 6},              // the last one
                                           HintCase{bit(0), bit(1) | bit(30), 0}));   // stray bits seen

TEST(MechanicHint, EveryCardHasItsOwnMechanicAPictureTheUIDrawsAndAShortLine) {
  const auto& names = tt::spriteNames();
  std::set<std::string_view> components, pictures;
  for (const auto& m : MechanicHint::mechanics()) {
    EXPECT_NE(std::find(names.begin(), names.end(), std::string(m.sprite)), names.end()) << m.sprite;
    EXPECT_TRUE(components.insert(m.component).second) << m.component;
    EXPECT_TRUE(pictures.insert(m.sprite).second) << m.sprite;
    // Two lines at most, each short enough for the card on a phone page.
    const size_t cut = m.line.find('\n');
    EXPECT_EQ(m.line.find('\n', cut + 1), std::string_view::npos) << m.line;
    EXPECT_LE(std::max(cut, m.line.size() - cut - 1), 25u) << m.line;
  }
}

}  // namespace
