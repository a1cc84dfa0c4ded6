#pragma once
// `tintoss solve --difficulty`: each level played by the careful player (careful_player.h) a
// number of times, each try with its own finger's error drawn from the seed, and the win rate,
// balls and stars it gets, against the curve the levels were designed to (difficulty.json in
// the scenes folder, written by tools/scenes/make_levels.py). It also plots the curve as SVG.
#include "run_pool.h"
#include "throw_script.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace solve {

struct DifficultyOptions {
  std::vector<int> levels;
  int tries = 40;
  uint64_t seed = 1;
  std::string svg;        // where the plot goes; empty: no plot
  std::string scenesDir;  // the folder of build.json and difficulty.json
};

// One careful try of a level.
struct CarefulTry {
  bool ran = false;
  std::string error;
  bool won = false;
  int balls = 0;       // throws made
  int stars = 0;       // by the finish time, when won
  int finishTime = 0;
  int hits = -1;       // the timed game: balls that hit a can (-1: not the timed game)
  std::vector<Throw> throws;  // what it played, as a stored solution's throws
};

// `tries` careful tries of `level`, try k with the seed derived from (seed, level, k); with
// `exact` the throws go where the preview was read, without a finger's error.
std::vector<CarefulTry> carefulTries(RunPool& pool, int level, int tries, uint64_t seed, bool exact = false);

// The designed curve: the careful player's win rate per level, and the rules it keeps.
struct DifficultyTargets {
  std::map<int, double> winRate;  // 0..1 by build index
  std::vector<int> bonus;         // the bonus stages' build indexes
  int firstLevels = 15;           // in levels 1..firstLevels ...
  double largestStep = 0.15;      // ... no level falls more than this below the one before
  double floor = 0.20;            // no level under this
  double bonusFloor = 0.80;       // no bonus stage under this
};

// Reads difficulty.json; false with "FILE: message".
bool readDifficultyTargets(const std::string& path, DifficultyTargets& out, std::string& error);

struct LevelRate {
  int level = 0;
  double rate = 0;  // share of tries won
};

// The rules of `targets` that `rates` (in level order) break, one line each naming the level.
std::vector<std::string> brokenRules(const std::vector<LevelRate>& rates, const DifficultyTargets& targets);

// Prints a line a level and the curve by ten-level bands; returns 0 when the rules of the
// targets hold, 1 when not, 2 when the levels cannot be played.
int runDifficulty(RunPool& pool, const DifficultyOptions& options);

}  // namespace solve
