#pragma once
// The browser backend (built by scripts/web with Emscripten): the SDL2 backend on SDL2's
// Emscripten driver with a GL ES 3.0 context, which the browser serves as WebGL 2.
//   - The page sizes the canvas (it fills the window); the drawable is its CSS size times the
//     render scale (render_scale.h: the screen's pixel density capped at 2, lowered while frames
//     run long). Touches arrive as SDL fingers, so the first finger is the pointer.
//   - A frame the same as the last draws nothing: the canvas goes on showing it.
//   - With --dt S the frame step is S, as headless, so an input script replays as it does
//     there; otherwise it is the real time between animation frames.
//   - The data folder lives in memory, loaded from IndexedDB before main (data/web/pre.js);
//     every file the game replaces there is copied back to IndexedDB at once.
//   - The browser owns the frame loop: runInBrowser hands the run to emscripten_set_main_loop.
//   - The page's life (data/web/life.js) reaches the game here: a lost WebGL context stops the
//     game until the browser gives it back, and then every GL object is made again; a hidden
//     page or the "turn your phone sideways" notice counts as leaving the window (a level
//     pauses); a touchcancel calls the press off; the safe-area insets keep the UI in.
#include "platform/app/render_scale.h"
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
  bool poll(RawInput& raw) override;
  void render(Engine& engine) override;

  enum class Graphics { Ready, Lost, Failed };
  // Before each frame: Lost while the page's WebGL context is (the renderer is let go, and the
  // game waits); once the browser restores it, every GL object is made again and the game goes
  // on, or Failed with `error` when that could not be done.
  Graphics graphics(std::string& error);

 protected:
  void updateSize() override;
  bool fingerCancelled(long long fingerId) override;

 private:
  double fixedStep_;  // 0: real time
  RenderScale scale_;
  double density_ = 0;         // the device pixel ratio scale_ was given
  double lastRenderAt_ = -1;   // ms (performance.now) of the last render
  bool lastDrew_ = false;      // ... and whether it drew anything
  bool lost_ = false;          // the renderer went with a lost context
  // Frames still drawn whatever they show: the page may have dropped its picture (shown again
  // after hidden, a new context), and a still frame would leave it blank.
  int redraw_ = 0;
  static constexpr int kRedrawFrames = 3;
};

// For runGame in the browser build: the browser backend from the command line.
std::unique_ptr<Backend> makeWebBackend(const Options& o);

// Runs `run` from the browser's animation frames and returns at once (0), or, for a run that
// could not start (`failedStart`), returns that code. Either way the page learns the exit code
// when the run ends (Module.onGameEnd(code), data/web/index.html).
int runInBrowser(std::unique_ptr<GameRun> run, std::optional<int> failedStart);

}  // namespace tt
