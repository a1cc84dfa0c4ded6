#pragma once
// Clocks for game code. Game time follows the time scale and stands still at scale 0; real
// time does not. Values come from the frame loop only, never from the wall clock, so a headless
// run with a fixed step replays exactly.
#include "platform/core/engine.h"

namespace tt {

struct Time {
  static float time() { return static_cast<float>(clock().time); }
  static float deltaTime() { return static_cast<float>(clock().deltaTime); }
  static float unscaledDeltaTime() { return static_cast<float>(clock().unscaledDeltaTime); }
  static float realtimeSinceStartup() { return static_cast<float>(clock().realtimeSinceStartup); }
  static float timeSinceLevelLoad() {
    return static_cast<float>(clock().time - clock().sceneLoadTime);
  }
  static float fixedDeltaTime() { return static_cast<float>(clock().fixedDeltaTime); }
  // Game time of the fixed steps run so far: inside FixedUpdate, the start of the coming step.
  static double fixedTime() { return clock().fixedTime; }
  // Game time, on the fixed steps' clock, at which this frame's input was seen.
  static double inputTime() { return clock().inputTime; }
  static float timeScale() { return static_cast<float>(clock().timeScale); }
  // Negative or non-finite scales are refused (kept at the old value).
  static void setTimeScale(float s);
  static uint64_t frameCount() { return clock().frameCount; }

 private:
  static Clock& clock() { return Engine::current().clock; }
};

}  // namespace tt
