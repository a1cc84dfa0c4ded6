// Where a press goes: the UI first, else the object under it in the 3D scene, which then gets
// its drag frames and its release.
#include "pointer_probe.h"
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#ifdef TT_HAVE_PHYSICS
#include "platform/physics/collider.h"
#endif

#include <string>
#include <vector>

namespace tt {
namespace {

using test::PointerProbe;

// A camera at the origin looking along +z and a ball 10 m in front of it, in the middle of the
// screen. The fake ray cast hits the ball when the ray passes within its radius.
class PointerTest : public ::testing::Test {
 protected:
  PointerTest() {
    engine.screenSize = {1920, 1080};
    GameObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    ball = engine.createObject("Ball");
    ball->transform().setPosition({0, 0, 10});
    ball->addComponent<PointerProbe>()->out = &log;
    engine.subsystem<InputSystem>().setRaycast([this](const Ray& ray) -> GameObject* {
      const Vec3 toBall = ball->transform().position() - ray.origin;
      const float along = glm::dot(toBall, ray.direction);
      return glm::length(toBall - along * ray.direction) < 1.0f ? ball : nullptr;
    });
  }

  void frame(Vec2 p, bool held) {
    backend.input.pointerPresent = true;
    backend.input.pointer = p;
    backend.input.pointerHeld = held;
    loop.frame();
  }

  Engine engine;
  HeadlessBackend backend{1.0 / 60.0};
  FrameLoop loop{engine, backend};
  GameObject* ball;
  std::vector<std::string> log;
  const Vec2 onBall{960, 540};
};

TEST_F(PointerTest, DragEveryHeldFrameAfterThePressAndOneReleaseEvenOffTheObject) {
  frame(onBall, true);
  EXPECT_EQ(log, (std::vector<std::string>{"down"})) << "no drag on the press frame";
  frame(onBall + Vec2(0, 300), true);  // off the ball: still its drag
  frame(onBall + Vec2(0, 300), true);  // not moving: still a drag frame
  frame({100, 100}, false);            // released far away
  frame({100, 100}, false);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "drag", "up"}));
}

TEST_F(PointerTest, ATapBetweenFramesIsADownAndAnUpWithNoDrag) {
  backend.input.pointer = onBall;
  backend.input.pointerTapped = true;
  loop.frame();
  loop.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PointerTest, APressBesideTheObjectReachesNothing) {
  frame({100, 540}, true);
  frame(onBall, true);  // sliding onto it later does not start a drag
  frame(onBall, false);
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, APressOnAUIButtonPressesItAndNotTheObjectBehind) {
  GameObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* pause = engine.createObject("Pause", canvas);
  pause->addComponent<RectTransform>()->sizeDelta = {200, 200};
  pause->addComponent<Image>();
  int clicks = 0;
  pause->addComponent<Button>()->onClick.addListener([&] { ++clicks; });

  frame(onBall, true);
  frame(onBall + Vec2(0, 400), true);  // dragged off the button: the ball still gets nothing
  frame(onBall, true);
  frame(onBall, false);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());

  // A button that does not accept presses, or a plain panel, still shields the ball.
  pause->getComponent<Button>()->interactable = false;
  frame(onBall, true);
  frame(onBall, false);
  pause->getComponent<Button>()->setEnabled(false);
  frame(onBall, true);
  frame(onBall, false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(clicks, 1);

  // A decoration that takes no presses lets them through.
  pause->getComponent<Image>()->raycastTarget = false;
  frame(onBall, true);
  frame(onBall, false);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PointerTest, AnObjectDestroyedMidDragGetsNothingMore) {
  frame(onBall, true);
  engine.destroy(ball);
  frame(onBall, true);  // the object lives to this frame's end, already on its way out
  frame(onBall, true);
  frame(onBall, false);
  EXPECT_EQ(log, (std::vector<std::string>{"down"}));
  EXPECT_EQ(engine.subsystem<InputSystem>().pointerTarget(), nullptr);
}

#ifdef TT_HAVE_PHYSICS
TEST_F(PointerTest, ThePhysicsRayCastPicksTheColliderUnderThePointer) {
  engine.subsystem<InputSystem>().setRaycast(nullptr);  // back to the physics world's pick
  ball->addComponent<SphereCollider>()->setRadius(1);
  frame(onBall + Vec2(0, 300), true);  // above the ball: nothing
  frame(onBall, false);
  frame(onBall, true);
  frame(onBall + Vec2(0, 300), true);
  frame(onBall + Vec2(0, 300), false);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "up"}));
}
#endif

// The pointer as each callback sees it: the screen point and the main camera's ray through it.
class RayProbe : public Component {
 public:
  struct Seen {
    Vec2 screen;
    std::optional<Ray> ray;
    float reach;
  };
  std::vector<Seen> seen;
  void record() {
    const PointerEvent& e = Input::pointerEvent();
    seen.push_back({e.screen, e.ray, e.reach});
  }
  void OnMouseDown() override { record(); }
  void OnMouseDrag() override { record(); }
  void OnMouseUp() override { record(); }
};

TEST_F(PointerTest, EachCallbackGetsItsScreenPointAndTheCameraRayThroughIt) {
  auto* probe = ball->addComponent<RayProbe>();
  frame(onBall, true);
  frame(onBall + Vec2(0, 300), true);
  frame({100, 100}, false);
  ASSERT_EQ(probe->seen.size(), 3u);
  const Camera* cam = Camera::main();
  const Vec2 points[3] = {onBall, onBall + Vec2(0, 300), {100, 100}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const RayProbe::Seen& s = probe->seen[static_cast<size_t>(k)];
    EXPECT_EQ(s.screen, points[k]);
    ASSERT_TRUE(s.ray);
    const Ray want = cam->screenPointToRay(points[k]);
    EXPECT_NEAR(glm::length(s.ray->origin - want.origin), 0, 1e-5);
    EXPECT_NEAR(glm::length(s.ray->direction - want.direction), 0, 1e-5);
    EXPECT_EQ(s.reach, cam->farClipPlane);
  }
  EXPECT_NEAR(probe->seen[0].ray->direction.z, 1, 1e-4);  // the middle of the screen: straight ahead
  EXPECT_GT(probe->seen[1].ray->direction.y, 0.1f);        // higher up the screen: upwards
}

TEST_F(PointerTest, WithoutACameraAPressReachesNoObject) {
  engine.destroy(&Camera::main()->gameObject());
  loop.frame();
  frame(onBall, true);
  frame(onBall, false);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tt
