// Drawing to the window, a frame where something moved draws again only the part of the picture
// the mover and its shadow can reach, and a frame where nothing moved reuses the last one. Both
// must give the frame a whole redraw gives: a box sliding over the floor in the light, past a
// can, its shadow crossing the can's.
#include "gl_fixture.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"

#include <glm/gtc/quaternion.hpp>

namespace tt {
namespace {

class PartialRedraw : public test::GlFixture {
 protected:
  void configure(SdlSettings& s) override { s.render.drawToWindow = true; }
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    GameObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 1.5f, -6});
    cam->transform().setEulerAngles({12, 0, 0});
    cam->addComponent<Camera>()->fieldOfView = 50;
    GameObject* sun = engine.createObject("Sun");
    sun->transform().setRotation(glm::quatLookAtLH(glm::normalize(Vec3(-0.6f, -0.7f, 0.4f)), Vec3(0, 1, 0)));
    sun->addComponent<Light>()->shadowStrength = 0.9f;
    GameObject* floor = engine.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    auto* fr = floor->addComponent<MeshRenderer>();
    fr->mesh = "plane";
    fr->texture = "floor";
    GameObject* can = engine.createObject("Can");
    can->transform().setPosition({-0.8f, 0, 0.5f});
    auto* cr = can->addComponent<MeshRenderer>();
    cr->mesh = "cylinder";
    cr->texture = "can_stripes";
    cr->color = {0.2f, 0.4f, 0.9f, 1};
    box = engine.createObject("Box");
    auto* br = box->addComponent<MeshRenderer>();
    br->mesh = "box";
    br->color = {0.9f, 0.6f, 0.2f, 1};
  }
  // The frame as the window gets it, read before any swap.
  Bitmap frame() {
    engine.runStarts();
    RenderSystem& rs = engine.subsystem<RenderSystem>();
    rs.render(kWidth, kHeight);
    return rs.renderer().readFrame();
  }
  static int visiblyDifferent(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += std::abs(a.pixels[i] - b.pixels[i]) > 2;
    return n;
  }
  GameObject* box = nullptr;
};

TEST_F(PartialRedraw, AFrameDrawnInPartIsTheFrameDrawnWhole) {
  Renderer& r = engine.subsystem<RenderSystem>().renderer();
  const Bitmap first = frame();
  EXPECT_EQ(visiblyDifferent(first, frame()), 0) << "a still frame reused";
  for (int step = 0; step < 12; ++step) {
    box->transform().setPosition({0.9f - 0.15f * static_cast<float>(step), 0, 0.2f});
    const Bitmap part = frame();
    r.reuseStillScenes(false);
    const Bitmap whole = frame();
    r.reuseStillScenes(true);
    ASSERT_EQ(visiblyDifferent(part, whole), 0) << "step " << step;
  }
  EXPECT_GT(visiblyDifferent(first, frame()), 100) << "the box did move in the picture";
}

}  // namespace
}  // namespace tt
