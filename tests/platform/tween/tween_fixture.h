#pragma once
// Frames of a known length through the real frame loop, so tweens see the game and real steps
// the loop gives them (time scale included).
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

#include <gtest/gtest.h>

namespace tt::test {

class TweenFixture : public ::testing::Test {
 protected:
  // Frames of 0.25 s: a 1 s tween is at a quarter, half, three quarters, then done.
  static constexpr double kFrame = 0.25;

  void frames(int n) {
    for (int i = 0; i < n; ++i) loop.frame();
  }

  Engine engine;
  HeadlessBackend backend{kFrame};
  FrameLoop loop{engine, backend};
};

}  // namespace tt::test
