#pragma once
// The browser backend (built by scripts/web with Emscripten): the SDL2 backend on SDL2's
// Emscripten driver with a GL ES 3.0 context, which the browser serves as WebGL 2.
//   - The page sizes the canvas (it fills the window); the drawable follows it at the screen's
//     pixel density. Touches arrive as SDL fingers, so the first finger is the pointer.
//   - With --dt S the frame step is S, as headless, so an input script replays as it does
//     there; otherwise it is the real time between animation frames.
//   - The data folder lives in memory, loaded from IndexedDB before main (data/web/pre.js);
//     every file the game replaces there is copied back to IndexedDB at once.
//   - The browser owns the frame loop: runInBrowser hands the run to emscripten_set_main_loop.
#include "platform/app/run.h"
#include "platform/app/sdl_backend.h"

#include <memory>
#include <optional>

namespace tt {

class WebBackend : public SdlBackend {
 public:
  WebBackend(SdlSettings s, double fixedStep) : SdlBackend(std::move(s)), fixedStep_(fixedStep) {}
  bool init(Engine& engine, std::string& error) override;
  double frameStep() override;
  void render(Engine& engine) override;

 private:
  double fixedStep_;  // 0: real time
};

// For runGame in the browser build: the browser backend from the command line.
std::unique_ptr<Backend> makeWebBackend(const Options& o);

// Runs `run` from the browser's animation frames and returns at once (0), or, for a run that
// could not start (`failedStart`), returns that code. Either way the page learns the exit code
// when the run ends (Module.onGameEnd(code), data/web/index.html).
int runInBrowser(std::unique_ptr<GameRun> run, std::optional<int> failedStart);

}  // namespace tt
