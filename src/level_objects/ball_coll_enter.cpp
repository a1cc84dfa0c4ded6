/*
 * Sets the tracker's bonusStage flag once, or does nothing without a tracker.
 */
#include "level_objects/ball_coll_enter.h"

#include "match/player_health.h"

void ballCollEnter::Start() {
  if (playerHealth::instance) playerHealth::instance->bonusStage = true;
}
