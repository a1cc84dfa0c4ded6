#include "platform/app/frame_loop.h"

#include "platform/core/scene_manager.h"
#include "platform/time/routine.h"

// Each platform library the frame drives is compiled in when the build has it (CMake sets these).
#ifdef TT_HAVE_INPUT
#include "platform/input/input.h"
#endif
#ifdef TT_HAVE_PHYSICS
#include "platform/physics/physics_world.h"
#endif
#ifdef TT_HAVE_TWEEN
#include "platform/tween/tween.h"
#endif
#ifdef TT_HAVE_AUDIO
#include "platform/audio/audio_system.h"
#endif

#include <algorithm>
#include <cmath>

namespace tt {

bool FrameLoop::frame() {
  Clock& c = engine_.clock;

  sceneFailed_ = false;

  // 1. Input.
  RawInput raw;
  const bool open = backend_.poll(raw);
  if (beforeInput) beforeInput(raw);
#ifdef TT_HAVE_INPUT
  engine_.subsystem<InputSystem>().beginFrame(raw);
#endif

  // 2. Scene load asked for last frame.
  if (engine_.scenes().hasPending()) {
    if (!engine_.scenes().applyPending(error_)) {
      sceneFailed_ = true;
      return false;
    }
    if (afterSceneLoad) afterSceneLoad();
  }

  // Clocks. A real step that is not a finite, non-negative number is treated as 0.
  double real = backend_.frameStep();
  if (!std::isfinite(real) || real < 0) real = 0;
  const double game = real * c.timeScale;
  const double lastReal = c.unscaledDeltaTime;  // the span this frame's input came in
  c.unscaledDeltaTime = real;
  c.accumulator += game;
  ++c.frameCount;

  // The game time at which this frame's input was seen: the pointer callbacks below run
  // before the fixed steps, so a release seen now can act on the first step that begins at or
  // after it (Clock::inputTime), whatever the frame step.
  // A device that dates its events moves that moment back to when the finger lifted, within
  // the last frame.
  const double stepsStart = c.fixedTime + (c.accumulator - game);
  const double age = std::isfinite(raw.pointerEventAge) ? std::clamp(raw.pointerEventAge, 0.0, lastReal) : 0.0;
  c.inputTime = stepsStart - age * c.timeScale;
  c.deltaTime = game;

  // 3. Pointer, against the world as the player saw it (the last frame drawn).
  engine_.runStarts();
#ifdef TT_HAVE_INPUT
  engine_.subsystem<InputSystem>().dispatchPointer();
#endif
  // Real time moves on after the pointer, so a wait a release starts (the next ball, a second
  // after the throw) counts from the moment the release was seen, at any frame step.
  c.realtimeSinceStartup += real;

  // 4. Fixed steps. What a FixedUpdate makes (a split ball's parts) starts before the step it
  // was made in, so its first push goes into that step at every frame rate.
  engine_.runStarts();
  fixedSteps_ = 0;
  const double eps = 1e-9;  // 1/60 s frames add up to 0.02 only within rounding
  const double frameStart = c.time;
  while (c.accumulator + eps >= c.fixedDeltaTime && fixedSteps_ < kMaxFixedStepsPerFrame) {
    c.inFixedStep = true;
    c.deltaTime = c.fixedDeltaTime;
    // Inside a step the game clock reads the time the step runs to, not the frame's start.
    c.time = frameStart + (c.fixedTime + c.fixedDeltaTime - stepsStart);
    engine_.runFixedUpdate();
    engine_.runStarts();
#ifdef TT_HAVE_PHYSICS
    if (auto* p = engine_.findSubsystem<PhysicsWorld>()) p->fixedStep();
#endif
    c.accumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    ++fixedSteps_;
  }
  c.inFixedStep = false;
  // A frame so slow that 8 steps do not cover it drops the rest: the game slows down rather
  // than spiralling.
  if (fixedSteps_ == kMaxFixedStepsPerFrame && c.accumulator > c.fixedDeltaTime)
    c.accumulator = std::fmod(c.accumulator, c.fixedDeltaTime);

  // The frame's own step from here on.
  c.time = frameStart + game;
  c.deltaTime = game;

  // 5. Start and Update.
  engine_.runStarts();
  engine_.runUpdate();

  // 6. Routines and delayed calls.
  if (auto* s = engine_.findSubsystem<Scheduler>()) s->run();

  // 7. Tweens.
#ifdef TT_HAVE_TWEEN
  if (auto* t = engine_.findSubsystem<TweenSystem>()) t->advance(game, real);
#endif

  // 8. Late update, audio, render.
  engine_.runLateUpdate();
#ifdef TT_HAVE_AUDIO
  // Made on the first frame even when nothing plays yet, so a recording covers the whole run.
  engine_.subsystem<AudioSystem>().update(real);
#endif
  backend_.render(engine_);

  // 9. Deferred destruction.
  engine_.endFrame();
  return open && !engine_.quitRequested;
}

}  // namespace tt
