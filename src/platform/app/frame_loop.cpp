#include "platform/app/frame_loop.h"

#include "platform/core/scene_manager.h"
#include "platform/time/routine.h"

// Each platform library the frame drives is compiled in when the build has it (CMake sets these).
#ifdef TT_HAVE_INPUT
#include "platform/input/input.h"
#endif
#if defined(TT_HAVE_INPUT) && defined(TT_HAVE_CAMERA)
#include "platform/render/camera.h"  // the ray under the pointer, for input's 3D pick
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

FrameLoop::FrameLoop(Engine& engine, Backend& backend) : engine_(engine), backend_(backend) {
#if defined(TT_HAVE_INPUT) && defined(TT_HAVE_CAMERA)
  engine_.subsystem<InputSystem>().setScreenRay([](Vec2 screen) -> std::optional<InputSystem::ScreenRay> {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return InputSystem::ScreenRay{cam->screenPointToRay(screen), cam->farClipPlane};
  });
#endif
}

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
  c.unscaledDeltaTime = real;
  c.accumulator += game;
  ++c.frameCount;

  // The frame's steps simulate the span that has just gone by, and its input came during that
  // span: the pointer callbacks below run before the steps, so a release acts on the first
  // step that begins at or after the moment it happened (Clock::inputTime), whatever the frame
  // step. A device (or a script) that dates its events says how long before the frame's end
  // that was; undated, it is the frame's end.
  const double stepsStart = c.fixedTime + (c.accumulator - game);
  const double age = std::isfinite(raw.pointerEventAge) ? std::clamp(raw.pointerEventAge, 0.0, real) : 0.0;
  c.inputTime = c.fixedTime + c.accumulator - age * c.timeScale;
  c.deltaTime = game;

  // 3. Pointer, against the world as the player saw it (the last frame drawn), with the clocks
  // at the moment of the event: a wait a release starts (the next ball, a second after the
  // throw) counts from then.
  engine_.runStarts();
  const double frameStart = c.time;
  c.time = frameStart + game - age * c.timeScale;
  c.realtimeSinceStartup += real - age;
#ifdef TT_HAVE_INPUT
  engine_.subsystem<InputSystem>().dispatchPointer();
#endif
  c.realtimeSinceStartup += age;
  c.time = frameStart;

  // 4. Fixed steps. What a FixedUpdate makes (a split ball's parts) starts before the step it
  // was made in, so its first push goes into that step at every frame rate.
  engine_.runStarts();
  fixedSteps_ = 0;
  const double eps = 1e-9;  // 1/60 s frames add up to 0.02 only within rounding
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
