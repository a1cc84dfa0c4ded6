// Gamepads and keys through SDL itself and the desktop backend: a virtual game controller
// (SDL_JoystickAttachVirtualEx) plugged in while the game runs moves the focus with its D-pad
// and stick, presses with A and is the back key with B; unplugged, what it held is let go and
// a pad plugged in again works; its rumble is the haptics' output, silent with vibration off.
// Keyboard events move the focus with Tab, Shift+Tab and the arrows.
#include "gl_fixture.h"
#include "temp_folder.h"

#include "platform/app/frame_loop.h"
#include "platform/input/haptics.h"
#include "platform/storage/settings_file.h"
#include "platform/input/input.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

namespace tt {
namespace {

struct Rumbles {
  std::vector<std::pair<Uint16, Uint16>> felt;
};

int onRumble(void* user, Uint16 low, Uint16 high) {
  static_cast<Rumbles*>(user)->felt.emplace_back(low, high);
  return 0;
}

class SdlGamepad : public test::GlFixture {
 protected:
  void SetUp() override {
    // The hidden window never has the keyboard focus; SDL would drop the pad's input then.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    setDataFolder(data.path());
    Prefs::reload();
    Settings::setInMemoryOnly(true);  // the player's own settings file stays untouched
    GlFixture::SetUp();
    if (IsSkipped()) return;
    loop = std::make_unique<FrameLoop>(engine, *backend);
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    for (auto [name, x] : {std::pair{"Left", -80.0f}, std::pair{"Right", 80.0f}}) {
      GameObject* g = engine.createObject(name, canvas);
      auto* rt = g->addComponent<RectTransform>();
      rt->anchoredPosition = {x, 0};
      rt->sizeDelta = {100, 50};
      g->addComponent<Image>()->sprite = "button";
      g->addComponent<Button>()->onClick.addListener([this, n = std::string(name)] { ++clicks[n]; });
    }
    frames(2);
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    GlFixture::TearDown();
    setDataFolder("");
    Prefs::reload();
    Settings::setInMemoryOnly(false);
  }

  void plugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    desc.userdata = &rumbles;
    desc.Rumble = onRumble;
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    frames(2);  // the backend hears of it and opens it as a game controller
  }
  void unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    frames(2);
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    frames(1);
  }
  void press(SDL_GameControllerButton b) {
    button(b, true);
    button(b, false);
  }
  static void key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop->frame();
  }
  std::string focus() {
    auto& nav = engine.subsystem<FocusNavigator>();
    return nav.ringVisible() ? nav.focused()->gameObject().name : "-";
  }

  TempFolder data;
  std::unique_ptr<FrameLoop> loop;
  std::map<std::string, int> clicks;
  Rumbles rumbles;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepad, APadPluggedInWhilePlayingMovesTheFocusAndPresses) {
  plugIn();
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(focus(), "Right") << "the first press shows the ring (on the last of equal buttons)";
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(focus(), "Left");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicks["Left"], 1);
  // The stick leant right, past half way, and back.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  frames(1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  frames(1);
  EXPECT_EQ(focus(), "Right");
  // B is the back key.
  InputSystem& in = engine.subsystem<InputSystem>();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
  frames(1);
  EXPECT_TRUE(in.keyWentDown(Key::Escape));
  // Unplugged while B is held: it is let go; plugged in again, the pad works.
  unplug();
  EXPECT_FALSE(in.key(Key::Escape));
  plugIn();
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicks["Right"], 1);
}

TEST_F(SdlGamepad, ThePadsRumbleIsTheHapticsOutputAndVibrationOffSilencesIt) {
  plugIn();
  Haptics::pulse(0.5f, 0.1f);
  ASSERT_EQ(rumbles.felt.size(), 1u);
  EXPECT_NEAR(rumbles.felt[0].first, 32768, 2);
  EXPECT_EQ(rumbles.felt[0].first, rumbles.felt[0].second) << "both motors";
  Settings::set(Haptics::kSetting, 0);
  Haptics::pulse(1, 0.3f);
  EXPECT_EQ(rumbles.felt.size(), 1u);
  Settings::set(Haptics::kSetting, 1);
  unplug();
  Haptics::pulse(1, 0.3f);
  EXPECT_EQ(rumbles.felt.size(), 1u) << "an unplugged pad is not told";
}

TEST_F(SdlGamepad, KeyboardTabShiftTabAndArrowsMoveTheFocus) {
  key(SDL_SCANCODE_TAB, true);
  key(SDL_SCANCODE_TAB, false);
  frames(1);
  EXPECT_EQ(focus(), "Right");
  key(SDL_SCANCODE_TAB, true);
  key(SDL_SCANCODE_TAB, false);
  frames(1);
  EXPECT_EQ(focus(), "Left") << "round from the last";
  key(SDL_SCANCODE_LSHIFT, true);
  key(SDL_SCANCODE_TAB, true);
  key(SDL_SCANCODE_TAB, false);
  key(SDL_SCANCODE_LSHIFT, false);
  frames(1);
  EXPECT_EQ(focus(), "Right");
  key(SDL_SCANCODE_LSHIFT, true);
  key(SDL_SCANCODE_TAB, true);
  key(SDL_SCANCODE_TAB, false);
  key(SDL_SCANCODE_LSHIFT, false);
  frames(1);
  EXPECT_EQ(focus(), "Left");
  key(SDL_SCANCODE_RIGHT, true);
  frames(1);
  key(SDL_SCANCODE_RIGHT, false);
  key(SDL_SCANCODE_RETURN, true);
  key(SDL_SCANCODE_RETURN, false);
  frames(1);
  EXPECT_EQ(clicks["Right"], 1);
}

// The ring is drawn: a band of its yellow just outside the focused button once a key is
// used, and nothing there before it or after the mouse moves.
TEST_F(SdlGamepad, TheFocusRingIsDrawnAroundTheFocusedButtonOnlyAfterAKey) {
  // The right button's right edge is at x 290; the ring's band runs 6 to 11 pixels out.
  auto yellow = [](glm::vec3 c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f; };
  auto ringThere = [&] {
    const Bitmap frame = draw();
    // A band, not a fill: the button's own middle keeps its colour.
    EXPECT_FALSE(yellow(at(frame, 240, kHeight / 2)));
    return yellow(at(frame, 298, kHeight / 2));
  };
  EXPECT_FALSE(ringThere());
  key(SDL_SCANCODE_TAB, true);
  key(SDL_SCANCODE_TAB, false);
  frames(1);
  ASSERT_EQ(focus(), "Right");
  EXPECT_TRUE(ringThere());
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 10;
  SDL_PushEvent(&move);
  frames(1);
  move.motion.x = 20;
  SDL_PushEvent(&move);
  frames(1);
  EXPECT_FALSE(ringThere()) << "the mouse hid it";
}

}  // namespace
}  // namespace tt
