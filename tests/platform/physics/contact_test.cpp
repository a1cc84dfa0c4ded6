// Contact and trigger events: one enter, one stay per step and one exit per pair, delivered to
// both objects after the step; destruction, switched-off colliders and carried bodies.
#include "physics_fixture.h"

#include <algorithm>

namespace tt::test {
namespace {

// Steps of the entries of one kind ("Enter", "Stay"...), in order.
std::vector<int> stepsOf(const std::vector<std::string>& entries, const std::string& kind) {
  std::vector<int> out;
  for (auto& e : entries)
    if (e.rfind(kind + ":", 0) == 0) out.push_back(std::stoi(e.substr(e.find('@') + 1)));
  return out;
}

// Enter at e, a stay at every step after it up to the exit at x (or to `last` when none).
void expectOneContact(const std::vector<std::string>& entries, const std::string& other, int last) {
  const auto enters = stepsOf(entries, "Enter"), stays = stepsOf(entries, "Stay"),
             exits = stepsOf(entries, "Exit");
  ASSERT_EQ(enters.size(), 1u);
  ASSERT_LE(exits.size(), 1u);
  const int end = exits.empty() ? last + 1 : exits[0];
  std::vector<int> wanted;
  for (int s = enters[0] + 1; s < end; ++s) wanted.push_back(s);
  EXPECT_EQ(stays, wanted);
  for (auto& e : entries) {
    if (e.rfind("Exit", 0) != 0) {
      EXPECT_NE(e.find(":" + other + "@"), std::string::npos) << e;
    }
  }
}

TEST_F(PhysicsTest, ALandingRestingAndLiftedBallHasOneEnterAStayPerStepAndOneExit) {
  probe(floor(), "floor");
  Rigidbody* rb = ball({0, 0.7f, 0});
  probe(&rb->gameObject(), "ball");
  frames(60);
  ASSERT_NEAR(rb->transform().position().y, 0.5f, 0.02f) << "resting on the floor";
  rb->transform().setPosition({0, 20, 0});  // lifted by a script
  frames(10);

  expectOneContact(of("ball"), "floor", 70);
  expectOneContact(of("floor"), "ball", 70);
  ASSERT_EQ(stepsOf(of("ball"), "Exit"), std::vector<int>{61});
  EXPECT_EQ(stepsOf(of("floor"), "Exit"), std::vector<int>{61});
  EXPECT_GT(stepsOf(of("ball"), "Stay").size(), 40u);
}

struct DestroyCase {
  const char* name;
  double frameStep;
  bool fromStayCallback;  // else between frames, as an Update would
};

class DestroyedWhileTouching : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyedWhileTouching, PartnerGetsOneExitAndTheDestroyedNothingMore) {
  const DestroyCase& c = GetParam();
  probe(floor(), "floor");
  Rigidbody* rb = ball({0, 0.5f, 0});
  ContactProbe* p = probe(&rb->gameObject(), "ball");
  frames(20);
  backend.setFrameStep(c.frameStep);
  // The stay in which the ball destroys itself is its last entry.
  const size_t ballEntries = of("ball").size() + (c.fromStayCallback ? 1 : 0);
  if (c.fromStayCallback) p->destroySelfOnStay = true;
  else engine.destroy(&rb->gameObject());
  frames(5);

  EXPECT_EQ(of("ball").size(), ballEntries) << "the destroyed ball hears nothing after the destroy";
  expectOneContact(of("floor"), "ball", int(physics().stepCount()));
  EXPECT_EQ(stepsOf(of("floor"), "Exit").size(), 1u);
  EXPECT_EQ(physics().bodyCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DestroyedWhileTouching,
    ::testing::Values(DestroyCase{"BetweenFrames", 0.02, false},
                      DestroyCase{"InStayWithOneStepPerFrame", 0.02, true},
                      DestroyCase{"InStayWithThreeStepsPerFrame", 0.06, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves its object up by `speed` m/s every frame, as the level's lift scripts do.
class Lifter : public Component {
 public:
  float speed = 1;
  void Update() override {
    transform().translate({0, speed * float(gameObject().engine().clock.deltaTime), 0});
  }
};

TEST_F(PhysicsTest, ABodyCarriedByAMovingParentMovesWithItAndKeepsItsVelocity) {
  Registry::global().add<Lifter>("Lifter");
  struct Case {
    const char* name;
    bool kinematicParent;  // else a collider without a Rigidbody
  };
  for (Case c : {Case{"kinematic", true}, Case{"static", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* lift = object("lift", {0, 0, 0});
    lift->addComponent<BoxCollider>()->setSize({4, 0.2f, 4});
    if (c.kinematicParent) lift->addComponent<Rigidbody>()->setIsKinematic(true);
    lift->addComponent<Lifter>();

    // One flying sideways above the lift, one resting on it (top at 0.1).
    Rigidbody* flyer = ball({-1, 2, 0}, "flyer", 0.25f);
    flyer->setUseGravity(false);
    flyer->setVelocity({1, 0, 0});
    flyer->transform().setParent(&lift->transform());
    Rigidbody* rider = ball({1, 0.35f, 0}, "rider", 0.25f);
    rider->transform().setParent(&lift->transform());

    frames(50);  // 1 s: the lift rises 1 m
    EXPECT_NEAR(lift->transform().position().y, 1.0f, 1e-4f);
    const Vec3 f = flyer->transform().position();
    EXPECT_NEAR(f.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.y, 3.0f, 1e-3f);
    EXPECT_NEAR(flyer->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(flyer->velocity().y, 0.0f, 1e-5f);
    const Vec3 r = rider->transform().position();
    EXPECT_NEAR(r.y, 1.35f, 0.03f) << "rides on top, neither sinking nor thrown";
    EXPECT_NEAR(r.x, 1.0f, 0.01f);
    EXPECT_NEAR(rider->velocity().y, 0.0f, 0.05f) << "carried, not pushed: its own velocity stays";
    engine.destroyImmediate(lift);
    frames(1);
  }
}

TEST_F(PhysicsTest, AFastSpinningCanStopsAtAWallInsteadOfComingOutBehindIt) {
  // A can knocked hard at the back wall (0.4 m thick) tumbling as a hit can does: at 13 to
  // 15 m/s it sinks 0.3 m into the wall in one step, and the wall must still throw it back out
  // on the side it came from, and let it fall.
  for (float speed : {13.0f, 14.8f}) {
    for (float start : {0.0f, 0.2f}) {
      for (Vec3 axis : {Vec3(0, 0, 1), Vec3(1, 0, 0)}) {
        for (Vec3 spin : {Vec3(0, 0, 40), Vec3(30, 20, 10)}) {
          SCOPED_TRACE("at " + std::to_string(speed) + " m/s from z " + std::to_string(start) + ", tilted about " +
                       (axis.z > 0 ? "z" : "x") + ", spinning " + std::to_string(spin.x) + " " +
                       std::to_string(spin.y) + " " + std::to_string(spin.z));
          GameObject* wall = object("wall", {0, 1.9f, 5.4f});
          wall->addComponent<BoxCollider>()->setSize({28, 3.8f, 0.4f});
          GameObject* can = object("can", {0, 1.2f, 3.0f + start});
          can->transform().setRotation(glm::angleAxis(glm::radians(axis.z > 0 ? 45.0f : 90.0f), axis));
          auto* shape = can->addComponent<CylinderCollider>();
          shape->setRadius(0.15f);
          shape->setHeight(0.3f);
          Rigidbody* rb = can->addComponent<Rigidbody>();
          rb->setMass(0.25f);
          rb->setVelocity({3.0f, 0.25f, speed});
          rb->setAngularVelocity(spin);
          frames(30);
          EXPECT_LT(rb->transform().position().z, 5.2f) << "in front of the wall";
          // Stopped at the wall with the edge of its rim, it must not hang there.
          EXPECT_LT(rb->transform().position().y, 0.9f) << "and falls";
          engine.destroyImmediate(wall);
          engine.destroyImmediate(can);
          frames(1);
        }
      }
    }
  }
}

TEST_F(PhysicsTest, ATriggerVolumeReportsEachEntryOnceToBothSides) {
  floor();
  GameObject* volume = object("volume", {0, 1, 0});
  auto* box = volume->addComponent<BoxCollider>();
  box->setSize({4, 2, 4});
  box->setIsTrigger(true);
  probe(volume, "volume");
  Rigidbody* rb = ball({0, 4, 0});
  probe(&rb->gameObject(), "ball");
  // A collider without a Rigidbody pushed through the volume is no entry.
  GameObject* plank = object("plank", {3, 1, 1.5f});
  plank->addComponent<BoxCollider>();
  probe(plank, "plank");

  for (int i = 0; i < 100; ++i) {
    plank->transform().setPosition({3 - i * 0.06f, 1, 1.5f});
    frames(1);
  }
  ASSERT_NEAR(rb->transform().position().y, 0.5f, 0.02f) << "came to rest inside the volume";
  EXPECT_EQ(of("volume").size(), 1u);
  EXPECT_EQ(of("volume")[0].rfind("Trigger:ball@", 0), 0u) << of("volume")[0];
  ASSERT_EQ(stepsOf(of("ball"), "Trigger").size(), 1u);
  EXPECT_TRUE(of("plank").empty());
  // The ball pushes no trigger: it fell straight through to the floor.
  EXPECT_EQ(stepsOf(of("ball"), "Enter").size(), 1u);
}

TEST_F(PhysicsTest, ASwitchedOffColliderStopsItsContacts) {
  struct Case {
    const char* name;
    bool offOnFloor;  // else on the ball; the ball falls through the floor either way
  };
  for (Case c : {Case{"floor", true}, Case{"ball", false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject* f = floor();
    probe(f, "floor");
    Rigidbody* rb = ball({0, 0.5f, 0});
    probe(&rb->gameObject(), "ball");
    frames(150);
    ASSERT_EQ(stepsOf(of("ball"), "Enter").size(), 1u);
    ASSERT_TRUE(rb->IsSleeping()) << "at rest long enough for Bullet to put it to sleep";
    if (c.offOnFloor) f->getComponent<Collider>()->setEnabled(false);
    else rb->gameObject().getComponent<Collider>()->setEnabled(false);
    frames(50);
    EXPECT_LT(rb->transform().position().y, -1.0f) << "fell through";
    EXPECT_EQ(stepsOf(of("floor"), "Exit"), std::vector<int>{int(physics().stepCount()) - 49});
    EXPECT_EQ(stepsOf(of("ball"), "Exit").size(), 1u);
    engine.destroyImmediate(f);
    engine.destroyImmediate(&rb->gameObject());
  }

  // A trigger switched off while the ball falls into it reports nothing; switched on with the
  // ball asleep inside, it reports the ball once.
  log.clear();
  floor();
  GameObject* volume = object("volume", {0, 1, 0});
  auto* box = volume->addComponent<BoxCollider>();
  box->setSize({3, 2, 3});
  box->setIsTrigger(true);
  probe(volume, "volume");
  box->setEnabled(false);
  Rigidbody* rb = ball({0, 4, 0});
  frames(200);
  EXPECT_TRUE(of("volume").empty());
  ASSERT_TRUE(rb->IsSleeping());
  box->setEnabled(true);
  frames(5);
  EXPECT_EQ(of("volume").size(), 1u);
}

TEST_F(PhysicsTest, DeactivatingAnObjectRemovesItsBodyAndActivatingBringsItBack) {
  probe(floor(), "floor");
  Rigidbody* rb = ball({0, 0.5f, 0});
  frames(5);
  rb->gameObject().setActive(false);
  frames(5);
  EXPECT_EQ(stepsOf(of("floor"), "Exit").size(), 1u);
  EXPECT_EQ(physics().bodyCount(), 1u);
  rb->gameObject().setActive(true);
  frames(5);
  EXPECT_EQ(stepsOf(of("floor"), "Enter").size(), 2u);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace tt::test
