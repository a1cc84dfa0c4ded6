#include "level_objects/magic_ball.h"

#include "match/ball_throw.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/time/time.h"

#include <limits>

void magicBall::OnMouseUp() {
  isThrow = true;
  releasedAt_ = tt::Time::inputTime();
  releaseTime = float(releasedAt_) + releasTimeRat;
}

void magicBall::FixedUpdate() {
  if (!isThrow) return;
  // Let go on the ball: the throw kept it on its spot, and so does the split.
  if (const auto* t = gameObject().getComponent<ballThrow>(); t && !t->isThrow) {
    isThrow = false;
    return;
  }
  // In the first step that runs past the due time, but never in the step the release itself
  // goes into: a delay of 0 splits on the step after the throw's push, not with it.
  const double start = tt::Time::fixedTime(), end = start + tt::Time::fixedDeltaTime();
  if (!(end > releaseTime + 1e-4) || !(start > releasedAt_ + 1e-9)) return;
  // i goes on counting the steps after the split, as the split counter does; it stops at the
  // top of its range rather than wrap round to a second split after a year of frames.
  const bool first = i == 0;
  if (i < std::numeric_limits<int>::max()) ++i;
  if (!first) return;
  tt::Engine& engine = gameObject().engine();
  const tt::Quat none(1, 0, 0, 0);
  if (magicBallLeft && leftPos) engine.instantiate(*magicBallLeft, leftPos->transform().position(), none);
  if (magicBallRight && rightPos) engine.instantiate(*magicBallRight, rightPos->transform().position(), none);
}

void magicBall::reflect(tt::TypeBuilder<magicBall>& b) {
  b.field("magicBallLeft", &magicBall::magicBallLeft)
      .field("magicBallRight", &magicBall::magicBallRight)
      .field("leftPos", &magicBall::leftPos)
      .field("rightPos", &magicBall::rightPos)
      .field("releasTimeRat", &magicBall::releasTimeRat)
      .field("releaseTime", &magicBall::releaseTime)
      .field("isThrow", &magicBall::isThrow)
      .field("i", &magicBall::i);
}

void magicBall::validate(const magicBall& self, tt::ComponentReport& r) {
  const std::pair<const char*, bool> parts[] = {{"magicBallLeft", bool(self.magicBallLeft)},
                                                 {"magicBallRight", bool(self.magicBallRight)},
                                                 {"leftPos", bool(self.leftPos)},
                                                 {"rightPos", bool(self.rightPos)}};
  for (const auto& [field, set] : parts)
    if (!set) r.field(field, "is not set, so that part of the split is never made");
}
