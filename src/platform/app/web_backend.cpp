#include "platform/app/web_backend.h"

#include "platform/storage/files.h"

#include <emscripten.h>

namespace tt {

namespace {

// The run the animation frames drive; one per page.
GameRun* browserRun = nullptr;

void reportEnd(int code) {
  EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
}

void browserFrame() {
  if (browserRun->frame()) return;
  emscripten_cancel_main_loop();
  const int code = browserRun->finish();
  delete browserRun;
  browserRun = nullptr;
  reportEnd(code);
}

}  // namespace

bool WebBackend::init(Engine& engine, std::string& error) {
  // The files live in memory: a save reaches IndexedDB only through this copy (pre.js).
  setReplacedFileHook([](const std::string&) { EM_ASM({ Module.syncDataFolder(); }); });
  return SdlBackend::init(engine, error);
}

void WebBackend::render(Engine& engine) {
  SdlBackend::render(engine);
  // For the page and its measurements (bench/web): when the first frame was drawn, and how
  // many have been since.
  EM_ASM({
    if (!Module.framesDrawn) Module.firstFrameAt = performance.now();
    Module.framesDrawn = (Module.framesDrawn || 0) + 1;
  });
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
