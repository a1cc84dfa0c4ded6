#pragma once
// The search for throws that win a level. Greedy over the balls: from the throws chosen so far,
// try a spread of random throws for the next ball, then small changes around the best few, and
// keep the one that brought down the most cans (ties: the one that moved most of the rest).
// A level won before its balls run out is tried a few more times for a win with fewer balls;
// one that is not won starts again with other random throws until its budget of runs is spent.
// The random throws come from a generator seeded by the level number, the candidates go out in
// batches whose size only the limits set, and the budget counts runs, not time: the result does
// not depend on how many runs go at once nor on how fast the machine is.
#include "throw_script.h"

#include <functional>
#include <string>
#include <vector>

namespace solve {

// What one run showed at its end.
struct Outcome {
  bool ran = false;        // false: the run itself failed (`error`)
  std::string error;
  int canCount = 0;
  int totalCan = 0;
  bool won = false;
  int finishTime = 0;      // whole seconds on the level clock at the win
  int moved = 0;           // bodies there at the start that moved or went since, and presses
                           // on a stopper that has not given way yet
};

struct LevelInfo {
  int level = 0;
  int balls = 6;     // the spawner's ball count
  int totalCan = 0;
};

// Runs each plan (throws from the level start) and says how it ended, in the plans' order; the
// plans of one call may run at the same time.
using Evaluate = std::function<std::vector<Outcome>(const std::vector<std::vector<Throw>>& plans)>;

struct SearchResult {
  bool won = false;
  std::vector<Throw> throws;
  Outcome outcome;   // of the winning plan, or of the best plan when none won
  int runs = 0;      // plans evaluated, never more than the budget
  std::string error; // a run that failed outright (a broken level) stops the search
};

// Runs a level may take. Hard levels such as 6 and 33 take about 9,000 (their fewer-ball tries
// included); this leaves them more than twice that, about what five minutes of six processes
// used to give, and an easy level (2, 20) takes 1,500.
constexpr int kDefaultBudgetRuns = 25000;

struct SearchLimits {
  int budgetRuns = kDefaultBudgetRuns;  // plans evaluated per level, all attempts together
  int spread = 80;      // random throws tried per ball
  int refineBest = 4;   // how many of them are refined
  int refineEach = 8;   // changes tried around each
  int fewerBallAttempts = 2;  // after a win, attempts at winning with one ball less
};

SearchResult searchLevel(const LevelInfo& level, const Evaluate& evaluate, const SearchLimits& limits,
                         const std::function<void(const std::string&)>& progress = nullptr);

}  // namespace solve
