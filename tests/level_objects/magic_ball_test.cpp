// magicBall and magicBallPart: one split, strictly after the delay from the last release, the
// parts made at their markers from rest, one plain-force push and one small turn, and the
// parts' contact sounds.
#include "level_fixture.h"
#include "level_objects/magic_ball.h"
#include "level_objects/magic_ball_part.h"
#include "level_objects/can_bomb.h"
#include "level_objects/switch_script.h"
#include "platform/render/render_components.h"
#include "platform/time/time.h"

namespace {

using level_test::kBallHit;
using level_test::kCanHit;
using level_test::LevelTest;
using tt::Vec3;

class Split : public LevelTest {
 protected:
  // Fifty frames a second, so frame counts in these tests are times in units of 0.02 s.
  Split() : LevelTest(0.02) {}

  // A part template: a small ball without gravity, so its velocity shows the push alone.
  tt::GameObject* partTemplate(const std::string& name, Vec3 push) {
    // Made as a template: it carries the subPlayer tag, yet parts() stays empty until a split
    // because the tag search passes over it.
    tt::GameObject* t = engine.createDormant(name, nullptr, true);
    t->tag = "subPlayer";
    t->addComponent<tt::SphereCollider>()->setRadius(0.1f);
    auto* rb = t->addComponent<tt::Rigidbody>();
    rb->setMass(0.5f);
    rb->setUseGravity(false);
    auto* p = t->addComponent<magicBallPart>();
    p->xVelocity = push.x;
    p->yVelocity = push.y;
    p->zVelocity = push.z;
    return t;
  }

  magicBall* splitBall(float delay) {
    tt::Rigidbody* rb = ball("ball", {0, 10, 0});
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 4});
    tt::GameObject* o = &rb->gameObject();
    auto* m = o->addComponent<magicBall>();
    m->releasTimeRat = delay;
    m->magicBallLeft = tt::Prefab(partTemplate("left", {-30, 0, 0}));
    m->magicBallRight = tt::Prefab(partTemplate("right", {30, 0, 0}));
    // The markers are children of the ball and travel with it, so the parts appear beside the ball
    // as it is at the split, not where it was released.
    m->leftPos = object("leftMarker", {-0.5f, 10, 0}, o);
    m->rightPos = object("rightMarker", {0.5f, 10, 0}, o);
    return m;
  }
  std::vector<tt::GameObject*> parts() const {
    std::vector<tt::GameObject*> out;
    for (tt::GameObject* g : engine.findAllWithTag("subPlayer")) out.push_back(g);
    return out;
  }
};

// Frames of one step each: a release between two frames pushes in the next step, and the split
// comes in the step after that one.
TEST_F(Split, WithNoDelayTheBallSplitsOnTheStepAfterTheReleasesPush) {
  magicBall* m = splitBall(0);
  frames(3);
  m->OnMouseUp();
  frames(1);
  EXPECT_TRUE(parts().empty()) << "not in the step of the release's push";
  frames(1);
  const auto made = parts();
  ASSERT_EQ(made.size(), 2u);
  frames(10);
  EXPECT_EQ(parts().size(), 2u) << "once";
  EXPECT_EQ(m->i, 11);
}

TEST_F(Split, ABallNeverReleasedNeverSplits) {
  splitBall(0);
  frames(100);
  EXPECT_TRUE(parts().empty());
}

TEST_F(Split, ASecondReleaseBeforeTheSplitPostponesItByTheFullDelay) {
  magicBall* m = splitBall(0.5f);
  frames(1);
  m->OnMouseUp();
  frames(15);  // 0.3 s on
  m->OnMouseUp();
  const float second = tt::Time::time();
  while (parts().empty()) {
    // Ends the test if no split comes within a second; the loop would otherwise never finish.
    ASSERT_LT(tt::Time::time(), second + 1) << "never split";
    frames(1);
  }
  EXPECT_GT(tt::Time::time(), second + 0.5f);
  // One frame of 0.02 s, with 0.001 s to spare for float rounding.
  EXPECT_LT(tt::Time::time(), second + 0.5f + 0.021f) << "on the first frame past the delay";
  m->OnMouseUp();  // after the split: nothing visible changes
  frames(40);
  EXPECT_EQ(parts().size(), 2u);
}

// The split comes in a fixed step, before its physics: the parts are made at the markers as
// they are then, turned by Yrotate for one step, and that same step moves them by their push
// alone (the ball flies 0.08 m on meanwhile).
TEST_F(Split, PartsStartAtTheirMarkersFromRestWithOnePlainPushAndOneSmallTurn) {
  magicBall* m = splitBall(0.1f);
  frames(1);
  m->OnMouseUp();
  Vec3 ballBefore{0};
  while (parts().empty()) {
    ballBefore = m->transform().position();
    frames(1);
  }
  tt::GameObject* left = engine.find("left");
  tt::GameObject* right = engine.find("right");
  ASSERT_TRUE(left && right);
  const float dv = 30 * 0.02f / 0.5f;  // 30 N on 0.5 kg over one step of 0.02 s
  EXPECT_LT(glm::distance(left->transform().position(), ballBefore + Vec3(-0.5f - dv * 0.02f, 0, 0)), 1e-5f)
      << "from the marker where it was, by its own push only";
  EXPECT_LT(glm::distance(right->transform().position(), ballBefore + Vec3(0.5f + dv * 0.02f, 0, 0)), 1e-5f);
  const tt::Quat turned = glm::angleAxis(glm::radians(-250 * 0.02f), Vec3(0, 1, 0));
  EXPECT_NEAR(glm::dot(left->transform().rotation(), turned), 1.0f, 1e-6) << "Yrotate x the step";
  frames(3);
  // Nothing of the ball's 4 m/s forward.
  const Vec3 v = left->getComponent<tt::Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, -dv, 1e-4);
  EXPECT_NEAR(v.z, 0.0f, 1e-6);
  EXPECT_NEAR(glm::dot(left->transform().rotation(), turned), 1.0f, 1e-6) << "no spin of its own";
}

TEST_F(Split, APartPlaysTheCanSoundsOnCansTheHalfBallSoundOnWallsAndNothingElse) {
  struct Case {
    const char* tag;
    float heard;
  };
  for (const Case c : {Case{"cane", kCanHit + kBallHit / 2}, Case{"wall", kBallHit / 2}, Case{"", 0.0f}}) {
    // The clips last a minute and those of earlier cases are still sounding, so a case is judged
    // by the rise: 0.25 + 0.03125 on a can, 0.03125 on a wall.
    const float before = heard();
    tt::GameObject* target = box("target", {0, 0, 0}, {2, 0.2f, 2}, c.tag);
    tt::GameObject* t = partTemplate("part", {0, 0, 0});
    // With no push set, the part needs gravity to reach the target: its centre falls from 0.4 to
    // 0.2, the target's top at 0.1 plus its own radius of 0.1.
    t->getComponent<tt::Rigidbody>()->setUseGravity(true);
    engine.instantiate(*t, {0, 0.4f, 0}, tt::Quat(1, 0, 0, 0));
    frames(30);
    EXPECT_NEAR(heard() - before, c.heard, 1e-4) << "on a " << c.tag;
    engine.destroyImmediate(target);
    engine.destroyImmediate(engine.find("part"));
  }
}

TEST_F(Split, ItsPartsExplodeABombButPressNoSwitch) {
  // The left part is pushed into a bomb, the right one into a switch, both level with the ball.
  magicBall* m = splitBall(0);
  // Stopping the ball keeps both markers in line with the targets at z = 0.
  m->gameObject().getComponent<tt::Rigidbody>()->setVelocity({0, 0, 0});
  tt::GameObject* bomb = box("bomb", {-1.5f, 10, 0}, {0.3f, 0.4f, 0.3f}, "cane");
  bomb->addComponent<tt::MeshRenderer>();
  object("band", {-1.5f, 10, 0}, bomb)->addComponent<tt::MeshRenderer>();
  auto* fuse = bomb->addComponent<canBomb>();
  tt::GameObject* plate = box("switch", {1.5f, 10, 0}, {0.3f, 0.4f, 0.3f});
  auto* press = plate->addComponent<switchScript>();
  press->switchOff = object("pressed", {1.5f, 10, 0.5f});
  press->switchOff->setActive(false);
  frames(1);
  m->OnMouseUp();
  // Each part flies at 1.2 and has 0.75 to cover, from its edge at 0.6 to the box face at 1.35:
  // about 0.63 s, or 32 of the 60 frames.
  frames(60);
  EXPECT_EQ(fuse->i, 1) << "one part reached the bomb";
  EXPECT_FALSE(fuse->col->enabled()) << "and it went off";
  tt::GameObject* right = engine.find("right");
  ASSERT_TRUE(right);
  // The part came in at 1.2, so a speed below 0.5 shows that it did meet the switch; had it
  // missed, an unpressed switch would prove nothing.
  EXPECT_LT(right->getComponent<tt::Rigidbody>()->velocity().x, 0.5f) << "the other bounced off the switch";
  EXPECT_TRUE(plate->activeSelf()) << "and left it as it was";
  EXPECT_FALSE(press->switchOff->activeSelf());
}

}  // namespace
