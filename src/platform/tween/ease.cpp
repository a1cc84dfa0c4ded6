/*
 * Maps a tween's progress to eased progress with one closed formula per curve, leaving input
 * outside 0..1 unclamped.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace tt {

float ease(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The halves meet at t = 0.5: 2 * 0.25 and -1 + 3 * 0.5 both give 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InOutSine: return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutBack: {
      const float s = 1.70158f, u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

}  // namespace tt
