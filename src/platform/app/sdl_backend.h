#pragma once
// The desktop backend: an SDL2 window with a GL 3.3 core context, mouse and first-touch pointer,
// keys (Escape is the back key, F11 and Alt+Enter toggle full screen), gamepads through SDL's
// game controller API (plugged in or out at any time; their rumble is a haptics output), and the
// renderer.
//
// Window life: the window cannot be made smaller than kMinWidth x kMinHeight points, or than it
// was asked to be when that is less (every
// screen of the game lays out there, portrait included). A frame that changed nothing on the
// screen, twice running, lets the next poll sleep until an event comes or kIdleWaitMs pass, so
// a menu left alone costs next to nothing; this needs the damage the renderer reports when the
// window keeps its picture (windowKeepsPicture), and never applies on a fixed step. The browser backend
// (web_backend.h) is this one on SDL2's Emscripten driver with a GL ES 3.0 context.
#include "platform/app/backend.h"
#include "platform/app/options.h"
#include "platform/app/window_settings.h"
#include "platform/render/renderer.h"

#include <memory>
#include <string>

struct SDL_Window;
struct _SDL_GameController;

namespace tt {

struct SdlSettings {
  int width = 1280, height = 720;  // window size in screen points
  bool fullscreen = false;
  bool hidden = false;             // no visible window (tests); still a real GL context
  bool vsync = true;               // off for benchmarks
  bool gles = false;               // a GL ES 3.0 context (the browser's WebGL 2) instead of 3.3 core
  // Seconds per frame regardless of the clock (--dt), so a windowed replay and its screenshot
  // show the same moment as the headless run; 0 steps by real time.
  double fixedStep = 0;
  bool keepLastFrame = false;      // read each frame back before the swap, for screenshot()
  // Tell the game when the player leaves the window (RawInput::focusLost). Off for runs that
  // must play the same whatever the desktop does: a fixed step or a script (replays, shots).
  bool reportLeaving = true;
  // A full-screen switch by the player (F11, Alt+Enter, the settings screen) is written to the
  // settings file (WindowSetting::fullscreen). Off for runs that must not change the player's
  // settings (tests, replays).
  bool rememberWindow = true;
  std::string title = "Tin Toss";
  RenderSettings render;
};

class SdlBackend : public Backend, public WindowControls {
 public:
  explicit SdlBackend(SdlSettings s) : settings_(std::move(s)) {}
  ~SdlBackend() override;

  bool init(Engine& engine, std::string& error) override;
  double frameStep() override;
  bool poll(RawInput& raw) override;
  void render(Engine& engine) override;
  bool screenshot(const std::string& path, std::string& error) override;
  void shutdown() override;
  int64_t framesShown() const override { return shown_; }

  // Drawable size in pixels (larger than the window on high-DPI screens).
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  void toggleFullscreen();
  // WindowControls, for the settings screen.
  bool fullscreen() const override;
  void setFullscreen(bool on) override;
  bool vsync() const override { return settings_.vsync; }
  void setVsync(bool on) override;
  // Frames in a row that changed nothing on the screen (see the idle wait above).
  int idleFrames() const { return idleFrames_; }

  static constexpr int kMinWidth = 600, kMinHeight = 450;
  static constexpr int kIdleWaitMs = 100;
  // Puts the frame drawn last on the screen now, if it is still waiting to go out (see render).
  void showFrame();

 protected:
  // Reads the window's and the drawable's sizes (after a resize); the browser's backend sizes
  // its canvas to its render scale here.
  virtual void updateSize();
  // Whether the lift of finger `fingerId` SDL reports was the system taking the touch rather
  // than the finger letting go (the browser's touchcancel); SDL's events do not say.
  virtual bool fingerCancelled(long long fingerId) {
    (void)fingerId;
    return false;
  }
  const SdlSettings& settings() const { return settings_; }
  // The next frame step counts from now, not from the last frame (after a pause of the loop).
  void restartClock();

  Engine* engine_ = nullptr;
  int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;

 private:
  struct Pad {
    int instance;  // SDL's joystick instance id
    _SDL_GameController* controller;
    std::vector<Key> held;
    Vec2 stick;
  };
  Pad* findPad(int instance);
  void openPad(int deviceIndex);
  void closePad(int instance);
  void padKey(Pad& pad, Key k, bool down);
  void rumble(float strength, float seconds);
  // Holds copied-out frames to the display's rate (see render).
  void pace();
  bool paced() const { return settings_.vsync && settings_.fixedStep <= 0; }

  SdlSettings settings_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sizeBehind_ = false;  // the X server's window is not (yet) the size SDL reports
  uint64_t lastCounter_ = 0;
  bool drewFrame_ = false;
  // Frames are presented by copying the changed part of the window out (sdl_present.h), not
  // by swapping; exposed_: the screen lost the window's picture, the next copy is all of it.
  bool presentByCopy_ = false;
  bool exposed_ = true;
  int keptW_ = 0, keptH_ = 0;  // the size the driver's back buffer was made at
  uint64_t lastPresent_ = 0;
  bool pending_ = false;         // the last frame is not on the screen yet
  glm::ivec4 pendingPart_{0};  // the part of it to copy out (none: nothing changed)
  int64_t shown_ = 0;
  Bitmap lastFrame_;  // with keepLastFrame
  // The pointer between polls: held state, position, and a press that was released before the
  // frame saw it.
  bool mouseHeld_ = false;
  bool tapped_ = false;
  bool releasedOnFocusLoss_ = false;  // a press ended because the window lost focus
  bool pressLostToSdl_ = false;       // ... and SDL, its release lost, will drop the next press
  long long touchFinger_ = -1;  // the finger that drives the pointer, -1 none
  float px_ = 0, py_ = 0;       // drawable pixels, y up
  bool pointerPresent_ = false;
  std::vector<Key> held_, tappedKeys_;
  std::vector<Pad> pads_;
  bool padsStarted_ = false;
  int rumbleOutput_ = 0;  // the haptics output's id
  // Minimised (until restored, maximised or shown): render draws nothing and waits this long.
  bool minimised_ = false;
  int idleFrames_ = 0;
  static constexpr unsigned kMinimisedFrameMs = 50;
};

// For runGame: the desktop backend from the command line (--window, --fullscreen).
std::unique_ptr<Backend> makeSdlBackend(const Options& o);

// Caps the threads a software GL driver (Mesa's llvmpipe) draws with, unless the player set
// them (LP_NUM_THREADS). It sets an environment variable: call it first thing in main, before
// any other thread starts.
void capSoftwareDriverThreads();

}  // namespace tt
