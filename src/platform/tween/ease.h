#pragma once
// Easing curves: progress in 0..1 to eased progress (0 at 0, 1 at 1; OutBack overshoots).
namespace tt {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine, OutBack };

float ease(Ease e, float t);

}  // namespace tt
