// The desktop backend and SDL's window events: the player leaving the window (focus lost,
// minimised, hidden, as a background browser tab also arrives) reaches the game as
// Input's focusLost for one frame; coming back does not. A minimised window draws nothing.
#include "gl_fixture.h"

#include "platform/app/frame_loop.h"
#include "platform/input/input.h"
#include "platform/storage/settings_file.h"
#include "../storage/temp_folder.h"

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

// F11 and Alt+Enter switch full screen both ways, and the window's last state is kept in the
// settings file for the next start; the Enter of Alt+Enter is not a key press for the game.
class SdlFullscreenKeys : public SdlWindowLife {
 protected:
  void configure(SdlSettings& s) override {
    setSettingsFolder(config.path());
    Settings::reload();
    s.rememberWindow = true;
  }
  void TearDown() override {
    SdlWindowLife::TearDown();
    setSettingsFolder("");
    Settings::reload();
  }
  static void key(SDL_Scancode sc, Uint16 mod) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = sc;
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
  }
  TempFolder config;
};

TEST_F(SdlFullscreenKeys, F11AndAltEnterSwitchFullScreenAndTheChoiceIsKept) {
  struct Case {
    const char* what;
    SDL_Scancode sc;
    Uint16 mod;
    bool full;
  } cases[] = {
      {"F11", SDL_SCANCODE_F11, KMOD_NONE, true},
      {"F11 again", SDL_SCANCODE_F11, KMOD_NONE, false},
      {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, true},
      {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, false},
  };
  loop->frame();
  ASSERT_FALSE(backend->fullscreen());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key(c.sc, c.mod);
    loop->frame();
    EXPECT_EQ(backend->fullscreen(), c.full);
    EXPECT_FALSE(Input::getKeyUp(Key::Enter));
    Settings::reload();  // as the next start reads it
    EXPECT_EQ(Settings::get(WindowSetting::fullscreen), c.full ? 1 : 0);
  }
  key(SDL_SCANCODE_RETURN, KMOD_NONE);  // Enter alone is the game's
  loop->frame();
  EXPECT_TRUE(Input::getKeyUp(Key::Enter));
  EXPECT_FALSE(backend->fullscreen());
}

class SdlWindowMinimum : public SdlWindowLife {
 protected:
  void configure(SdlSettings& s) override {
    s.width = 800;
    s.height = 600;
  }
};

TEST_F(SdlWindowMinimum, TheWindowCannotBeMadeSmallerThanEveryScreenLaysOutIn) {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  ASSERT_NE(w, nullptr);
  int mw = 0, mh = 0;
  SDL_GetWindowMinimumSize(w, &mw, &mh);
  EXPECT_EQ(mw, SdlBackend::kMinWidth);
  EXPECT_EQ(mh, SdlBackend::kMinHeight);
  SDL_SetWindowSize(w, 300, 200);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  EXPECT_GE(ww, SdlBackend::kMinWidth);
  EXPECT_GE(wh, SdlBackend::kMinHeight);
  // The tall screen the layouts are checked at (600 x 900) is allowed.
  EXPECT_LE(mw, 600);
  EXPECT_LE(mh, 900);
}

}  // namespace
}  // namespace tt
