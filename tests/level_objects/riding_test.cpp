// Cans on moving shelves: a can standing on a lift that travels and turns back, or on a
// turntable, keeps standing and rides along; one pushed off falls from where it was. At the
// speeds the levels use, with the game's own frame step.
#include "level_fixture.h"
#include "level_objects/can.h"
#include "level_objects/lift.h"
#include "level_objects/lift_round.h"

namespace {

using level_test::LevelTest;
using tt::Vec3;

class Riding : public LevelTest {
 protected:
  Riding() : LevelTest(1.0 / 60) {}

  // The moving shelf of the lift levels: 1.6 x 0.12 x 0.7, tagged "lift".
  tt::GameObject* shelf(Vec3 at) { return box("shelf", at, {1.6f, 0.12f, 0.7f}, "lift"); }
  lift* liftOf(tt::GameObject* s, Vec3 b, float speed) {
    auto* l = s->addComponent<lift>();
    l->platFormTran = s;
    l->targetTran = object("end", b);
    l->moveSpeed = speed;
    l->flipMove = true;
    return l;
  }
  // A level's can: 0.3 across, 0.4 tall, standing with its base on `top`.
  tt::Rigidbody* canAt(Vec3 base) {
    tt::GameObject* o = object("can", base + Vec3(0, 0.2f, 0));
    o->tag = "cane";
    o->transform().setLocalScale({0.3f, 0.2f, 0.3f});
    auto* c = o->addComponent<tt::CylinderCollider>();
    c->setRadius(0.5f);
    c->setHeight(2);
    auto* rb = o->addComponent<tt::Rigidbody>();
    rb->setMass(0.3f);
    o->addComponent<can>();
    return rb;
  }
  static float uprightness(const tt::Rigidbody* rb) { return rb->transform().up().y; }
};

TEST_F(Riding, ACanOnATravellingLiftKeepsStandingThroughItsTurns) {
  for (float speed : {0.8f, 1.5f}) {
    tt::GameObject* s = shelf({-1, 1, 0});
    liftOf(s, {1, 1, 0}, speed);
    tt::Rigidbody* c = canAt({-1, 1.06f, 0});
    float lowest = 1;
    Vec3 offset(0);
    bool riding = false;
    for (int f = 0; f < int(3 * 2 * 2 / speed * 60); ++f) {  // three times there and back
      frames(1);
      lowest = std::min(lowest, uprightness(c));
      if (f == 60) {
        riding = c->transform().parent() == &s->transform();
        offset = c->transform().position() - s->transform().position();
      }
    }
    EXPECT_TRUE(riding) << "speed " << speed << ": the can became the shelf's child";
    EXPECT_GT(lowest, 0.98f) << "speed " << speed << ": it never tipped";
    const Vec3 now = c->transform().position() - s->transform().position();
    EXPECT_LT(glm::length(now - offset), 0.03f) << "speed " << speed << ": it stayed where it stood";
    engine.destroyImmediate(&c->gameObject());
    engine.destroyImmediate(s);
  }
}

TEST_F(Riding, ACanPushedOffATravellingLiftFallsFromWhereItWas) {
  box("floor", {0, -0.5f, 0}, {20, 1, 20});
  tt::GameObject* s = shelf({-1, 1, 0});
  liftOf(s, {1, 1, 0}, 0.8f);
  tt::Rigidbody* c = canAt({-1, 1.06f, 0});
  frames(90);
  ASSERT_EQ(c->transform().parent(), &s->transform());
  c->setVelocity({0, 0, 2.5f});  // knocked backwards, across the shelf's depth
  Vec3 last = c->transform().position();
  float biggestJump = 0, leftAtX = 0, landedAtX = 0;
  bool left = false, landed = false;
  for (int f = 0; f < 120; ++f) {
    frames(1);
    const Vec3 p = c->transform().position();
    biggestJump = std::max(biggestJump, glm::length(Vec3(p.x - last.x, 0, p.z - last.z)));
    if (!left && !c->transform().parent()) {
      left = true;
      leftAtX = p.x;
    }
    if (!landed && p.y < 0.3f) {
      landed = true;
      landedAtX = p.x;
    }
    last = p;
  }
  ASSERT_TRUE(left) << "detached when it came off";
  EXPECT_LT(biggestJump, 2.5f / 60 * 2) << "no jump back onto the shelf or anywhere else";
  ASSERT_TRUE(landed) << "it fell to the floor";
  // Where it lands, not where it has rolled to by the end.
  EXPECT_NEAR(landedAtX, leftAtX, 0.2f) << "down from where it left, not carried on with the shelf";
}

TEST_F(Riding, ACanOnATurntableTurnsWithItAndKeepsStanding) {
  tt::GameObject* table = object("table", {0, 1, 0});
  table->tag = "lift";
  auto* disc = table->addComponent<tt::CylinderCollider>();
  disc->setRadius(0.8f);
  disc->setHeight(0.08f);
  table->addComponent<liftRound>();
  tt::Rigidbody* c = canAt({0.5f, 1.04f, 0});
  frames(60 * 9);  // 90 degrees
  EXPECT_GT(uprightness(c), 0.98f);
  const Vec3 p = c->transform().position();
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_NEAR(p.z, -0.5f, 0.05f) << "+x turned a quarter, toward -z";
}

}  // namespace
