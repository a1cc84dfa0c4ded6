// A world canvas (posters on a wall) is drawn by the 3D pass as flat pictures where its object
// stands, and stays out of the screen overlay and its presses.
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/texture_gen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

TEST(WorldCanvasTest, ImagesBecomeQuadsOnTheWallAndTakeNoPresses) {
  Engine engine;
  engine.screenSize = Vec2(1920, 1080);
  HeadlessBackend backend(1.0 / 60);
  FrameLoop loop(engine, backend);
  engine.createObject("Camera")->addComponent<Camera>();
  // A 2 x 1 m canvas (2000 x 1000 units of 1 mm) standing at (3, 2, 5).
  GameObject* wall = engine.createObject("Wall Canvas");
  auto* canvas = wall->addComponent<Canvas>();
  canvas->worldSpace = true;
  canvas->referenceResolution = {2000, 1000};
  wall->transform().setPosition({3, 2, 5});
  wall->transform().setLocalScale(Vec3(0.001f));
  GameObject* poster = engine.createObject("Poster", wall);
  auto* rt = poster->addComponent<RectTransform>();
  rt->sizeDelta = {400, 600};
  rt->anchoredPosition = {100, -50};
  auto* img = poster->addComponent<Image>();
  img->sprite = "poster_2";
  auto* button = poster->addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  loop.frame();

  SceneDesc scene;
  ASSERT_TRUE(collectScene(engine, nullptr, scene));
  ASSERT_EQ(scene.items.size(), 1u);
  const DrawItem& q = scene.items[0];
  EXPECT_EQ(q.mesh, MeshKind::Quad);
  EXPECT_EQ(q.texture, findTexture("poster_2"));
  const Vec3 centre = Vec3(q.model * glm::vec4(0, 0, 0, 1));
  EXPECT_NEAR(centre.x, 3.1f, 1e-4f);
  EXPECT_NEAR(centre.y, 1.95f, 1e-4f);
  EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(q.model[0])), 0.4f, 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(q.model[1])), 0.6f, 1e-4f);

  EXPECT_TRUE(engine.subsystem<UISystem>().canvasesInDrawOrder().empty());
  backend.input.pointerPresent = true;
  backend.input.pointer = {960, 540};
  backend.input.pointerHeld = true;
  loop.frame();
  backend.input.pointerHeld = false;
  loop.frame();
  EXPECT_EQ(clicks, 0);

  poster->setActive(false);  // a poster that came out hidden is not drawn
  ASSERT_TRUE(collectScene(engine, nullptr, scene));
  EXPECT_TRUE(scene.items.empty());
}

}  // namespace
}  // namespace tt
