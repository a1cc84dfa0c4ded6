// The browser's render scale: capped at 2 pixels per CSS pixel, down a step after frames run
// long for a while, up a step after they have been fast for longer, and slower to go up again
// each time a step up had to be taken back.
#include "platform/app/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tt {
namespace {

constexpr double kFast = 1.0 / 60, kSlow = 1.0 / 25, kBetween = 1.0 / 50;

// Feeds `seconds` worth of frames of `frame` seconds each; the scale after each change.
std::vector<double> run(RenderScale& r, double frame, double seconds) {
  std::vector<double> changes;
  for (double t = 0; t < seconds; t += frame)
    if (r.frame(frame)) changes.push_back(r.scale());
  return changes;
}

// Seconds of frames of `frame` seconds each until the scale changes (at most a minute).
double untilChanged(RenderScale& r, double frame) {
  double waited = 0;
  while (!r.frame(frame) && waited < 60) waited += frame;
  return waited;
}

TEST(RenderScale, StartsAtTheDensityCappedAtTwo) {
  const struct {
    double density, start, lowest;
  } cases[] = {{1, 1, 0.75}, {2, 2, 0.75}, {3, 2, 0.75}, {2.75, 2, 0.75}, {0.5, 0.5, 0.5},
               {0, 1, 0.75}, {-2, 1, 0.75}, {NAN, 1, 0.75}, {INFINITY, 1, 0.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.density);
    RenderScale r;
    r.setDensity(c.density);
    EXPECT_EQ(r.scale(), c.start);
    EXPECT_EQ(r.highest(), c.start);
    EXPECT_EQ(r.lowest(), c.lowest);
    // Fast frames never take it past its start.
    EXPECT_TRUE(run(r, kFast, 60).empty());
  }
}

TEST(RenderScale, LongFramesLowerItStepByStepToTheFloorAndFastOnesRaiseItBack) {
  RenderScale r;
  r.setDensity(3);
  EXPECT_EQ(run(r, kSlow, 1.0), std::vector<double>{});  // the page starting: not counted
  EXPECT_EQ(run(r, kFast, 1.0), std::vector<double>{});
  EXPECT_EQ(run(r, kSlow, 0.3), std::vector<double>{});  // a moment of long frames: no change
  EXPECT_EQ(run(r, kSlow, 10), (std::vector<double>{1.75, 1.5, 1.25, 1.0, 0.75}));
  EXPECT_EQ(r.scale(), 0.75);
  // Frames between long and fast: it stays where it is.
  EXPECT_TRUE(run(r, kBetween, 30).empty());
  // Fast for long enough: a step up each time.
  const std::vector<double> up = run(r, kFast, 20);
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up.front(), 1.0);
  EXPECT_EQ(r.scale(), 2.0);
}

TEST(RenderScale, AStepUpTakenBackWaitsLongerEachTime) {
  RenderScale r;
  r.setDensity(2);
  ASSERT_LT(untilChanged(r, kSlow), 1.6);  // the start's second, and half a second of long frames
  ASSERT_EQ(r.scale(), 1.75);
  // Fast at 1.75, long at 2: each step up is taken back, and the fast time it waits for
  // doubles (3, 6, 12 s...) instead of going up and down every few seconds.
  std::vector<double> waits;
  for (int round = 0; round < 4; ++round) {
    waits.push_back(untilChanged(r, kFast));
    ASSERT_EQ(r.scale(), 2.0);
    ASSERT_LT(untilChanged(r, kSlow), 1.0);
    ASSERT_EQ(r.scale(), 1.75);
  }
  EXPECT_NEAR(waits[0], 3.25, 0.2);  // after the quarter second that settles a change
  for (size_t i = 1; i < waits.size(); ++i) EXPECT_NEAR(waits[i] - 0.25, 2 * (waits[i - 1] - 0.25), 0.2) << i;
  // A step up that holds for a while is not taken back by a later slow spell: the wait stays.
  EXPECT_GT(untilChanged(r, kFast), 40.0);
  ASSERT_EQ(r.scale(), 2.0);
  run(r, kBetween, 10);
  ASSERT_LT(untilChanged(r, kSlow), 1.0);
  const double wait = untilChanged(r, kFast);
  EXPECT_GT(wait, 40.0);
  EXPECT_LT(wait, 49.0);
  // A new density starts over at the short wait.
  r.setDensity(2);
  ASSERT_LT(untilChanged(r, kSlow), 1.6);
  EXPECT_NEAR(untilChanged(r, kFast), waits[0], 0.2);
}

TEST(RenderScale, FramesThatSayNothingOfTheDrawingAreNotCounted) {
  RenderScale r;
  r.setDensity(2);
  // A hidden page's gaps, a stalled tab, a zero or broken clock reading.
  for (double gap : {0.5, 3.0, 0.0, -1.0, double(NAN), double(INFINITY)})
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(r.frame(gap)) << gap;
  EXPECT_EQ(r.scale(), 2.0);
}

}  // namespace
}  // namespace tt
