// Drawing to the window, a frame where something moved draws again only the part of the picture
// the mover and its shadow can reach, and a frame where nothing moved reuses the last one. Both
// must give the frame a whole redraw gives: a box sliding over the floor in the light, past a
// can, its shadow crossing the can's. Where the window keeps its picture between frames (a
// software driver on X11), the UI too is drawn again only where it changed.
#include "gl_fixture.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if TT_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <glm/gtc/quaternion.hpp>

#include <cmath>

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
  static int visiblyDifferent(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += std::abs(a.pixels[i] - b.pixels[i]) > 2;
    return n;
  }
  GameObject* box = nullptr;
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
      if (std::isnan(s.boxX)) EXPECT_GE(d.y + d.w, kHeight - 40) << "the score's part, at the top";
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

// In a window on the screen: what the screen shows is the frame, after a resize too (a software
// driver keeps the back buffer's old size until it is swapped).
class ShownWindow : public PartialRedraw {
 protected:
  void configure(SdlSettings& s) override {
    PartialRedraw::configure(s);
    s.hidden = false;
  }
  // What the screen shows of the window (the X server's copy of it), bottom row first, as
  // readFrame gives the frame; empty where it cannot be read.
  static Bitmap screen(int w, int h) {
#if TT_TEST_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XSync(info.info.x11.display, False);
    XImage* x = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!x) return {};
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
      for (int px = 0; px < w; ++px) {
        const unsigned long p = XGetPixel(x, px, h - 1 - y);
        uint8_t* o = img.at(px, y);
        o[0] = static_cast<uint8_t>(p >> 16);
        o[1] = static_cast<uint8_t>(p >> 8);
        o[2] = static_cast<uint8_t>(p);
        o[3] = 255;
      }
    XDestroyImage(x);
    return img;
#else
    (void)w;
    (void)h;
    return {};
#endif
  }
};

TEST_F(ShownWindow, TheScreenShowsEachFrameWholeBeforeAndAfterAResize) {
  // Until the window is on the screen, what is sent to it is lost.
  RawInput raw;
  for (int i = 0; i < 10; ++i) {
    backend->poll(raw);
    SDL_Delay(5);
  }
  if (screen(kWidth, kHeight).pixels.empty()) GTEST_SKIP() << "not an X11 window";
  draw();
  box->transform().setPosition({0.4f, 0, 0.2f});
  Bitmap frame = draw();
  EXPECT_EQ(visiblyDifferent(screen(kWidth, kHeight), frame), 0) << "a frame drawn in part";
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 240, 150);
  for (int i = 0; i < 20 && backend->drawableWidth() != 240; ++i) {
    backend->poll(raw);
    SDL_Delay(5);
  }
  if (backend->drawableWidth() != 240 || backend->drawableHeight() != 150) GTEST_SKIP() << "the window was not resized";
  frame = draw();
  ASSERT_EQ(frame.width, 240);
  EXPECT_EQ(visiblyDifferent(screen(240, 150), frame), 0) << "the first frame at the new size";
  box->transform().setPosition({-0.2f, 0, 0.2f});
  frame = draw();
  EXPECT_EQ(visiblyDifferent(screen(240, 150), frame), 0) << "and one drawn in part after it";
}

}  // namespace
}  // namespace tt
