#include "level_objects/magic_ball.h"

#include "platform/core/engine.h"
#include "platform/time/time.h"

#include <limits>

void magicBall::OnMouseUp() {
  isThrow = true;
  releaseTime = tt::Time::time() + releasTimeRat;
}

void magicBall::Update() {
  // Strictly later: a delay of 0 splits on the first frame after the release, not in its own.
  if (!isThrow || !(tt::Time::time() > releaseTime)) return;
  // i goes on counting the frames after the split, as the split counter does; it stops at the
  // top of its range rather than wrap round to a second split after a year of frames.
  const bool first = i == 0;
  if (i < std::numeric_limits<int>::max()) ++i;
  if (!first) return;
  tt::Engine& engine = gameObject().engine();
  const tt::Quat none(1, 0, 0, 0);
  if (magicBallLeft && leftPos) engine.instantiate(*magicBallLeft, leftPos->transform().position(), none);
  if (magicBallRight && rightPos) engine.instantiate(*magicBallRight, rightPos->transform().position(), none);
}
