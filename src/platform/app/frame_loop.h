#pragma once
// One frame of the game, the same on every backend:
//   1. input snapshot              2. pending scene load
//   3. pointer callbacks (UI first, then the collider under the pointer), against the world as
//      it was drawn last frame, i.e. as the player saw it when pressing
//   4. fixed steps of 0.02 s game time (at most 8): FixedUpdate, Start of what it made, one
//      physics step, its events
//   5. Start of new components, then Update
//   6. routines and delayed calls  7. tweens
//   8. LateUpdate, audio, render (3D, UI, immediate GUI)
//   9. end of frame: deferred destruction
// The pointer comes before the steps so that a throw does not depend on the frame step: a push
// asked for on a release lands in the first step that begins at or after the moment the
// release was seen (Clock::inputTime), at 10 frames a second as at 144.
// Components that appear before the fixed steps are started before them too, so no FixedUpdate
// reaches a component whose Start has not run. Contacts may: an object copied inside a
// physics step's events can touch something in the next one before its Start.
#include "platform/app/backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/input/raw_input.h"

#include <functional>
#include <vector>

namespace tt {

class FrameLoop {
 public:
  FrameLoop(Engine& engine, Backend& backend);

  static constexpr int kMaxFixedStepsPerFrame = 8;

  // Runs one frame. False when the window was closed, quit was asked for, or a scene failed to
  // load (then `error()` says why, the previous scene is still there, and the next frame goes
  // on with it if the caller wants).
  bool frame();
  const DataError& error() const { return error_; }
  bool sceneLoadFailed() const { return sceneFailed_; }
  // Called right after the input snapshot, before anything reads it (the script player).
  std::function<void(RawInput&)> beforeInput;
  // Called after the scene load of step 2 (so scripts can time events from the scene start).
  std::function<void()> afterSceneLoad;
  int fixedStepsLastFrame() const { return fixedSteps_; }

 private:
  Engine& engine_;
  Backend& backend_;
  DataError error_;
  bool sceneFailed_ = false;
  int fixedSteps_ = 0;
};

}  // namespace tt
