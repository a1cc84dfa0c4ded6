// The throw and the spawner on a bare scene: a ball floating in space (no gravity, no drag), so
// its velocity after the release is exactly the one push: Δv = F · 0.02 s / m.
#include "level_fixture.h"

#include "platform/physics/rigidbody.h"

namespace match_test {
namespace {

class BallThrowTest : public LevelFixture {
 protected:
  static constexpr float kMass = 0.5f;

  void SetUp() override {
    openScene(R"({ "objects": [
      { "name": "Controller", "components": [ { "type": "GameManager", "spawnPos": "@spot" } ] },
      { "name": "Spot", "id": "spot", "position": [0, 1, 0] },
      { "name": "Spawner", "components": [
          { "type": "playerHealth" },
          { "type": "playerRelease", "releaseObj": ["@ball", "@other"], "maxBall": 3 } ],
        "children": [ BALL ] } ],
      "templates": [ BALL_TEMPLATE,
                     { "name": "Other", "id": "other", "tag": "Player", "components": [
                         { "type": "Rigidbody", "useGravity": false },
                         { "type": "SphereCollider" }, { "type": "ballThrow", "xVelocity": 7 } ] } ] })");
  }
  // The level's ball: its first ball and template 0 are alike.
  void openScene(std::string level) {
    const std::string ball = R"("name": "Ball", "tag": "Player", "components": [
        { "type": "Rigidbody", "mass": 0.5, "useGravity": false, "angularDrag": 0 },
        { "type": "SphereCollider" },
        { "type": "ballThrow", "xVelocity": 2, "yVelocity": 2, "zVelocity": 3 } ] })";
    level.replace(level.find("BALL_TEMPLATE"), 13, R"({ "id": "ball", )" + ball);
    level.replace(level.find("BALL"), 4, "{ " + ball);
    LevelFixture::openScene(level);
  }
  // The first ball, thrown at speed s with the finger's world point at `aim`.
  tt::Vec3 throwAt(float s, tt::Vec3 aim) {
    ballThrow* b = readyBall();
    EXPECT_NE(b, nullptr);
    if (!b) return tt::Vec3(0);
    thrown = b;
    gm().SpeedSliderValue = s;
    b->objPosition = aim;
    b->release();
    frames(3);  // at least one physics step
    return b->myRb->velocity();
  }
  ballThrow* thrown = nullptr;
};

TEST_F(BallThrowTest, TheReleaseForceFollowsTheSpeedBands) {
  const tt::Vec3 aim(0.5f, 0.25f, 10);
  const float k = 0.02f / kMass;  // m/s per newton of the one-step push
  struct Case {
    float s;
    tt::Vec3 force;
  } cases[] = {
      {1.0f, {0.5f * 70 * 1, 0.25f * 70 * 2, 3 * 1.0f}},      // sideways factor one lower
      {1.49f, {0.5f * 70 * 1, 0.25f * 70 * 2, 3 * 1.49f}},
      {1.5f, {0.5f * 70 * 2, 0.25f * 70 * 2, 3 * 1.5f}},      // not below 1.5
      {3.0f, {0.5f * 70 * 2, 0.25f * 70 * 2, 3 * 3.0f}},      // not above 3
      {3.5f, {1.0f * 70 * 2, 0.25f * 70 * 2.5f, 3 * 3.5f}},   // x doubled, lift + (s - 3)
      {4.0f, {1.0f * 70 * 2, 0.25f * 70 * 3, 3 * 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    SetUp();
    const tt::Vec3 v = throwAt(c.s, aim);
    EXPECT_NEAR(v.x, c.force.x * k, 1e-3);
    EXPECT_NEAR(v.y, c.force.y * k, 1e-3);
    EXPECT_NEAR(v.z, c.force.z * k, 1e-3);
  }
}

TEST_F(BallThrowTest, AReleaseWithoutADragPushesOnlyForward) {
  const tt::Vec3 v = throwAt(2, tt::Vec3(0));
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_NEAR(v.z, 3 * 2 * 0.02f / kMass, 1e-4);
}

TEST_F(BallThrowTest, TheBandsChangeOnlyTheThrownBall) {
  throwAt(4, tt::Vec3(0.5f, 0, 0));
  EXPECT_FLOAT_EQ(thrown->objPosition.x, 1.0f) << "this ball's aim is doubled";
  run(1.1);
  ballThrow* next = readyBall();
  ASSERT_NE(next, nullptr);
  EXPECT_FLOAT_EQ(next->objPosition.x, 0) << "the next ball starts from its template";
  throwAt(1, tt::Vec3(0));  // the second ball, from template 1
  EXPECT_FLOAT_EQ(thrown->xVelocity, 6) << "this ball's sideways factor is lowered";
  EXPECT_FLOAT_EQ(spawner().releaseObj[1]->getComponent<ballThrow>()->xVelocity, 7) << "its template's is not";
}

TEST_F(BallThrowTest, ASecondReleaseDoesNothing) {
  const tt::Vec3 v = throwAt(2, tt::Vec3(0.2f, 0.2f, 0));
  thrown->release();
  thrown->OnMouseUp();
  frames(3);
  EXPECT_NEAR(glm::length(thrown->myRb->velocity() - v), 0, 1e-5f) << "no second push";
  run(1.5);
  EXPECT_EQ(spawner().ballCount, 1) << "one next ball";
  EXPECT_EQ(health().remainingBall, 1);
}

TEST_F(BallThrowTest, TheThrownBallSpinsAboutItsOwnVerticalAxis) {
  throwAt(2, tt::Vec3(0));
  const tt::Quat before = thrown->transform().rotation();
  run(0.5);
  float turned = glm::degrees(glm::angle(glm::inverse(before) * thrown->transform().rotation()));
  turned = std::min(turned, 360 - turned);
  EXPECT_NEAR(turned, 125, 3) << "-250 degrees per second for half a second";
}

// ballCount counts the balls after the first: with maxBall 3 the spawner hands out two more.
TEST_F(BallThrowTest, TheSpawnerPicksTemplatesByNumberAndStopsAtItsLimit) {
  std::vector<std::string> made;
  for (int k = 0; k < 4; ++k) {
    const size_t before = engine.objects().size();
    spawner().releasePlayer();
    frames(1);
    made.push_back(engine.objects().size() > before ? engine.objects().back()->name : "none");
  }
  EXPECT_EQ(made, (std::vector<std::string>{"Other", "Ball", "none", "none"}))
      << "index 1, then index 2 is past the list so 0, then the limit";
  spawner().isTutorial = true;
  spawner().releasePlayer();
  frames(1);
  EXPECT_EQ(engine.objects().back()->name, "Ball") << "no limit in the tutorial";
}


// The gesture on the real level: the camera, the stand and the ball of every level.
class ThrowGestureTest : public LevelFixture {
 protected:
  void SetUp() override {
    open({});
    run(0.5);  // the ball is on its spot
    ball = readyBall();
    ASSERT_NE(ball, nullptr);
    spot = onScreen(ball->transform().position());
  }
  // Press at `from`, hold for a few frames at each point of `path`, let go at the last one.
  void gesture(tt::Vec2 from, const std::vector<tt::Vec2>& path) {
    pointer(from, true);
    frames(1);
    for (tt::Vec2 p : path) {
      pointer(p, true);
      frames(3);
    }
    pointer(path.back(), false);
    frames(1);
  }
  ballThrow* ball = nullptr;
  tt::Vec2 spot{0};
};

TEST_F(ThrowGestureTest, LettingGoOnTheBallKeepsItReady) {
  const tt::Vec2 nudge = spot + tt::Vec2(4, -3);  // a finger's wobble, still on the ball
  struct Case {
    const char* what;
    std::vector<tt::Vec2> path;
  } cases[] = {
      {"a tap", {spot}},
      {"a drag brought back", {spot + tt::Vec2(0, 120), spot + tt::Vec2(60, 200), nudge}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gesture(spot, c.path);
    EXPECT_TRUE(ball->canThrow);
    EXPECT_FALSE(ball->isThrow);
    run(1.5);
    EXPECT_EQ(spawner().ballCount, 0) << "no ball used";
    EXPECT_EQ(health().remainingBall, 0);
    EXPECT_LT(glm::length(ball->myRb->velocity()), 0.05f) << "it lies on its spot";
  }
  // The same ball still throws.
  gesture(spot, {spot + tt::Vec2(0, 150)});
  EXPECT_TRUE(ball->isThrow);
  frames(3);
  EXPECT_GT(ball->myRb->velocity().z, 5);
}

TEST_F(ThrowGestureTest, TheReleaseAimsFromWhereTheFingerLifts) {
  // Still moving up when it lifts: the last drag frame is lower than the release.
  const tt::Vec2 last = spot + tt::Vec2(20, 140), lift = spot + tt::Vec2(30, 200);
  pointer(spot, true);
  frames(1);
  pointer(last, true);
  frames(3);
  pointer(lift, false);
  frames(1);
  const tt::Vec3 under = tt::Camera::main()->screenToWorldPoint(tt::Vec3(lift.x, lift.y, ball->Distance));
  EXPECT_LT(glm::distance(ball->objPosition, under), 1e-4f);
}

TEST_F(ThrowGestureTest, AFastStartIsPressedWhereItTouchedDown) {
  // The finger lands on the ball and is 120 px above it by the time the frame looks.
  const tt::Vec2 away = spot + tt::Vec2(0, 120);
  pointer(away, true, spot);
  frames(1);
  pointer(away + tt::Vec2(0, 40), false);
  frames(1);
  EXPECT_TRUE(ball->isThrow) << "the press began on the ball, so the release throws it";
}

}  // namespace
}  // namespace match_test
