// A force lasts for exactly the next fixed step, however the frames fall around it.
#include "physics_fixture.h"

namespace tt::test {
namespace {

// Adds one force when armed, from Update or from FixedUpdate.
class Pusher : public Component {
 public:
  Rigidbody* body = nullptr;
  Vec3 force{0};
  bool armed = false;
  bool fromFixedUpdate = false;
  long long pushedAfterStep = -1;  // physics steps run when the force was added
  void Update() override {
    if (armed && !fromFixedUpdate) push();
  }
  void FixedUpdate() override {
    if (armed && fromFixedUpdate) push();
  }

 private:
  void push() {
    armed = false;
    pushedAfterStep = gameObject().engine().subsystem<PhysicsWorld>().stepCount();
    body->AddForce(force);
  }
};

struct ForceCase {
  const char* name;
  double frameStep;     // s; 0.01 runs 0 or 1 fixed steps, 0.02 one, 0.06 three
  bool fromFixedUpdate;
  bool asleepFirst;     // the body has come to rest and been put to sleep by Bullet
};

class ForceOnce : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceOnce, ChangesVelocityByForceTimesStepOverMassOnce) {
  const ForceCase& c = GetParam();
  Registry::global().add<Pusher>("Pusher");
  Rigidbody* rb = ball({0, 10, 0}, "ball", 0.5f, 2.0f);
  rb->setUseGravity(false);
  auto* pusher = rb->gameObject().addComponent<Pusher>();
  pusher->body = rb;
  pusher->force = {10, 4, -6};
  pusher->fromFixedUpdate = c.fromFixedUpdate;
  frames(c.asleepFirst ? 150 : 2);
  ASSERT_EQ(rb->IsSleeping(), c.asleepFirst);

  const Vec3 expected = pusher->force * 0.02f / 2.0f;
  backend.setFrameStep(c.frameStep);
  pusher->armed = true;
  // Frame by frame: untouched until a step has run since the push, then changed once.
  for (int i = 0; i < 12; ++i) {
    loop.frame();
    const Vec3 v = rb->velocity();
    if (pusher->pushedAfterStep < 0 || physics().stepCount() == pusher->pushedAfterStep) {
      EXPECT_EQ(v, Vec3(0)) << "frame " << i << ": no step has run since the push";
    } else {
      EXPECT_NEAR(v.x, expected.x, 1e-6f) << "frame " << i;
      EXPECT_NEAR(v.y, expected.y, 1e-6f) << "frame " << i;
      EXPECT_NEAR(v.z, expected.z, 1e-6f) << "frame " << i;
    }
  }
  EXPECT_GE(physics().stepCount() - pusher->pushedAfterStep, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ForceOnce,
    ::testing::Values(ForceCase{"UpdateThenFramesOfNoOrOneStep", 0.01, false, false},
                      ForceCase{"UpdateThenFramesOfOneStep", 0.02, false, false},
                      ForceCase{"UpdateThenFramesOfThreeSteps", 0.06, false, false},
                      ForceCase{"FixedUpdateInFramesOfThreeSteps", 0.06, true, false},
                      ForceCase{"UpdateOnASleepingBody", 0.06, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForceModesScaleByMassOrNot) {
  struct Case {
    ForceMode mode;
    Vec3 expected;  // velocity after one step for (4, 0, 0) on 2 kg
  };
  for (Case c : {Case{ForceMode::Force, {0.04f, 0, 0}}, Case{ForceMode::Acceleration, {0.08f, 0, 0}},
                 Case{ForceMode::Impulse, {2, 0, 0}}, Case{ForceMode::VelocityChange, {4, 0, 0}}}) {
    Rigidbody* rb = ball({0, 10, 0}, "ball", 0.5f, 2.0f);
    rb->setUseGravity(false);
    // Once before the body exists (it is made at the next step), once after.
    rb->AddForce({4, 0, 0}, c.mode);
    frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-5f) << int(c.mode) << " before the body existed";
    rb->setVelocity({0, 0, 0});
    rb->AddForce({4, 0, 0}, c.mode);
    frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-5f) << int(c.mode);
    engine.destroyImmediate(&rb->gameObject());
  }
}

TEST_F(PhysicsTest, ForcesThatAreNotNumbersAreIgnored) {
  Rigidbody* rb = ball({0, 10, 0});
  rb->setUseGravity(false);
  frames(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (Vec3 bad : {Vec3(nan, 0, 0), Vec3(0, inf, 0), Vec3(0, 0, -inf)}) {
    rb->AddForce(bad);
    rb->AddTorque(bad, ForceMode::Impulse);
    rb->setVelocity(bad);
  }
  frames(1);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  EXPECT_EQ(rb->transform().position(), Vec3(0, 10, 0));
}

TEST_F(PhysicsTest, DragSlowsByOnePlusDragTimesStepEachStep) {
  Rigidbody* rb = ball({0, 10, 0});
  rb->setUseGravity(false);
  rb->setDrag(5);
  rb->setVelocity({10, 0, 0});
  frames(10);
  EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / 1.1f, 10.0f), 1e-3f);
}

}  // namespace
}  // namespace tt::test
