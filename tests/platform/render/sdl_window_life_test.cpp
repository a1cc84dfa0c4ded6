// The desktop backend and SDL's window events: the player leaving the window (focus lost,
// minimised, hidden, as a background browser tab also arrives) reaches the game as
// Input's focusLost for one frame; coming back does not. A minimised window draws nothing.
#include "gl_fixture.h"

#include "platform/app/frame_loop.h"
#include "platform/input/input.h"

#include <SDL2/SDL.h>

namespace tt {
namespace {

class SdlWindowLife : public test::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    loop = std::make_unique<FrameLoop>(engine, *backend);
    engine.createObject("Main Camera")->addComponent<Camera>()->gameObject().tag = "MainCamera";
  }
  static void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  // Runs a frame and tells whether the game heard that the window was left.
  bool frameSaysLeft() {
    EXPECT_TRUE(loop->frame());
    return engine.subsystem<InputSystem>().focusLost();
  }
  std::unique_ptr<FrameLoop> loop;
};

TEST_F(SdlWindowLife, LeavingTheWindowReachesTheGameForOneFrame) {
  struct Case {
    const char* what;
    Uint8 event;
    bool left;
  } cases[] = {
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
      {"hidden", SDL_WINDOWEVENT_HIDDEN, true},
      {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {"restored", SDL_WINDOWEVENT_RESTORED, false},
      {"shown", SDL_WINDOWEVENT_SHOWN, false},
      {"exposed", SDL_WINDOWEVENT_EXPOSED, false},
  };
  frameSaysLeft();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windowEvent(c.event);
    EXPECT_EQ(frameSaysLeft(), c.left);
    EXPECT_FALSE(frameSaysLeft()) << "only in the frame it happened";
  }
}

TEST_F(SdlWindowLife, AMinimisedWindowDrawsNothingUntilRestored) {
  loop->frame();
  const int64_t before = backend->framesShown();
  ASSERT_GT(before, 0);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  for (int i = 0; i < 3; ++i) loop->frame();
  EXPECT_EQ(backend->framesShown(), before);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  loop->frame();
  backend->showFrame();
  EXPECT_GT(backend->framesShown(), before);
}

// A replay or a screenshot run plays the same whatever the desktop does.
class SdlWindowLifeReplay : public SdlWindowLife {
 protected:
  void configure(SdlSettings& s) override { s.reportLeaving = false; }
};

TEST_F(SdlWindowLifeReplay, LeavingTheWindowIsNotReported) {
  frameSaysLeft();
  for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    windowEvent(e);
    EXPECT_FALSE(frameSaysLeft()) << static_cast<int>(e);
  }
}

}  // namespace
}  // namespace tt
