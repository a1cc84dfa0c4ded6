// The renderer's passes drop every GL object they hold and make them again (what a browser's
// restored WebGL context needs): the frame drawn after is the one drawn before, in each way a
// frame can be put together, and it is drawn whole.
#include "gl_fixture.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <future>

namespace tt {
namespace {

// Builds one still scene (a sunlit floor, a striped can, a see-through box, a sprite and a text
// label) and compares pictures of it taken before and after the renderer rebuilds its GL objects.
// The fixture's set-up fills the engine once; the test then starts the renderer anew for each row
// of settings, and frame() renders and reads back the picture. Nothing moves between frames, so a
// visible difference points to the rebuild.
class RendererRebuild : public test::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    // A skip raised in the base set-up only returns from that function, so this one has to leave
    // by itself.
    if (IsSkipped()) return;
    addSunlitFloor();
    GameObject* can = engine.createObject("Can");
    auto* cr = can->addComponent<MeshRenderer>();
    cr->mesh = "cylinder";
    cr->texture = "can_stripes";
    cr->color = {0.2f, 0.4f, 0.9f, 1};
    GameObject* glass = engine.createObject("Glass");
    glass->transform().setPosition({1.2f, 0, -0.5f});
    auto* gr = glass->addComponent<MeshRenderer>();
    gr->mesh = "box";
    gr->color = {0.6f, 0.9f, 1, 0.4f};
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    GameObject* star = engine.createObject("Star", canvas);
    auto* rt = star->addComponent<RectTransform>();
    // Anchors and pivot share the top left corner, so the 40 x 40 star lies wholly inside the
    // picture.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->sizeDelta = {40, 40};
    star->addComponent<Image>()->sprite = "star";
    GameObject* label = engine.createObject("Label", canvas);
    auto* lt = label->addComponent<RectTransform>();
    lt->anchorMin = lt->anchorMax = lt->pivot = {1, 1};
    lt->sizeDelta = {120, 30};
    auto* text = label->addComponent<Text>();
    text->text = "SCORE: 40";
    text->fontSize = 20;
  }
  // Starts run first, so components not yet started are ready when the scene is drawn; the pixels
  // are read straight after the render.
  Bitmap frame() {
    engine.runStarts();
    RenderSystem& rs = engine.subsystem<RenderSystem>();
    rs.render(kWidth, kHeight);
    return rs.renderer().readFrame();
  }
};

TEST_F(RendererRebuild, TheFrameAfterARebuildIsTheFrameBefore) {
  // Runs each job on the calling thread before run() returns, so the future handed back is already
  // ready and the outcome doesn't hang on timing.
  struct Inline final : GlWorker {
    std::future<bool> run(std::function<void()> job) override {
      job();
      std::promise<bool> done;
      done.set_value(true);
      return done.get_future();
    }
  };
  const struct {
    const char* what;
    RenderSettings settings;
    bool worker;
  } cases[] = {
      {"smoothed into the frame", RenderSettings{}, false},
      {"smoothed, with a worker that made the first targets and the atlases", RenderSettings{}, true},
      {"multisampled", [] { RenderSettings s; s.msaaSamples = 4; return s; }(), false},
      {"not smoothed", [] { RenderSettings s; s.fxaa = false; return s; }(), false},
      {"smoothed into the window", [] { RenderSettings s; s.drawToWindow = true; return s; }(), false},
      {"into a window that keeps its picture",
       [] {
         RenderSettings s;
         s.drawToWindow = s.windowKeepsPicture = true;
         return s;
       }(),
       false},
  };
  RenderSystem& rs = engine.subsystem<RenderSystem>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    ASSERT_TRUE(rs.initGl(c.settings, &error, nullptr, c.worker ? std::make_unique<Inline>() : nullptr,
                          {kWidth, kHeight}))
        << error;
    const Bitmap before = frame();
    // Its picture is dropped: it is here so that the rebuild comes when there is an earlier frame
    // to reuse.
    frame();  // the same scene again: reused where it can be
    ASSERT_TRUE(rs.renderer().rebuild(&error)) << error;
    const Bitmap after = frame();
    // Asked before the next frame() call, as that one renders again.
    EXPECT_EQ(rs.renderer().damage(), glm::ivec4(0, 0, kWidth, kHeight)) << "drawn whole";
    EXPECT_EQ(visiblyDifferent(before, after), 0);
    // A second frame may reuse what the first left behind, so stale contents after the rebuild
    // would show here.
    EXPECT_EQ(visiblyDifferent(before, frame()), 0) << "and the frame after that";
  }
}

}  // namespace
}  // namespace tt
