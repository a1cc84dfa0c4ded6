/*
 * Turns frame times into a resolution scale: frame() smooths them, sums how long the average has
 * run long or fast, and steps scale_ between lowest_ and highest_, each step passing through
 * changed() to start measuring afresh.
 */
#include "platform/app/render_scale.h"

#include <algorithm>
#include <cmath>

namespace tt {

void RenderScale::setDensity(double devicePixelRatio) {
  const double d = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
  highest_ = std::min(d, settings_.cap);
  lowest_ = std::min(settings_.floor, highest_);
  scale_ = highest_;
  raiseWait_ = settings_.raiseAfter;
  sinceRaise_ = 1e9;
  changed();
  // Comes after changed(), which sets settle_ to the wait used after a step and would overwrite
  // this one.
  settle_ = settings_.settleAtStart;
}

void RenderScale::changed() {
  averaging_ = false;
  settle_ = settings_.settleAfterChange;
  longFor_ = fastFor_ = 0;
}

bool RenderScale::frame(double seconds) {
  if (!(seconds > 0) || seconds > 0.25) return false;
  sinceRaise_ += seconds;
  if (settle_ > 0) {
    settle_ -= seconds;
    return false;
  }
  // The first counted frame is taken whole, later ones by a tenth: 0.020 followed by 0.030 gives
  // 0.021.
  average_ = averaging_ ? average_ + (seconds - average_) * 0.1 : seconds;
  averaging_ = true;
  longFor_ = average_ > settings_.longFrame ? longFor_ + seconds : 0;
  fastFor_ = average_ < settings_.fastFrame ? fastFor_ + seconds : 0;
  if (longFor_ >= settings_.lowerAfter && scale_ > lowest_) {
    // A raise that could not be kept: the next one waits twice as long.
    if (sinceRaise_ < settings_.takenBackWithin) raiseWait_ = std::min(raiseWait_ * 2, settings_.raiseAfterMost);
    scale_ = std::max(lowest_, scale_ - settings_.step);
    changed();
    return true;
  }
  if (fastFor_ >= raiseWait_ && scale_ < highest_) {
    scale_ = std::min(highest_, scale_ + settings_.step);
    sinceRaise_ = 0;
    changed();
    return true;
  }
  return false;
}

}  // namespace tt
