/*
 * Writes the game-time scale to the current engine's clock; zero is accepted.
 */
#include "platform/time/time.h"

#include <cmath>

namespace tt {

void Time::setTimeScale(float s) {
  if (!std::isfinite(s) || s < 0) return;
  clock().timeScale = s;
}

}  // namespace tt
