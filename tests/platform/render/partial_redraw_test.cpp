// Drawing to the window, a frame where something moved draws again only the part of the picture
// the mover and its shadow can reach, and a frame where nothing moved reuses the last one. Both
// must give the frame a whole redraw gives: a box sliding over the floor in the light, past a
// tumbling can, its shadow crossing the can's, and a ball rolling as it spins. Where the window keeps its picture between frames (a
// software driver on X11), the UI too is drawn again only where it changed.
#include "gl_fixture.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"


#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>

namespace tt {
namespace {

class PartialRedraw : public test::GlFixture {
 protected:
  void configure(SdlSettings& s) override { s.render.drawToWindow = true; }
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    addSunlitFloor();
    can = engine.createObject("Can");
    can->transform().setPosition({-0.8f, 0, 0.5f});
    auto* cr = can->addComponent<MeshRenderer>();
    cr->mesh = "cylinder";
    cr->texture = "can_stripes";
    cr->color = {0.2f, 0.4f, 0.9f, 1};
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    GameObject* label = engine.createObject("Score", canvas);
    auto* rt = label->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = {8, -6};
    rt->sizeDelta = {140, 30};
    GameObject* dim = engine.createObject("Dim", canvas);
    auto* drt = dim->addComponent<RectTransform>();
    drt->anchorMin = {0, 0};
    drt->anchorMax = {1, 1};
    overlay = dim->addComponent<Image>();
    overlay->color = {0, 0, 0, 0.5f};
    dim->setActive(false);
    score = label->addComponent<Text>();
    score->text = "SCORE: 0";
    score->fontSize = 20;
    score->color = {1, 1, 1, 1};
    box = engine.createObject("Box");
    auto* br = box->addComponent<MeshRenderer>();
    br->mesh = "box";
    br->color = {0.9f, 0.6f, 0.2f, 1};
    // A ball rolling towards the camera: round things are bounded by their round shape, not by
    // the box they turn in, so this is the tightest the redrawn part gets.
    ball = engine.createObject("Ball");
    ball->transform().setLocalScale(glm::vec3(0.4f));
    auto* ballr = ball->addComponent<MeshRenderer>();
    ballr->mesh = "sphere";
    ballr->texture = "can_stripes";
    ballr->color = {0.9f, 0.2f, 0.2f, 1};
    // Far to the right, a lift that rises while the box slides: two parts drawn again.
    lift = engine.createObject("Lift");
    lift->transform().setPosition({2.6f, -0.2f, 1.0f});
    lift->transform().setLocalScale({0.6f, 0.2f, 0.6f});
    auto* lr = lift->addComponent<MeshRenderer>();
    lr->mesh = "box";
    lr->color = {0.3f, 0.8f, 0.4f, 1};
  }
  // The frame as the window gets it, read before any swap.
  Bitmap frame() {
    engine.runStarts();
    RenderSystem& rs = engine.subsystem<RenderSystem>();
    rs.render(kWidth, kHeight);
    return rs.renderer().readFrame();
  }
  GameObject* box = nullptr;
  GameObject* can = nullptr;
  GameObject* ball = nullptr;
  GameObject* lift = nullptr;
  Text* score = nullptr;
  Image* overlay = nullptr;  // a dimming sheet over the whole window, off at first
};

TEST_F(PartialRedraw, AFrameDrawnInPartIsTheFrameDrawnWhole) {
  Renderer& r = engine.subsystem<RenderSystem>().renderer();
  const Bitmap first = frame();
  EXPECT_EQ(visiblyDifferent(first, frame()), 0) << "a still frame reused";
  for (int step = 0; step < 12; ++step) {
    box->transform().setPosition({0.9f - 0.15f * static_cast<float>(step), 0, 0.2f});
    if (step >= 6) lift->transform().setPosition({2.6f, -0.2f + 0.1f * static_cast<float>(step - 5), 1.0f});
    // The can tumbles where it stands; the ball rolls and spins.
    const float turn = 0.35f * static_cast<float>(step + 1);
    can->transform().setRotation(glm::angleAxis(turn, glm::normalize(glm::vec3(1, 0.3f, 1))));
    ball->transform().setPosition({1.4f, 0.3f, -0.6f + 0.12f * static_cast<float>(step)});
    ball->transform().setRotation(glm::angleAxis(1.3f * turn, glm::normalize(glm::vec3(1, 0.5f, 0.2f))));
    const Bitmap part = frame();
    r.reuseStillScenes(false);
    const Bitmap whole = frame();
    r.reuseStillScenes(true);
    ASSERT_EQ(visiblyDifferent(part, whole), 0) << "step " << step;
  }
  EXPECT_GT(visiblyDifferent(first, frame()), 100) << "the box did move in the picture";
}

// Through the backend, as the game presents: the part of the window a frame changed is what it
// reports, and what the window then holds is the frame drawn whole.
TEST_F(PartialRedraw, TheWindowGetsOnlyWhatChangedAndShowsTheWholeFrame) {
  Renderer& r = engine.subsystem<RenderSystem>().renderer();
  draw();
  if (r.damage() == glm::ivec4(0, 0, kWidth, kHeight) && (draw(), r.damage() == glm::ivec4(0, 0, kWidth, kHeight)))
    GTEST_SKIP() << "this driver's window does not keep its picture: every frame is sent whole";
  EXPECT_EQ(r.damage(), glm::ivec4(0)) << "nothing changed, nothing sent";
  struct Step {
    const char* what;
    float boxX;       // the box's place, or NaN where it stays
    const char* text; // the score, or null where it stays
    int dim = -1;     // the dimming sheet on (1) or off (0), -1 as it is
  };
  const float stay = std::nanf("");
  for (const Step& s : {Step{"the score alone", stay, "SCORE: 10"}, Step{"the box alone", 0.3f, nullptr},
                        Step{"both", -0.4f, "SCORE: 120"}, Step{"the score shorter", stay, "SCORE: 5"},
                        Step{"a sheet over everything", stay, nullptr, 1}, Step{"the score under it", stay, "SCORE: 6"},
                        Step{"the box under it", 0.1f, nullptr}, Step{"the sheet gone", stay, nullptr, 0}}) {
    SCOPED_TRACE(s.what);
    if (!std::isnan(s.boxX)) box->transform().setPosition({s.boxX, 0, 0.2f});
    if (s.text) score->text = s.text;
    if (s.dim >= 0) overlay->gameObject().setActive(s.dim == 1);
    const Bitmap part = draw();
    const glm::ivec4 d = r.damage();
    if (s.dim >= 0) {
      EXPECT_EQ(d, glm::ivec4(0, 0, kWidth, kHeight)) << "the sheet covers it all";
    } else {
      EXPECT_GT(d.z * d.w, 0);
      EXPECT_LT(d.z * d.w * 2, kWidth * kHeight) << "a small change is sent as a small part";
      if (std::isnan(s.boxX)) {
        EXPECT_GE(d.y + d.w, kHeight - 40) << "the score's part, at the top";
      }
    }
    r.reuseStillScenes(false);
    score->text = score->text;  // the same UI
    const Bitmap whole = draw();
    r.reuseStillScenes(true);
    ASSERT_EQ(visiblyDifferent(part, whole), 0);
  }
}

// A can settling on a shelf creeps by micrometres a frame: nothing is drawn again for that until
// the creep adds up to something a pixel could show, and the picture stays the whole redraw's.
TEST_F(PartialRedraw, ACreepTooSmallToSeeIsDrawnOnlyOnceItAddsUp) {
  Renderer& r = engine.subsystem<RenderSystem>().renderer();
  frame();
  frame();
  const bool keeps = r.damage() == glm::ivec4(0);  // else every frame is sent whole
  int redrawn = 0;
  for (int step = 1; step <= 40; ++step) {
    // 0.2 mm a frame, some hundredths of a pixel here.
    box->transform().setPosition({0.0002f * static_cast<float>(step), 0, 0});
    frame();
    redrawn += r.damage().z * r.damage().w > 0;
  }
  if (keeps) {
    EXPECT_GT(redrawn, 0) << "it did creep into view";
    EXPECT_LT(redrawn, 20) << "most frames draw nothing";
  }
  const Bitmap part = frame();
  r.reuseStillScenes(false);
  const Bitmap whole = frame();
  // Where it was last drawn is within a thirty-second of a pixel of where it is. Only where an
  // edge is crossing a pixel's centre can that pixel be the other side's colour, as it would be
  // a frame later: a few pixels along the box's edges, no more.
  int off = 0;
  for (size_t i = 0; i < part.pixels.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 3; ++c) differs |= std::abs(part.pixels[i + c] - whole.pixels[i + c]) > 2;
    off += differs;
  }
  EXPECT_LE(off, 12);
}

// A screen that goes on showing the last frame presented until another is (a browser's
// canvas): a frame the same as the one before draws nothing, and one that is not is drawn
// whole, as a whole redraw draws it.
class StillFrames : public PartialRedraw {
 protected:
  void configure(SdlSettings& s) override {
    s.render.drawToWindow = false;
    s.render.windowShowsLastFrame = true;
  }
};

TEST_F(StillFrames, AFrameTheSameAsTheLastDrawsNothingAndAChangedOneIsDrawnWhole) {
  Renderer& r = engine.subsystem<RenderSystem>().renderer();
  const glm::ivec4 whole(0, 0, kWidth, kHeight), nothing(0);
  auto wholeRedraw = [&] {
    r.reuseStillScenes(false);
    const Bitmap b = frame();
    r.reuseStillScenes(true);
    return b;
  };
  const Bitmap first = frame();
  EXPECT_EQ(r.damage(), whole);
  const struct {
    const char* what;
    std::function<void()> change;  // null: nothing changes
    bool drawn;
  } steps[] = {
      {"still", nullptr, false},
      {"still again", nullptr, false},
      {"the score's text", [&] { score->text = "SCORE: 12"; }, true},
      {"still after the text", nullptr, false},
      {"a dimming sheet over everything", [&] { overlay->gameObject().setActive(true); }, true},
      {"the sheet goes", [&] { overlay->gameObject().setActive(false); }, true},
      {"the box slides", [&] { box->transform().setPosition({0.3f, 0, 0.2f}); }, true},
      {"still after the slide", nullptr, false},
      {"the camera turns", [&] { Camera::main()->transform().setEulerAngles({14, 3, 0}); }, true},
      {"still after the turn", nullptr, false},
  };
  Bitmap shown = first;  // what the window holds
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.change) step.change();
    const Bitmap now = frame();
    EXPECT_EQ(r.damage(), step.drawn ? whole : nothing);
    if (step.drawn) shown = now;
    // Drawn or not, what is shown is this frame as a whole redraw draws it (the frame's own
    // target keeps the last frame drawn).
    EXPECT_EQ(visiblyDifferent(now, shown), 0);
    EXPECT_EQ(visiblyDifferent(shown, wholeRedraw()), 0);
    frame();  // the same again after the whole redraw
    EXPECT_EQ(r.damage(), nothing);
  }
  EXPECT_GT(visiblyDifferent(first, shown), 100) << "the changes did show";
}

}  // namespace
}  // namespace tt
