/*
 * Ties each timed-mode class to the exact type string scene files give.
 */
#include "timed_mode/register_timed_mode.h"

#include "timed_mode/can_score_ad.h"
#include "timed_mode/time_level_manager.h"

void registerTimedModeComponents(tt::Registry& r) {
  r.add<TimeLevelManager>("TimeLevelManager");
  r.add<canScoreAd>("canScoreAd");
}
