// The camera's projections, which input and the game use headless (no GL): a point and its
// screen position map to each other, the screen centre lies on the forward axis at the asked
// depth, and the screen size comes from the engine.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    engine.screenSize = {1280, 720};
    GameObject* g = engine.createObject("Main Camera");
    g->tag = "MainCamera";
    g->transform().setPosition({1, 2, -8});
    g->transform().setEulerAngles({15, 20, 0});
    cam = g->addComponent<Camera>();
    cam->fieldOfView = 50;
  }
  Engine engine;
  Camera* cam;
};

TEST_F(CameraTest, ScreenAndWorldPointsMapBackAndForth) {
  const Vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-3, 0.5f, 10}};
  for (const Vec3& p : points) {
    const Vec3 s = cam->worldToScreenPoint(p);
    const Vec3 back = cam->screenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
  }
  // The same through the projection matrix the renderer uses.
  const Vec4 clip = cam->viewProjection() * Vec4(2, 1, 3, 1);
  const Vec3 s = cam->worldToScreenPoint({2, 1, 3});
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1280, s.x, 0.05f);
  EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 720, s.y, 0.05f);
}

TEST_F(CameraTest, TheScreenCentreAtADepthIsOnTheForwardAxisAndRaysGoThroughThePoint) {
  const Vec3 p = cam->screenToWorldPoint({640, 360, 5});
  const Vec3 expect = cam->transform().position() + cam->transform().forward() * 5.0f;
  EXPECT_NEAR(glm::distance(p, expect), 0, 1e-4f);
  // The top-right corner is up and to the right of the centre, as the player sees it.
  const Vec3 corner = cam->viewportToWorldPoint({1, 1, 5});
  EXPECT_GT(glm::dot(corner - p, cam->transform().right()), 0);
  EXPECT_GT(glm::dot(corner - p, cam->transform().up()), 0);
  const Ray ray = cam->screenPointToRay({100, 600});
  const Vec3 onRay = cam->screenToWorldPoint({100, 600, 7});
  const Vec3 d = glm::normalize(onRay - ray.origin);
  EXPECT_NEAR(glm::dot(d, ray.direction), 1, 1e-5f);
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneAndAspectFollowsTheScreen) {
  GameObject* other = engine.createObject("Other");
  other->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  engine.screenSize = {720, 1280};  // the phone turned upright
  EXPECT_NEAR(cam->aspect(), 720.0f / 1280.0f, 1e-6f);
  EXPECT_NEAR(cam->viewportToWorldPoint({0.5f, 0.5f, 3}).x, cam->screenToWorldPoint({360, 640, 3}).x, 1e-5f);
}

}  // namespace
}  // namespace tt
