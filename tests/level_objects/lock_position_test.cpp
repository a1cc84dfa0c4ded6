// lockPosition: the first flag set, in the order x, y, z, is the one coordinate held.
#include "level_fixture.h"
#include "level_objects/lock_position.h"

namespace {

using level_test::LevelTest;
using tt::Vec3;

TEST_F(LevelTest, AnAxisLockHoldsOnlyTheFirstFlaggedCoordinate) {
  struct Case {
    bool x, y, z;
    Vec3 after;  // from (1, 2, 3) pushed by (10, 10, 10)
  };
  const Case cases[] = {
      {false, false, false, {11, 12, 13}}, {true, false, false, {1, 12, 13}},
      {false, true, false, {11, 2, 13}},   {false, false, true, {11, 12, 3}},
      {true, false, true, {1, 12, 13}},    {true, true, true, {1, 12, 13}},
      {false, true, true, {11, 2, 13}},
  };
  for (const Case& c : cases) {
    tt::GameObject* o = object("locked", {1, 2, 3});
    auto* l = o->addComponent<lockPosition>();
    l->lockX = c.x;
    l->lockY = c.y;
    l->lockZ = c.z;
    // This frame runs with the object still at (1, 2, 3), before the push, so the lock has its
    // starting place to hold.
    frames(1);
    o->transform().setPosition({11, 12, 13});
    frames(1);
    EXPECT_EQ(o->transform().position(), c.after) << c.x << c.y << c.z;
    engine.destroyImmediate(o);
  }
}

TEST_F(LevelTest, AnAxisLockedBodyFallsButKeepsItsX) {
  tt::Rigidbody* rb = ball("box", {2, 5, 0}, "");
  rb->gameObject().addComponent<lockPosition>()->lockX = true;
  // Without the lock x would reach 2 + 3 x 2 = 8 in the two seconds. The y and z checks show that
  // the other axes stay free: z gets to about 2.
  rb->setVelocity({3, 0, 1});
  frames(16);  // two seconds
  const Vec3 p = rb->transform().position();
  EXPECT_EQ(p.x, 2.0f);
  EXPECT_LT(p.y, 0.0f);
  EXPECT_GT(p.z, 1.0f);
}

}  // namespace
