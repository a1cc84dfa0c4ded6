#include "platform/app/web_backend.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/storage/files.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tt {

namespace {

// The run the animation frames drive, and its backend; one per page.
GameRun* browserRun = nullptr;
WebBackend* browserBackend = nullptr;

void reportEnd(int code) {
  EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
}

void endRun(int code) {
  emscripten_cancel_main_loop();
  browserRun->finish();
  delete browserRun;
  browserRun = nullptr;
  browserBackend = nullptr;
  reportEnd(code);
}

void browserFrame() {
  if (browserBackend) {
    std::string error;
    switch (browserBackend->graphics(error)) {
      case WebBackend::Graphics::Lost: return;  // nothing runs until the context is back
      case WebBackend::Graphics::Failed:
        tt::log::error("tintoss: the graphics could not be restored: %s\n", error.c_str());
        endRun(1);
        return;
      case WebBackend::Graphics::Ready: break;
    }
  }
  if (browserRun->frame()) return;
  emscripten_cancel_main_loop();
  const int code = browserRun->finish();
  delete browserRun;
  browserRun = nullptr;
  browserBackend = nullptr;
  reportEnd(code);
}

// The page's side of its life (data/web/life.js), 0 when the page has none.
int lifeInt(const char* what) {
  return EM_ASM_INT({ var l = Module.tintossLife; return l ? l[UTF8ToString($0)]() | 0 : 0; }, what);
}

}  // namespace

bool WebBackend::init(Engine& engine, std::string& error) {
  // The files live in memory: a save reaches IndexedDB only through this copy (pre.js).
  setReplacedFileHook([](const std::string&) { EM_ASM({ Module.syncDataFolder(); }); });
  browserBackend = this;
  return SdlBackend::init(engine, error);
}

void WebBackend::updateSize() {
  SdlBackend::updateSize();  // the window in CSS pixels; SDL's drawable at the full density
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || !(cssW > 0) ||
      !(cssH > 0))
    return;
  if (const double density = emscripten_get_device_pixel_ratio(); density != density_) {
    density_ = density;
    scale_.setDensity(density);
  }
  const double s = scale_.scale();
  const int w = std::max(1, static_cast<int>(std::lround(cssW * s)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * s)));
  int cw = 0, ch = 0;
  emscripten_get_canvas_element_size("#canvas", &cw, &ch);
  // SDL sized the canvas to the density on a resize; the render scale has the last word.
  if (cw != w || ch != h) emscripten_set_canvas_element_size("#canvas", w, h);
  drawW_ = w;
  drawH_ = h;
  if (!engine_) return;
  engine_->screenSize = Vec2(w, h);
  // The notch and the rounded corners, CSS pixels from each edge (env(safe-area-inset-*)).
  const double px = static_cast<double>(w) / cssW;
  auto inset = [&](int side) {
    return static_cast<float>(px * EM_ASM_DOUBLE({ var l = Module.tintossLife; return l ? l.inset($0) : 0; }, side));
  };
  engine_->safeArea = SafeArea{inset(0), inset(1), inset(2), inset(3)};
  EM_ASM({ Module.renderScale = $0; }, s);
}

bool WebBackend::fingerCancelled(long long fingerId) {
  return EM_ASM_INT({ var l = Module.tintossLife; return l ? l.takeCancel($0) : 0; }, static_cast<double>(fingerId)) != 0;
}

bool WebBackend::poll(RawInput& raw) {
  const bool open = SdlBackend::poll(raw);
  // The page was hidden or covered by the rotate notice since the last frame (life.js): as
  // leaving the window. Taken even when not reported, so an old one does not come later. Only
  // a fixed step ignores it: a script's dumps are how a page is watched (tests/web).
  if (lifeInt("takeLeaving") && fixedStep_ <= 0) raw.focusLost = true;
  // The insets changed without a resize (the page went to full screen, say).
  if (lifeInt("takeInsetsChanged")) updateSize();
  if (lifeInt("takeShown")) redraw_ = kRedrawFrames;
  return open;
}

WebBackend::Graphics WebBackend::graphics(std::string& error) {
  if (!engine_) return Graphics::Ready;
  RenderSystem& rs = engine_->subsystem<RenderSystem>();
  if (lifeInt("graphicsLost")) {
    // Its objects are gone with the context: let go of their names (every GL call is a no-op
    // on a lost context, so deleting them costs nothing and keeps no stale one).
    if (rs.ready()) rs.shutdownGl();
    lost_ = true;
    return Graphics::Lost;
  }
  if (!lost_) return Graphics::Ready;
  // A new context behind the same canvas: WebGL's extensions are enabled afresh, and then
  // everything the renderer made, made again.
  EM_ASM({
    var c = GL.currentContext;
    if (c) {
      c.initExtensionsDone = false;
      GL.initExtensions(c);
    }
  });
  if (!rs.rebuildGl(&error)) {
    // Lost again while it was being rebuilt: the next restore tries again.
    if (lifeInt("graphicsLost")) return Graphics::Lost;
    return Graphics::Failed;
  }
  lost_ = false;
  lastDrew_ = false;
  redraw_ = kRedrawFrames;
  // The time the game stood still is no frame step.
  restartClock();
  EM_ASM({ if (Module.tintossLife) Module.tintossLife.restored(); });
  return Graphics::Ready;
}

void WebBackend::render(Engine& engine) {
  RenderSystem& rs = engine.subsystem<RenderSystem>();
  if (redraw_ > 0 && rs.ready()) {
    rs.renderer().forgetShownFrame();
    --redraw_;
  }
  SdlBackend::render(engine);
  const bool drew = rs.ready() && rs.renderer().damage().z > 0;
  // For the page and its measurements (bench/web): when the first frame was drawn, how many
  // have been since, and how many of them drew nothing (the same as the one before).
  EM_ASM({
    if (!Module.framesDrawn) Module.firstFrameAt = performance.now();
    Module.framesDrawn = (Module.framesDrawn || 0) + 1;
    if (!$0) Module.framesStill = (Module.framesStill || 0) + 1;
  }, drew);
  // The time from a drawn frame to the next says what drawing costs at this scale.
  const double now = emscripten_get_now();
  if (lastDrew_ && lastRenderAt_ >= 0 && scale_.frame((now - lastRenderAt_) / 1000.0)) updateSize();
  lastRenderAt_ = now;
  lastDrew_ = drew;
}

double WebBackend::frameStep() {
  const double real = SdlBackend::frameStep();  // keeps the real clock's reading current
  return fixedStep_ > 0 ? fixedStep_ : real;
}

std::unique_ptr<Backend> makeWebBackend(const Options& o) {
  SdlSettings s;
  s.width = o.windowWidth;
  s.height = o.windowHeight;
  s.gles = true;
  // The browser paces frames to the display whatever the swap interval says.
  s.vsync = false;
  // A frame the same as the last draws nothing: the canvas keeps showing what was drawn into
  // it last. (Not drawn straight into the canvas: the scene kept for the next frames there
  // came out black in Chromium's WebGL for the main menu.)
  s.render.windowShowsLastFrame = true;
  // A background tab arrives as a hidden window (SDL's emscripten port, on visibilitychange).
  s.reportLeaving = !o.dtGiven && o.script.empty();
  return std::make_unique<WebBackend>(s, o.dtGiven ? o.dt : 0.0);
}

int runInBrowser(std::unique_ptr<GameRun> run, std::optional<int> failedStart) {
  if (failedStart) {
    reportEnd(*failedStart);
    return *failedStart;
  }
  browserRun = run.release();
  // 0 frames a second: one frame per requestAnimationFrame. Not simulating an infinite loop:
  // main returns and the page keeps the runtime alive.
  emscripten_set_main_loop(browserFrame, 0, 0);
  return 0;
}

}  // namespace tt
