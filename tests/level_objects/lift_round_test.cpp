// liftRound: 10 degrees per second of game time about the world's vertical, +z toward +x,
// and held where it stood on its first frame.
#include "level_fixture.h"
#include "level_objects/lift_round.h"
#include "platform/time/time.h"

namespace {

using level_test::LevelTest;
using tt::Vec3;

TEST_F(LevelTest, ATurntableTurnsTenDegreesASecondClockwiseSeenFromAboveAndStaysPut) {
  tt::GameObject* o = object("table", {1, 2, 3});
  o->transform().setEulerAngles({20, 0, 0});  // tilted: the turn is about the world's y all the same
  const tt::Quat start = o->transform().rotation();
  o->addComponent<liftRound>();
  frames(8);  // one second
  o->transform().setPosition({5, 5, 5});  // knocked aside by something
  frames(8);
  const tt::Quat turned = glm::angleAxis(glm::radians(20.0f), Vec3(0, 1, 0)) * start;
  const Vec3 f = o->transform().rotation() * Vec3(0, 0, 1), want = turned * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, want.x, 1e-4);
  EXPECT_NEAR(f.y, want.y, 1e-4);
  EXPECT_NEAR(f.z, want.z, 1e-4);
  EXPECT_GT(want.x, 0.0f) << "+z turns toward +x";
  EXPECT_EQ(o->transform().position(), Vec3(1, 2, 3));
}

TEST_F(LevelTest, ATurntableStandsStillWhileGameTimeDoes) {
  tt::GameObject* o = object("table", {0, 0, 0});
  o->addComponent<liftRound>();
  frames(1);
  const tt::Quat before = o->transform().rotation();
  tt::Time::setTimeScale(0);
  frames(8);
  tt::Time::setTimeScale(1);
  EXPECT_EQ(o->transform().rotation(), before);
}

}  // namespace
