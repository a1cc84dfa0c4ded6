#pragma once
// The two leaderboard identifiers, given by the game-services console of the game's account and
// set at build time (CMake cache: TINTOSS_LEADERBOARD_HIGH_SCORE, TINTOSS_LEADERBOARD_SURVIVE_MODE).
#include "build_config.h"

struct GPResorse {
  static constexpr const char* leaderboard_high_score = TINTOSS_LEADERBOARD_HIGH_SCORE;    // level mode
  static constexpr const char* leaderboard_survive_mode = TINTOSS_LEADERBOARD_SURVIVE_MODE;  // timed mode
};
