// SDL's own mouse and touch events, through the desktop backend and the frame loop: a press on
// a UI button presses it and never reaches the 3D object behind it; a press on a collider,
// a drag and a release reach that object's callbacks. Window y runs down, ours up: a wrong
// flip sends the press to the wrong place and these fail.
#include "../input/pointer_probe.h"
#include "gl_fixture.h"

#include "platform/app/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace tt {
namespace {

using test::PointerProbe;

class SdlPointer : public test::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    loop = std::make_unique<FrameLoop>(engine, *backend);
    GameObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>();
    // A ball in the upper half of the view: window y 45 of 180 (ours: 135).
    ball = engine.createObject("Ball");
    ball->transform().setPosition(Camera::main()->screenToWorldPoint({160, 135, 10}));
    ball->addComponent<SphereCollider>()->setRadius(0.8f);
    ball->addComponent<PointerProbe>()->out = &log;
  }

  static void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
    }
    SDL_PushEvent(&e);
  }
  static void finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop->frame();
  }

  std::unique_ptr<FrameLoop> loop;
  GameObject* ball = nullptr;
  std::vector<std::string> log;
};

TEST_F(SdlPointer, APressOnTheColliderThenADragAndAReleaseReachTheObject) {
  mouse(SDL_MOUSEBUTTONDOWN, 160, 45);
  frames(1);
  mouse(SDL_MOUSEMOTION, 160, 100);  // dragged down, off the ball: still its drag
  frames(2);
  mouse(SDL_MOUSEBUTTONUP, 160, 150);
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "drag", "up"}));

  // A press in the lower half (window y 135) misses the ball.
  log.clear();
  mouse(SDL_MOUSEBUTTONDOWN, 160, 135);
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, 160, 135);
  frames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(SdlPointer, TheFirstFingerDrivesThePointerAndASecondOneIsIgnored) {
  finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7);
  frames(1);
  finger(SDL_FINGERDOWN, 0.1f, 0.9f, 8);  // a second finger elsewhere changes nothing
  finger(SDL_FINGERMOTION, 0.5f, 0.6f, 7);
  frames(1);
  finger(SDL_FINGERUP, 0.1f, 0.9f, 8);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "drag"})) << "the second finger's lift is no release";
  finger(SDL_FINGERUP, 0.5f, 0.6f, 7);
  frames(1);
  EXPECT_EQ(log.back(), "up");
}

TEST_F(SdlPointer, APressOnAUIButtonPressesItAndNotTheObjectBehind) {
  GameObject* canvasObj = engine.createObject("Canvas");
  canvasObj->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  GameObject* pause = engine.createObject("Pause", canvasObj);
  auto* rt = pause->addComponent<RectTransform>();
  rt->anchoredPosition = {0, 45};  // over the ball
  rt->sizeDelta = {80, 60};
  pause->addComponent<Image>()->sprite = "button";
  int clicks = 0;
  auto* button = pause->addComponent<Button>();
  button->onClick.addListener([&] { ++clicks; });

  mouse(SDL_MOUSEBUTTONDOWN, 160, 45);
  frames(1);
  EXPECT_TRUE(button->isPressed());
  mouse(SDL_MOUSEBUTTONUP, 160, 45);
  frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty()) << "the ball behind the button must not see the press";

  // Pressed and released between two frames still clicks.
  mouse(SDL_MOUSEBUTTONDOWN, 150, 40);
  mouse(SDL_MOUSEBUTTONUP, 150, 40);
  frames(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(log.empty());
}

TEST_F(SdlPointer, LosingFocusMidDragReleasesThePress) {
  // The window loses focus with the ball held (another window raised, alt-tab): the press ends
  // there, as a release outside the window would, and a release that still comes in afterwards
  // is no second one.
  mouse(SDL_MOUSEBUTTONDOWN, 160, 45);
  frames(1);
  mouse(SDL_MOUSEMOTION, 160, 100);
  frames(1);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "up"}));
  mouse(SDL_MOUSEBUTTONUP, 160, 150);
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "up"}));

  // Back in focus, the next press on the ball is a new press.
  log.clear();
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  mouse(SDL_MOUSEBUTTONDOWN, 160, 45);
  frames(1);
  mouse(SDL_MOUSEBUTTONUP, 160, 45);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(SdlPointer, EscapeIsTheBackKeyAndClosingTheWindowEndsTheLoop) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&e);
  RawInput raw;
  ASSERT_TRUE(backend->poll(raw));
  EXPECT_EQ(raw.keysHeld, (std::vector<Key>{Key::Escape}));
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  ASSERT_TRUE(backend->poll(raw));
  EXPECT_TRUE(raw.keysHeld.empty());
  EXPECT_EQ(raw.keysTapped, (std::vector<Key>{Key::Escape}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(loop->frame());
}

}  // namespace
}  // namespace tt
