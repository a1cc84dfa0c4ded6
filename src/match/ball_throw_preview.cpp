#include "match/ball_throw.h"

void ballThrow::updateAimPath() {
  aimPath.clear();
  aimHits = false;
}
