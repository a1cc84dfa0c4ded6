// lift and cageScript: travel set from the frame's game time, landing exactly on a near
// destination, the 0.1-unit turn-back, the cage's switch-started travel and its chain sound.
#include "level_fixture.h"
#include "level_objects/cage_script.h"
#include "level_objects/lift.h"

namespace {

using level_test::LevelTest;
using tt::Vec3;

// Frames and fixed steps of 1/8 s: positions at speed 2 move by exactly 0.25 a frame.
class Travel : public LevelTest {
 protected:
  Travel() { engine.clock.fixedDeltaTime = 0.125; }
  template <class T>
  T* platform(Vec3 a, Vec3 b, float speed, bool flip) {
    tt::GameObject* shelf = object("shelf", a);
    tt::GameObject* marker = object("target", b);
    auto* p = object("mover", {0, 0, 0})->addComponent<T>();
    p->platFormTran = shelf;
    p->targetTran = marker;
    p->moveSpeed = speed;
    p->flipMove = flip;
    return p;
  }
  static Vec3 at(const PointToPoint& p) { return p.platFormTran->transform().position(); }
};

TEST_F(Travel, ALiftOfSpeedTwoCoversFourUnitsInTwoSecondsAndStaysAtB) {
  lift* l = platform<lift>({0, 1, 0}, {4, 1, 0}, 2, false);
  frames(15);
  EXPECT_EQ(at(*l), Vec3(3.75f, 1, 0)) << "still on its way after 15/8 s";
  frames(1);
  EXPECT_EQ(at(*l), Vec3(4, 1, 0)) << "at B after 2 s";
  for (int i = 0; i < 40; ++i) {
    frames(1);
    ASSERT_EQ(at(*l), Vec3(4, 1, 0)) << "frame " << i << " after arriving";
  }
  // Pushed off B, it is brought back: it keeps travelling toward B.
  l->platFormTran->transform().setPosition({4, 1, 0.1f});
  frames(1);
  EXPECT_EQ(at(*l), Vec3(4, 1, 0));
}

TEST_F(Travel, TheEndPointsAreFixedOnTheFirstFrame) {
  lift* l = platform<lift>({0, 0, 0}, {4, 0, 0}, 2, false);
  frames(1);
  l->targetTran->transform().setPosition({-4, 0, 0});
  frames(20);
  EXPECT_EQ(at(*l), Vec3(4, 0, 0));
  EXPECT_EQ(l->posB, Vec3(4, 0, 0));
}

TEST_F(Travel, AFlippingLiftTurnsBackOnTheFirstFrameWithinATenthOfAnEnd) {
  // 0.125 a frame toward 0.95: at 0.875 it is 0.075 short and heads back to A from there.
  lift* l = platform<lift>({0, 0, 0}, {0.95f, 0, 0}, 1, true);
  frames(7);
  EXPECT_EQ(at(*l), Vec3(0.875f, 0, 0));
  EXPECT_EQ(l->nextPos, l->posA);
  frames(1);
  EXPECT_EQ(at(*l), Vec3(0.75f, 0, 0));
  frames(6);
  EXPECT_EQ(at(*l), Vec3(0, 0, 0)) << "lands on A exactly, then heads for B again";
  EXPECT_EQ(l->nextPos, l->posB);
}

TEST_F(Travel, TheTurnBackDistanceIsComparedInDoublePrecision) {
  // Standing still (speed 0) a tenth from B: 0.1f lies just beyond 0.1, 0.0999f within it.
  struct Case {
    float gap;
    bool turns;
  };
  for (const Case c : {Case{0.1f, false}, Case{0.0999f, true}}) {
    lift* l = platform<lift>({c.gap, 0, 0}, {0, 0, 0}, 0, true);
    frames(1);
    EXPECT_EQ(l->nextPos == l->posA, c.turns) << "gap " << c.gap;
  }
}

TEST_F(Travel, EndsWithinATenthOfEachOtherSwitchTheDestinationEveryFrame) {
  lift* l = platform<lift>({0, 0, 0}, {0.05f, 0, 0}, 1, true);
  for (int i = 0; i < 10; ++i) {
    frames(1);
    const bool headingForA = i % 2 == 0;
    ASSERT_EQ(l->nextPos, headingForA ? l->posA : l->posB) << "frame " << i;
    ASSERT_EQ(at(*l), headingForA ? l->posB : l->posA) << "frame " << i;
  }
}

TEST_F(Travel, APlatformWhoseMarkerStandsOnItNeverMoves) {
  for (bool flip : {false, true}) {
    lift* l = platform<lift>({1, 2, 3}, {1, 2, 3}, 5, flip);
    frames(30);
    EXPECT_EQ(at(*l), Vec3(1, 2, 3)) << "flipMove " << flip;
  }
}

TEST_F(Travel, ACageWaitsForItsSwitchSilently) {
  cageScript* c = platform<cageScript>({0, 0, 0}, {0, 4, 0}, 2, false);
  frames(10);
  EXPECT_EQ(at(*c), Vec3(0, 0, 0));
  EXPECT_TRUE(chainStarts.empty());
  c->moveIs = true;  // what a switch does
  frames(1);
  EXPECT_EQ(at(*c), Vec3(0, 0.25f, 0));
}

TEST_F(Travel, AStartedCageOfSpeedZeroRattlesEndToEndWithoutLayering) {
  cageScript* c = platform<cageScript>({0, 0, 0}, {0, 4, 0}, 0, false);
  c->moveIs = true;
  frames(24);  // three seconds
  EXPECT_EQ(at(*c), Vec3(0, 0, 0));
  // Asked for every frame: each copy starts on the first frame after the last one ends.
  EXPECT_EQ(chainStarts, (std::vector<double>{0.125, 0.75, 1.375, 2.0, 2.625}));
  const auto& out = audio.captured();
  EXPECT_NEAR(out[out.size() - 100], level_test::kChain, 1e-4) << "one copy at a time";
}

TEST_F(Travel, ACageRestingAtBFallsSilent) {
  // Two frames of travel; the second lands on B.
  cageScript* c = platform<cageScript>({0, 0, 0}, {0, 1, 0}, 4, false);
  c->moveIs = true;
  frames(30);
  EXPECT_EQ(at(*c), Vec3(0, 1, 0));
  EXPECT_EQ(chainStarts, (std::vector<double>{0.125}));
  EXPECT_NEAR(heard(), 0.0f, 1e-6);
}

}  // namespace
