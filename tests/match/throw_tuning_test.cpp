// The shipped throw (the ball template, its mass and the camera of level_common.json) does what
// the levels are built around: at speed 2 a release over a can of the middle shelf, or of a side
// shelf, hits it; speed 1 falls short of the far shelf; speed 4 is hard and flat.
#include "level_fixture.h"

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/slider.h"

namespace match_test {
namespace {

class ThrowTuningTest : public LevelFixture {
 protected:
  // A can standing on a small table top at `at` (the can's centre), nothing else in the room.
  void openWithCan(tt::Vec3 at) {
    auto num = [](float v) { return std::to_string(v); };
    const std::string x = num(at.x), z = num(at.z);
    open({.extra = R"({ "name": "Top", "position": [)" + x + ", " + num(at.y - 0.25f) + ", " + z +
                       R"(], "scale": [0.6, 0.1, 0.6], "components": [ { "type": "BoxCollider" } ] },
                     { "name": "Target", "tag": "cane", "position": [)" + x + ", " + num(at.y) + ", " + z +
                       R"(], "scale": [0.3, 0.2, 0.3], "components": [ { "type": "Rigidbody", "mass": 0.25 },
                        { "type": "CylinderCollider" } ] })",
          .overrides = R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 9 })"});
    frames(10);  // the can settles
    target = tt::Ref<tt::GameObject>(engine.find("Target"));
    start = target->transform().position();
  }
  // The player's drag ends over `point` on the screen; the ball goes at speed s.
  void throwOver(tt::Vec3 point, float s) {
    gm().speedSlider->setValue(s);
    frames(1);
    ball = readyBall();
    ASSERT_NE(ball, nullptr);
    tt::Camera* cam = tt::Camera::main();
    tt::Vec3 screen = cam->worldToScreenPoint(point);
    ball->aimAt(tt::Vec2(screen.x, screen.y));
    ball->release();
  }
  // A can knocked into the clean-up volume is gone: that is a hit too.
  bool hit() { return !target || glm::distance(target->transform().position(), start) > 0.05f; }

  tt::Ref<tt::GameObject> target;
  tt::Vec3 start{0};
  ballThrow* ball = nullptr;
};

TEST_F(ThrowTuningTest, AtSpeedTwoAReleaseOverACanHitsIt) {
  const tt::Vec3 cans[] = {
      {0, 1.2f, 3}, {-0.31f, 1.2f, 3}, {0.31f, 1.2f, 3}, {0, 2.0f, 3},  // middle shelf, low and high
      {-2.6f, 1.1f, 2.4f}, {2.6f, 1.1f, 2.4f}, {-2.9f, 1.5f, 2.4f},     // side shelves
      {0, 1.6f, 4.5f},                                                   // far shelf
  };
  for (tt::Vec3 c : cans) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    openWithCan(c);
    throwOver(c, 2);
    run(1);
    EXPECT_TRUE(hit());
  }
}

TEST_F(ThrowTuningTest, SpeedOneFallsShortOfTheFarShelf) {
  const tt::Vec3 can(0, 1.6f, 4.5f);
  openWithCan(can);
  throwOver(can, 1);
  tt::Ref<tt::GameObject> b(&ball->gameObject());
  float furthest = -100;
  for (int k = 0; k < 120 && b; ++k) {
    if (b->transform().position().y > 0.3f) furthest = b->transform().position().z;
    frames(1);
  }
  EXPECT_FALSE(hit());
  EXPECT_LT(furthest, 3.0f) << "under table height well before the far shelf (z 4.5)";
}

TEST_F(ThrowTuningTest, SpeedFourIsHardAndFlat) {
  const tt::Vec3 can(0, 1.2f, 3);
  openWithCan(can);
  throwOver(can, 4);
  frames(3);
  const tt::Vec3 v = ball->myRb->velocity();
  EXPECT_GT(glm::length(v), 20) << "m/s, twice a speed-2 throw";
  EXPECT_LT(v.y / v.z, 0.25f) << "a flat line, under 15 degrees up";
}

// The shipped levels keep the camera and the stand of the shared prefab: the ball waits at one
// place on the screen everywhere (level 1's), so a throw learnt in one level works in the next.
TEST_F(LevelFixture, TheBallOnTheSpotIsAtTheSameScreenPlaceInEveryLevel) {
  tt::DataError err;
  ASSERT_TRUE(engine.scenes().loadBuildList(TINTOSS_SCENES_DIR "/build.json", err)) << err.str();
  int levels = 0;
  tt::Vec3 first(0);
  for (int i = 0; i < engine.scenes().sceneCountInBuildSettings(); ++i) {
    if (engine.scenes().buildList()[static_cast<size_t>(i)].path.find("/levels/") == std::string::npos) continue;
    engine.scenes().loadScene(i);
    ASSERT_TRUE(loop.frame()) << loop.error().str();
    if (!GameManager::instance || !playerHealth::instance || playerHealth::instance->player->isTutorial) continue;
    SCOPED_TRACE(engine.scenes().activeScene().path);
    const tt::Vec3 vp = tt::Camera::main()->worldToViewportPoint(gm().spawnPos->transform().position());
    if (levels++ == 0) first = vp;
    EXPECT_NEAR(vp.x, 0.5f, 1e-3) << "on the centre line";
    EXPECT_NEAR(vp.y, first.y, 1e-3);
    EXPECT_NEAR(vp.z, first.z, 1e-3) << "as far from the camera";
  }
  EXPECT_GE(levels, 2);
}

}  // namespace
}  // namespace match_test
