#include "platform/app/sdl_backend.h"

#include "platform/app/sdl_present.h"
#include "platform/app/sdl_window_icon.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/haptics.h"
#include "platform/render/bitmap.h"
#include "platform/render/picture_cache.h"
#include "platform/render/render_system.h"
#include "platform/storage/settings_file.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace tt {

namespace {

bool mapKey(SDL_Scancode sc, Key& out) {
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:  // Android's back key arrives as this
      out = Key::Escape;
      return true;
    case SDL_SCANCODE_SPACE: out = Key::Space; return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
    case SDL_SCANCODE_F11: out = Key::F11; return true;
    case SDL_SCANCODE_LEFT: out = Key::Left; return true;
    case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
    case SDL_SCANCODE_UP: out = Key::Up; return true;
    case SDL_SCANCODE_DOWN: out = Key::Down; return true;
    case SDL_SCANCODE_TAB: out = Key::Tab; return true;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: out = Key::Shift; return true;
    case SDL_SCANCODE_W: out = Key::W; return true;
    case SDL_SCANCODE_S: out = Key::S; return true;
    case SDL_SCANCODE_EQUALS:  // the key that has + on it
    case SDL_SCANCODE_KP_PLUS: out = Key::Plus; return true;
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_KP_MINUS: out = Key::Minus; return true;
    default: return false;
  }
}

// A game controller's button as the game's key: B and Start are the back key.
bool mapPadButton(Uint8 button, Key& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = Key::PadA; return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: out = Key::Escape; return true;
    case SDL_CONTROLLER_BUTTON_X: out = Key::PadX; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = Key::PadY; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::PadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::PadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::PadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::PadRight; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = Key::PadLeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = Key::PadRightShoulder; return true;
    default: return false;
  }
}

// The stick's axis, -1..1, with the dead zone around its centre taken out (a resting stick
// reads a few percent off).
float stickAxis(Sint16 v) {
  constexpr float kDead = 0.2f;
  const float a = std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(a) < kDead) return 0;
  return (a - std::copysign(kDead, a)) / (1 - kDead);
}

}  // namespace

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::init(Engine& engine, std::string& error) {
  engine_ = &engine;
#ifdef __GLIBC__
  // Big buffers (pictures read and uploaded, the driver's own) go back to the system as soon as
  // they are freed, instead of glibc raising its threshold and keeping them in the heap: about
  // 8 MB off the windowed game's peak.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // But the heap itself is kept, not trimmed whenever its top is free: the software GL driver
  // frees and takes back megabytes every frame, and each give-back stops every core the
  // process runs on to flush its address map (a quarter of a frame of level 60).
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
  // Touches drive the pointer themselves; SDL's copies of them as mouse events would double it.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The user's cache folder exists before the GL driver starts: Mesa keeps its compiled shaders
  // beside ours, and gives up on its cache for the run when the folder above its own is missing
  // (a first start, a cleared cache), so the next start would compile them all again.
  if (const std::string cache = pictures::cacheFolder(); !cache.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
  }
  GlDriverPreload driver;
  if (!settings_.gles) driver.start();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
  }
  // With no display SDL falls back to a driver that shows nothing; a player would see a game
  // that runs on unseen. That driver only when asked for by name (SDL_VIDEODRIVER).
  if (const char* d = SDL_GetCurrentVideoDriver();
      d && (std::string_view(d) == "offscreen" || std::string_view(d) == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless, "
            "or SDL_VIDEODRIVER=offscreen for a window nobody sees";
    return false;
  }
  // Gamepads: the ones plugged in now arrive as added events on the first poll, like those
  // plugged in later. A machine without joystick support plays on with keys and the mouse.
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!padsStarted_) tt::log::warn("tintoss: no gamepads: %s\n", SDL_GetError());
  rumbleOutput_ = engine.subsystem<Haptics>().addOutput([this](float strength, float seconds) { rumble(strength, seconds); });
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings_.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, settings_.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  if (settings_.gles) settings_.render.dialect = GlslDialect::Es300;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene is drawn (and anti-aliased) offscreen; the window only receives the finished frame.
  // No depth buffer: with one, the software driver no longer takes its fast path for the copy
  // and the 2D batch drawn there.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  // The glyphs and sprites are read (or drawn) while the window and the GL driver load.
  std::future<RendererPictures> pictures = preparePictures(settings_.render);
  // The window's GL set-up below first waits for the driver the other thread is loading; work
  // that needs no window is done in that time instead of in the first frame.
  if (startupWork) startupWork();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (settings_.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.width,
                             settings_.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
#ifndef __EMSCRIPTEN__
  // The browser page has its own icon; a missing one here is said and the game goes on.
  if (std::string why; !setWindowIcon(window_, windowIconPath(), why))
    tt::log::warn("tintoss: window icon: %s\n", why.c_str());
#endif
  // No smaller than every screen lays out in, unless the window was asked smaller (--window).
  SDL_SetWindowMinimumSize(window_, std::min(kMinWidth, settings_.width), std::min(kMinHeight, settings_.height));
  context_ = SDL_GL_CreateContext(window_);
  driver.finish();
  if (!context_) {
    error = std::string(settings_.gles ? "cannot create a GL ES 3.0 context: " : "cannot create a GL 3.3 context: ") +
            SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0);
  // A software driver on X11: frames go out as the part of the window that changed.
  presentByCopy_ = !settings_.gles && canPresentByCopy();
  settings_.render.windowKeepsPicture = presentByCopy_ && settings_.render.drawToWindow;
  updateSize();
  keptW_ = drawW_;
  keptH_ = drawH_;
  // A software driver copies each picture uploaded on the processor, and clears each new
  // target there: a fifth of the first frame. A second context does it meanwhile.
  std::unique_ptr<GlWorker> worker = presentByCopy_ ? startGlxWorker() : nullptr;
  if (!engine.subsystem<RenderSystem>().initGl(settings_.render, &error, &pictures, std::move(worker),
                                               glm::ivec2(drawW_, drawH_)))
    return false;
  lastCounter_ = SDL_GetPerformanceCounter();
  setWindowControls(this);
  return true;
}

void SdlBackend::updateSize() {
  SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
  SDL_GetWindowSize(window_, &winW_, &winH_);
  // Frames copied out go to the window as the X server has it: drawn at a size SDL only
  // believes in (full screen that nothing carried out), the copy runs past the back buffer and
  // the X server ends the game. X11 has no points apart from pixels, so both sizes are that one.
  // Until the two agree, each poll asks again: the window manager may carry the switch out
  // later, with no event for a size SDL already reported.
  sizeBehind_ = false;
  if (int w = 0, h = 0; presentByCopy_ && currentWindowSize(w, h)) {
    sizeBehind_ = w != drawW_ || h != drawH_;
    drawW_ = winW_ = w;
    drawH_ = winH_ = h;
  }
  if (engine_ && drawW_ > 0 && drawH_ > 0) engine_->screenSize = Vec2(drawW_, drawH_);
}

void SdlBackend::restartClock() { lastCounter_ = SDL_GetPerformanceCounter(); }

double SdlBackend::frameStep() {
  const uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  if (settings_.fixedStep > 0) return settings_.fixedStep;
  // A frame held up by a window drag or a breakpoint must not fling the game forward.
  return std::min(dt, 0.1);
}

bool SdlBackend::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlBackend::setFullscreen(bool on) {
  if (!window_) return;
  if (on != fullscreen()) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    updateSize();
    exposed_ = true;
  }
  if (settings_.rememberWindow) Settings::set(WindowSetting::fullscreen, on ? 1 : 0);
}

void SdlBackend::toggleFullscreen() { setFullscreen(!fullscreen()); }

void SdlBackend::setVsync(bool on) {
  settings_.vsync = on;
  if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
  if (settings_.rememberWindow) Settings::set(WindowSetting::vsync, on ? 1 : 0);
}

bool SdlBackend::poll(RawInput& raw) {
  bool open = true;
  tappedKeys_.clear();
  tapped_ = false;
  bool pressedThisPoll = false;
  raw.pressPointKnown = false;
  raw.focusLost = false;
  raw.pointerCancelled = false;
  Uint32 pointerEventTicks = 0;  // SDL's time of the newest press or release (ms), 0: none
  // Window points to drawable pixels, and SDL's y-down to our y-up.
  auto toPixels = [&](float x, float y) {
    const float sx = winW_ > 0 ? static_cast<float>(drawW_) / static_cast<float>(winW_) : 1.0f;
    const float sy = winH_ > 0 ? static_cast<float>(drawH_) / static_cast<float>(winH_) : 1.0f;
    px_ = x * sx;
    py_ = static_cast<float>(drawH_) - y * sy;
    pointerPresent_ = true;
  };
  // Nothing changed on the screen lately: sleep until the player does something (or the wait
  // runs out, so clocks and timers still move). The event stays queued for the loop below.
  if (idleFrames_ >= 2 && paced() && !minimised_ && !mouseHeld_ && touchFinger_ < 0)
    SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) updateSize();
        if (ev.window.event == SDL_WINDOWEVENT_LEAVE && !mouseHeld_ && touchFinger_ < 0) pointerPresent_ = false;
        // Focus lost mid-press: SDL drops the mouse capture then, and the release goes to the
        // other window. The press ends here, as a release outside the window would.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseHeld_ || touchFinger_ >= 0)) {
          mouseHeld_ = false;
          touchFinger_ = -1;
          tapped_ = pressedThisPoll;
          pointerEventTicks = ev.window.timestamp;
          releasedOnFocusLoss_ = true;
        }
        // SDL still takes the left button for held when its release went elsewhere (the button
        // is up on the device), and drops the next press as a repeat: the release that follows
        // is then a whole click.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          pressLostToSdl_ = releasedOnFocusLoss_ && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) &&
                            !(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK);
        // The player went elsewhere: the game hears of it (a level pauses). A browser tab sent
        // to the background arrives as hidden (SDL's emscripten port, on visibilitychange).
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            ev.window.event == SDL_WINDOWEVENT_HIDDEN)
          raw.focusLost = settings_.reportLeaving;
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
        // The screen lost (part of) the window's picture: the next frame sends all of it.
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
            ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          exposed_ = true;
          minimised_ = false;
        }
        break;
      case SDL_KEYDOWN: {
        Key k;
        // F11, or Alt+Enter as on most desktops; the Enter of Alt+Enter is no key press for the game.
        const bool altEnter = (ev.key.keysym.scancode == SDL_SCANCODE_RETURN || ev.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                              (ev.key.keysym.mod & KMOD_ALT);
        if ((ev.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter) && !ev.key.repeat) toggleFullscreen();
        if (altEnter) break;
        if (mapKey(ev.key.keysym.scancode, k) && std::find(held_.begin(), held_.end(), k) == held_.end()) held_.push_back(k);
        break;
      }
      case SDL_KEYUP: {
        Key k;
        if (mapKey(ev.key.keysym.scancode, k)) {
          auto it = std::find(held_.begin(), held_.end(), k);
          if (it != held_.end()) {
            held_.erase(it);
            tappedKeys_.push_back(k);
          }
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: openPad(ev.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: closePad(ev.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        Key k;
        if (Pad* pad = findPad(ev.cbutton.which); pad && mapPadButton(ev.cbutton.button, k))
          padKey(*pad, k, ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = findPad(ev.caxis.which)) {
          const Uint8 axis = ev.caxis.axis;
          if (axis == SDL_CONTROLLER_AXIS_LEFTX) pad->stick.x = stickAxis(ev.caxis.value);
          if (axis == SDL_CONTROLLER_AXIS_LEFTY) pad->stick.y = -stickAxis(ev.caxis.value);  // SDL's y runs down
          if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            // Pulled past half way is held; let go below a quarter (no flicker at the edge).
            const Key k = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? Key::PadLeftTrigger : Key::PadRightTrigger;
            const bool held = std::find(pad->held.begin(), pad->held.end(), k) != pad->held.end();
            if (!held && ev.caxis.value > 16384) padKey(*pad, k, true);
            if (held && ev.caxis.value < 8192) padKey(*pad, k, false);
          }
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID && touchFinger_ < 0) toPixels(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && touchFinger_ < 0) {
          toPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
          mouseHeld_ = true;
          pressedThisPoll = true;
          pointerEventTicks = ev.button.timestamp;
          raw.pressPointKnown = true;
          raw.pressPoint = Vec2(px_, py_);
          releasedOnFocusLoss_ = pressLostToSdl_ = false;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
          toPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
          mouseHeld_ = false;
          tapped_ = pressedThisPoll;
          pointerEventTicks = ev.button.timestamp;
        } else if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && pressLostToSdl_ &&
                   touchFinger_ < 0) {
          toPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
          tapped_ = true;
        }
        if (ev.button.button == SDL_BUTTON_LEFT) releasedOnFocusLoss_ = pressLostToSdl_ = false;
        break;
      // Touch positions are 0..1 of the window; only the first finger down drives the pointer.
      case SDL_FINGERDOWN:
        if (touchFinger_ < 0 && !mouseHeld_) {
          touchFinger_ = static_cast<long long>(ev.tfinger.fingerId);
          pressedThisPoll = true;
          pointerEventTicks = ev.tfinger.timestamp;
          toPixels(ev.tfinger.x * static_cast<float>(winW_), ev.tfinger.y * static_cast<float>(winH_));
          raw.pressPointKnown = true;
          raw.pressPoint = Vec2(px_, py_);
        }
        break;
      case SDL_FINGERMOTION:
        if (static_cast<long long>(ev.tfinger.fingerId) == touchFinger_)
          toPixels(ev.tfinger.x * static_cast<float>(winW_), ev.tfinger.y * static_cast<float>(winH_));
        break;
      case SDL_FINGERUP:
        // Asked for every finger, so that each lift is matched with its own cancel.
        if (const bool cancelled = fingerCancelled(static_cast<long long>(ev.tfinger.fingerId));
            static_cast<long long>(ev.tfinger.fingerId) == touchFinger_) {
          toPixels(ev.tfinger.x * static_cast<float>(winW_), ev.tfinger.y * static_cast<float>(winH_));
          raw.pointerCancelled = cancelled;
          touchFinger_ = -1;
          tapped_ = pressedThisPoll;
          pointerEventTicks = ev.tfinger.timestamp;
        }
        break;
      default: break;
    }
  }
  if (sizeBehind_) updateSize();
  raw.pointerPresent = pointerPresent_;
  raw.pointer = Vec2(px_, py_);
  raw.pointerHeld = mouseHeld_ || touchFinger_ >= 0;
  // A press and release inside one frame: the frame loop sees a tap, not nothing.
  raw.pointerTapped = tapped_;
  if (pointerEventTicks != 0) {
    const Uint32 now = SDL_GetTicks();
    raw.pointerEventAge = now >= pointerEventTicks ? (now - pointerEventTicks) / 1000.0 : 0.0;
  }
  raw.keysHeld = held_;
  for (const Pad& pad : pads_)
    for (Key k : pad.held)
      if (std::find(raw.keysHeld.begin(), raw.keysHeld.end(), k) == raw.keysHeld.end()) raw.keysHeld.push_back(k);
  raw.keysTapped = tappedKeys_;
  raw.padStick = Vec2(0, 0);
  for (const Pad& pad : pads_)
    if (glm::length(pad.stick) > glm::length(raw.padStick)) raw.padStick = pad.stick;
  return open;
}

void SdlBackend::pace() {
  // Nothing waits for the display when frames are copied out: at the display's rate, as a swap
  // with vsync would be, unless the game runs on a fixed step (replays, benchmarks), as fast as
  // it can.
  if (!paced()) return;
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t next = lastPresent_ + freq / static_cast<uint64_t>(hz);
  const uint64_t now = SDL_GetPerformanceCounter();
  if (lastPresent_ && now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
  lastPresent_ = SDL_GetPerformanceCounter();
}

void SdlBackend::render(Engine& engine) {
  RenderSystem& rs = engine.subsystem<RenderSystem>();
  if (!rs.ready()) return;
  // Nobody sees a minimised window: the game runs on (paused, in a level) without drawing, a
  // few frames a second, and the first frame after the restore is sent whole (exposed_).
  if (minimised_) {
    SDL_Delay(kMinimisedFrameMs);
    return;
  }
  if (presentByCopy_ && (drawW_ != keptW_ || drawH_ != keptH_)) {
    // The software driver takes the window's new size at a swap only: one now, before the
    // frame is drawn at that size (it draws the window whole, and copies all of it out).
    showFrame();
    SDL_GL_SwapWindow(window_);
    keptW_ = drawW_;
    keptH_ = drawH_;
    exposed_ = true;
  }
  // The last frame goes out once this one is laid out and its scene sent, before it draws
  // into the window.
  rs.render(drawW_, drawH_, [this] { showFrame(); });
  rs.renderer().present(drawW_, drawH_);
  if (settings_.keepLastFrame) lastFrame_ = rs.renderer().readFrame();
  if (presentByCopy_) {
    glm::ivec4 d = rs.renderer().damage();
    if (exposed_ || !settings_.render.windowKeepsPicture) d = glm::ivec4(0, 0, drawW_, drawH_);
    exposed_ = false;
    pending_ = true;
    pendingPart_ = d;
    idleFrames_ = d.z > 0 && d.w > 0 ? 0 : idleFrames_ + 1;
    // Copying out waits for the software driver to finish drawing. Running flat out, the copy
    // waits for the next frame instead, as a GPU driver's swap returns at once: the driver's
    // threads draw this frame while the game steps the next and sends its scene. Held to the
    // display's rate, and for the first frame, it goes out now.
    if (shown_ > 0 && !paced()) {
      glFlush();
    } else {
      showFrame();
      pace();
    }
  } else {
    SDL_GL_SwapWindow(window_);
    ++shown_;
  }
  drewFrame_ = true;
}

void SdlBackend::showFrame() {
  if (!presentByCopy_ || !pending_) return;
  // The screen lost the window's picture since it was drawn: all of it, and then the screen
  // has it again.
  if (exposed_) pendingPart_ = glm::ivec4(0, 0, keptW_, keptH_);
  exposed_ = false;
  if (pendingPart_.z > 0 && pendingPart_.w > 0)
    presentByCopy(pendingPart_.x, pendingPart_.y, pendingPart_.z, pendingPart_.w);
  // A frame that changed nothing is on the screen as it is.
  ++shown_;
  pending_ = false;
}

bool SdlBackend::screenshot(const std::string& path, std::string& error) {
  if (!drewFrame_ || !engine_) {
    error = "no frame was drawn";
    return false;
  }
  if (settings_.keepLastFrame) return writePng(lastFrame_, path, &error);
  const Bitmap img = engine_->subsystem<RenderSystem>().renderer().readFrame();
  return writePng(img, path, &error);
}

SdlBackend::Pad* SdlBackend::findPad(int instance) {
  for (Pad& p : pads_)
    if (p.instance == instance) return &p;
  return nullptr;
}

void SdlBackend::openPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    tt::log::warn("tintoss: gamepad %d: %s\n", deviceIndex, SDL_GetError());
    return;
  }
  const int instance = static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)));
  // The pads there at the start can be announced twice (the subsystem's start, then the poll).
  if (findPad(instance)) {
    SDL_GameControllerClose(c);
    return;
  }
  pads_.push_back({instance, c, {}, Vec2(0, 0)});
}

void SdlBackend::closePad(int instance) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->instance != instance) continue;
    // What it held is let go: a pad pulled out mid-aim does not hold the throw for ever.
    for (Key k : it->held) tappedKeys_.push_back(k);
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    return;
  }
}

void SdlBackend::padKey(Pad& pad, Key k, bool down) {
  auto it = std::find(pad.held.begin(), pad.held.end(), k);
  if (down && it == pad.held.end()) pad.held.push_back(k);
  if (!down && it != pad.held.end()) {
    pad.held.erase(it);
    tappedKeys_.push_back(k);
  }
}

void SdlBackend::rumble(float strength, float seconds) {
  const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
  const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
  // A pad without motors says so and feels nothing; nothing to tell the player.
  for (const Pad& p : pads_) SDL_GameControllerRumble(p.controller, level, level, ms);
}

void SdlBackend::shutdown() {
  if (windowControls() == this) setWindowControls(nullptr);
  if (engine_ && rumbleOutput_) {
    if (auto* h = engine_->findSubsystem<Haptics>()) h->removeOutput(rumbleOutput_);
    rumbleOutput_ = 0;
  }
  for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsStarted_ = false;
  if (context_) showFrame();
  if (engine_ && context_) {
    if (auto* rs = engine_->findSubsystem<RenderSystem>()) rs->shutdownGl();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (context_ || window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  context_ = nullptr;
  window_ = nullptr;
}

void capSoftwareDriverThreads() {
  // llvmpipe draws each scene on one thread per core. A frame the game draws again in part is a
  // few dozen of its 64-pixel tiles, and with more than about ten threads, waking and gathering
  // them takes longer than they save. On 15 cores ten made the heavy levels 15 % faster and a
  // throw 30 %, and a frame drawn whole (the camera moving) 9 % slower.
  constexpr unsigned kThreads = 10;
  if (std::getenv("LP_NUM_THREADS") || std::thread::hardware_concurrency() <= kThreads) return;
  setenv("LP_NUM_THREADS", std::to_string(kThreads).c_str(), 0);
}

std::unique_ptr<Backend> makeSdlBackend(const Options& o) {
  SdlSettings s;
  s.width = o.windowWidth;
  s.height = o.windowHeight;
  // A run that replays or takes a picture plays the same whatever the player chose, and changes
  // none of it.
  const bool ownRun = !o.dtGiven && o.script.empty() && o.screenshot.empty();
  s.rememberWindow = ownRun;
  s.fullscreen = o.fullscreen || (ownRun && Settings::getBool(WindowSetting::fullscreen));
  if (ownRun) s.vsync = Settings::getBool(WindowSetting::vsync);
  if (o.dtGiven) s.fixedStep = o.dt;
  // The frame goes straight to the window; a screenshot is read from it before each swap.
  s.render.drawToWindow = true;
  s.keepLastFrame = !o.screenshot.empty();
  s.reportLeaving = !o.dtGiven && o.script.empty();
  return std::make_unique<SdlBackend>(s);
}

}  // namespace tt
