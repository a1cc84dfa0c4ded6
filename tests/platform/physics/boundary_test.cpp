// The physics components hold settings and a handle; the world makes every change to the
// body. A setting changed before the body is built, while it is built, or while the component
// is switched off reaches the body alike; a copy never shares its original's body; and the
// world takes its step from the clock.
#include "physics_fixture.h"

#include <cmath>
#include <functional>

namespace tt::test {
namespace {

// One setting, the push that shows it (on 1 kg, a ball of 0.5 m radius, gravity off unless
// the setting turns it on), and what one step of 0.02 s then leaves.
struct SettingCase {
  const char* name;
  std::function<void(Rigidbody&)> change;
  std::function<void(Rigidbody&)> push;
  Vec3 velocity;  // m/s after the step
  float spin;     // rad/s after the step
  bool falls;     // the body moved down in the step
};

const std::vector<SettingCase>& settingCases() {
  static const std::vector<SettingCase> cases = {
      // 4 N·s on 4 kg.
      {"Mass", [](Rigidbody& r) { r.setMass(4); },
       [](Rigidbody& r) { r.AddForce({4, 0, 0}, ForceMode::Impulse); }, {1, 0, 0}, 0, false},
      // Drag 5: the velocity is divided by 1 + 5 · 0.02 each step.
      {"Drag", [](Rigidbody& r) { r.setDrag(5); }, [](Rigidbody& r) { r.setVelocity({11, 0, 0}); },
       {10, 0, 0}, 0, false},
      {"AngularDrag", [](Rigidbody& r) { r.setAngularDrag(5); },
       [](Rigidbody& r) { r.setAngularVelocity({0, 3, 0}); }, {0, 0, 0}, 3 / 1.1f, false},
      {"GravityOn", [](Rigidbody& r) { r.setUseGravity(true); }, [](Rigidbody&) {},
       {0, -9.81f * 0.02f, 0}, 0, true},
      // 150 N along x and 100 N up for one step: only the climb is left.
      {"FrozenX", [](Rigidbody& r) { r.setConstraints(FreezePositionX); },
       [](Rigidbody& r) { r.AddForce({150, 100, 0}); }, {0, 2, 0}, 0, false},
      // 150 rad/s² for one step would spin it at 3 rad/s.
      {"FrozenRotation", [](Rigidbody& r) { r.setFreezeRotation(true); },
       [](Rigidbody& r) { r.AddTorque({0, 150, 0}, ForceMode::Acceleration); }, {0, 0, 0}, 0, false},
      // Kinematic: pushes do nothing, the body stays where its transform is.
      {"Kinematic", [](Rigidbody& r) { r.setIsKinematic(true); },
       [](Rigidbody& r) {
         r.setVelocity({5, 0, 0});
         r.AddTorque({0, 150, 0}, ForceMode::Acceleration);
       },
       {0, 0, 0}, 0, false},
  };
  return cases;
}

enum class When { BeforeTheBodyIsBuilt, OnTheBuiltBody, WhileSwitchedOff };

TEST_F(PhysicsTest, ASettingReachesTheBodyWhenEverItIsChanged) {
  for (When when : {When::BeforeTheBodyIsBuilt, When::OnTheBuiltBody, When::WhileSwitchedOff}) {
    for (const SettingCase& c : settingCases()) {
      SCOPED_TRACE(std::string(c.name) + " changed " +
                   (when == When::BeforeTheBodyIsBuilt ? "before the body is built"
                    : when == When::OnTheBuiltBody     ? "on the built body"
                                                       : "while switched off"));
      Rigidbody* rb = ball({0, 10, 0});
      rb->setUseGravity(false);
      if (when != When::BeforeTheBodyIsBuilt) {
        frames(1);
        ASSERT_TRUE(rb->handle().built());
      }
      if (when == When::WhileSwitchedOff) {
        rb->setEnabled(false);
        ASSERT_FALSE(rb->handle().built());
      }
      c.change(*rb);
      if (when == When::WhileSwitchedOff) rb->setEnabled(true);
      c.push(*rb);
      frames(1);
      ASSERT_TRUE(rb->handle().built());
      const Vec3 v = rb->velocity();
      EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
      EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
      EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
      EXPECT_NEAR(glm::length(rb->angularVelocity()), c.spin, 1e-4f);
      EXPECT_EQ(rb->transform().position().y < 10, c.falls);
      engine.destroyImmediate(&rb->gameObject());
    }
  }
}

TEST_F(PhysicsTest, WishesBeforeTheBodyAreKeptUntilItIsBuiltAndThenOnlyOnce) {
  Rigidbody* rb = ball({0, 10, 0});
  rb->setUseGravity(false);
  rb->setAngularDrag(0);
  rb->setVelocity({1, 0, 0});
  rb->AddForce({0, 2, 0}, ForceMode::VelocityChange);
  rb->setAngularVelocity({0, 0, 2});
  // Asked for, not built: the wishes read back as they are.
  EXPECT_FALSE(rb->handle().built());
  EXPECT_EQ(rb->velocity(), Vec3(1, 2, 0));
  EXPECT_EQ(rb->angularVelocity(), Vec3(0, 0, 2));
  frames(1);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-6f);
  EXPECT_NEAR(rb->velocity().y, 2, 1e-6f);
  EXPECT_NEAR(rb->angularVelocity().z, 2, 1e-5f);
  // Switched off and on again: a new body, none of the old wishes applied a second time.
  rb->setEnabled(false);
  EXPECT_EQ(rb->velocity(), Vec3(0)) << "the wishes went into the first body";
  rb->setEnabled(true);
  frames(1);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  EXPECT_EQ(rb->angularVelocity(), Vec3(0));
}

TEST_F(PhysicsTest, ACopyHasTheSettingsButABodyOfItsOwn) {
  floor();
  Rigidbody* rb = ball({0, 3, 0});
  rb->setMass(3);
  rb->setDrag(0.5f);
  rb->setVelocity({0, 0, 1});  // a wish of the original only
  frames(1);
  const size_t before = physics().bodyCount();
  GameObject* copy = engine.instantiate(rb->gameObject(), Vec3(5, 3, 0), Quat(1, 0, 0, 0));
  auto* twin = copy->getComponent<Rigidbody>();
  ASSERT_NE(twin, nullptr);
  EXPECT_FALSE(twin->handle().built()) << "the copy must not share the original's body";
  EXPECT_EQ(twin->mass(), 3);
  EXPECT_EQ(twin->drag(), 0.5f);
  EXPECT_EQ(twin->velocity(), Vec3(0));
  frames(1);
  EXPECT_TRUE(twin->handle().built());
  EXPECT_EQ(physics().bodyCount(), before + 1);
  // Each body moves its own object.
  twin->setVelocity({0, 0, -1});
  frames(5);
  EXPECT_GT(rb->transform().position().z, 0);
  EXPECT_LT(copy->transform().position().z, 0);
  EXPECT_NEAR(copy->transform().position().x, 5, 1e-3f);
}

// The world's step is the clock's fixed step when the world is made; drag, forces and the
// aim preview's sums all follow it.
TEST(PhysicsStep, TheWorldStepsByTheClocksFixedStep) {
  registerPhysicsComponents(Registry::global());
  for (double step : {0.02, 0.01, 0.05}) {
    SCOPED_TRACE(step);
    Engine engine;
    engine.clock.fixedDeltaTime = step;
    HeadlessBackend backend{step};
    FrameLoop loop{engine, backend};
    PhysicsWorld& world = engine.subsystem<PhysicsWorld>();
    EXPECT_EQ(world.stepSeconds(), float(step));
    EXPECT_NEAR(world.velocityKeptPerStep(5), 1 / (1 + 5 * step), 1e-5);

    // One body pushed and pulled for one step, one slowed by drag.
    auto body = [&](const char* name, float x) {
      GameObject* o = engine.createObject(name);
      o->transform().setPosition({x, 10, 0});
      o->addComponent<SphereCollider>();
      return o->addComponent<Rigidbody>();
    };
    Rigidbody* pushed = body("pushed", 0);
    pushed->AddForce({0, 0, 4});  // N, on 1 kg
    Rigidbody* slowed = body("slowed", 5);
    slowed->setUseGravity(false);
    slowed->setDrag(5);
    slowed->setVelocity({10, 0, 0});
    loop.frame();
    ASSERT_EQ(world.stepCount(), 1);
    EXPECT_NEAR(pushed->velocity().y, -9.81f * float(step), 1e-4f);
    EXPECT_NEAR(pushed->velocity().z, 4 * float(step), 1e-4f);
    EXPECT_NEAR(slowed->velocity().x, 10 * world.velocityKeptPerStep(5), 1e-4f);
  }
}

}  // namespace
}  // namespace tt::test
