// In a window on the screen, what the screen shows is each frame, also where only part of it was
// drawn again and sent, and after the window is resized (a software driver keeps the back
// buffer's old size until it is swapped). Read from the X server's copy of the window, so the
// test runs alone: another test's window over this one would hide it.
#include "gl_fixture.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if TT_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <glm/gtc/quaternion.hpp>

namespace tt {
namespace {

class ShownWindow : public test::GlFixture {
 protected:
  void configure(SdlSettings& s) override {
    s.render.drawToWindow = true;
    s.hidden = false;
  }
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    addSunlitFloor();
    box = engine.createObject("Box");
    auto* br = box->addComponent<MeshRenderer>();
    br->mesh = "box";
    br->color = {0.9f, 0.6f, 0.2f, 1};
  }
  // A frame as the frame loop makes one: events first (the window shown, exposed, resized).
  // Running flat out, a frame goes to the screen as the next one starts to draw; `show` sends
  // it at once.
  Bitmap frame(bool show = true) {
    RawInput raw;
    backend->poll(raw);
    Bitmap f = draw();
    if (show) backend->showFrame();
    return f;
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
  GameObject* box = nullptr;
};

TEST_F(ShownWindow, TheScreenShowsEachFrameWholeBeforeAndAfterAResize) {
  // Until the window is on the screen, what is sent to it is lost.
  for (int i = 0; i < 20; ++i) {
    frame();
    SDL_Delay(5);
  }
  if (screen(kWidth, kHeight).pixels.empty()) GTEST_SKIP() << "not an X11 window";
  box->transform().setPosition({0.4f, 0, 0.2f});
  Bitmap f = frame();
  EXPECT_EQ(visiblyDifferent(screen(kWidth, kHeight), f), 0) << "a frame drawn in part";
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 240, 150);
  for (int i = 0; i < 20 && backend->drawableWidth() != 240; ++i) {
    RawInput raw;
    backend->poll(raw);
    SDL_Delay(5);
  }
  if (backend->drawableWidth() != 240 || backend->drawableHeight() != 150) GTEST_SKIP() << "the window was not resized";
  f = frame();
  ASSERT_EQ(f.width, 240);
  EXPECT_EQ(visiblyDifferent(screen(240, 150), f), 0) << "the first frame at the new size";
  box->transform().setPosition({-0.2f, 0, 0.2f});
  f = frame();
  EXPECT_EQ(visiblyDifferent(screen(240, 150), f), 0) << "and one drawn in part after it";
  // As the game runs: each frame goes out as the next is drawn, before it draws over it.
  box->transform().setPosition({0.3f, 0, -0.2f});
  f = frame(false);
  box->transform().setPosition({-0.3f, 0, 0.1f});
  const Bitmap next = frame(false);
  EXPECT_GT(visiblyDifferent(next, f), 0);
  EXPECT_EQ(visiblyDifferent(screen(240, 150), f), 0) << "the frame before the one just drawn";
}

TEST_F(ShownWindow, EachFrameCountsAsShownOnceItIsOnTheScreenAlsoWhenNothingChanged) {
  // The first frame goes out at once; after it, each one as the next is drawn.
  for (int i = 1; i <= 6; ++i) {
    if (i == 4) box->transform().setPosition({0.4f, 0, 0.2f});
    frame(false);
    EXPECT_EQ(backend->framesShown(), i == 1 ? 1 : i - 1) << "after frame " << i;
  }
  backend->showFrame();
  EXPECT_EQ(backend->framesShown(), 6);
  backend->showFrame();
  EXPECT_EQ(backend->framesShown(), 6) << "a frame is shown once";
}

}  // namespace
}  // namespace tt
