/*
 * Builds a plan one ball at a time, handing evaluate whole plans that share the chosen throws and
 * differ in the last one. Each attempt starts from an empty plan with its own generator, while
 * best carries the result and the count of runs across attempts. Results depend on the order of
 * random draws, so adding, removing or reordering a draw changes which throws a level is given.
 */
#include "search.h"

#include <algorithm>
#include <random>

namespace solve {

namespace {

double clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

// Draws x in 0.05 to 0.95, y in 0.08 to 0.95 and speed in 1 to 4; a wait that is not zero lies
// between 0.2 and 3.
Throw randomThrow(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  Throw t;
  t.x = 0.05 + 0.9 * u(rng);
  t.y = 0.08 + 0.87 * u(rng);
  t.speed = 1 + 3 * u(rng);
  // Mostly at once; sometimes later, for shelves that move and cages a switch has opened.
  t.wait = u(rng) < 0.7 ? 0 : 0.2 + 2.8 * u(rng);
  return t;
}

Throw nearby(const Throw& t, std::mt19937_64& rng) {
  std::normal_distribution<double> n(0, 1);
  Throw c = t;
  c.x = clamp(t.x + 0.025 * n(rng), 0.01, 0.99);
  c.y = clamp(t.y + 0.025 * n(rng), 0.01, 0.99);
  c.speed = clamp(t.speed + 0.2 * n(rng), 1, 4);
  // A throw made at once stays so; only a wait already above zero is varied.
  if (t.wait > 0) c.wait = clamp(t.wait + 0.25 * n(rng), 0, 4);
  return c;
}

// Higher is better: cans down first, then how much of the rest was stirred, then sooner.
double score(const Outcome& o, const Throw& t) { return o.canCount * 1000.0 + o.moved * 10.0 - t.wait; }

}  // namespace

SearchResult searchLevel(const LevelInfo& level, const Evaluate& evaluate, const SearchLimits& limits,
                         const std::function<void(const std::string&)>& progress) {
  SearchResult best;
  auto left = [&] { return limits.budgetRuns - best.runs; };
  double bestScore = -1e300;

  // Once won, a few more attempts look for a win with fewer balls.
  int cap = level.balls, improving = 0;
  for (int attempt = 0; left() > 0 && cap > 0; ++attempt) {
    // The counter moves only after a win. With a limit of 2, a win on the first attempt allows two
    // more and the next one breaks out, whether or not those win.
    if (best.won && improving++ >= limits.fewerBallAttempts) break;
    // The seed depends on level and attempt alone: level 6, third attempt, gives 6 * 7919 + 2 =
    // 47516.
    std::mt19937_64 rng(static_cast<uint64_t>(level.level) * 7919u + static_cast<uint64_t>(attempt));
    std::vector<Throw> plan;
    Outcome planOutcome;
    while (static_cast<int>(plan.size()) < cap && left() > 0) {
      // Candidates for the next ball, tried in two rounds.
      std::vector<Throw> tried;
      // Runs parallel to tried: index i means the same candidate in both, across both rounds.
      std::vector<Outcome> results;
      // A batch is cut where the budget ends, so the last one is the same whoever runs it.
      auto run = [&](std::vector<Throw> next) {
        if (static_cast<int>(next.size()) > left()) next.resize(static_cast<size_t>(std::max(0, left())));
        // Having no budget left is not a failure; false is kept for a run that broke.
        if (next.empty()) return true;
        std::vector<std::vector<Throw>> plans;
        for (const Throw& t : next) {
          // Every candidate replays the earlier throws from the level start, so one run is charged
          // per candidate however long the plan is.
          plans.push_back(plan);
          plans.back().push_back(t);
        }
        std::vector<Outcome> out = evaluate(plans);
        best.runs += static_cast<int>(out.size());
        for (size_t i = 0; i < out.size(); ++i) {
          if (!out[i].ran) {
            // Ends the whole search. A win from an earlier attempt stays in best, so error and won
            // can both be set.
            best.error = out[i].error;
            return false;
          }
          tried.push_back(next[i]);
          results.push_back(out[i]);
        }
        return true;
      };
      // Gives the index of the win with the lowest finish time, the earlier one on a tie, or -1
      // when none won.
      auto winner = [&]() -> int {
        int w = -1;
        for (size_t i = 0; i < results.size(); ++i)
          if (results[i].won && (w < 0 || results[i].finishTime < results[static_cast<size_t>(w)].finishTime))
            w = static_cast<int>(i);
        return w;
      };
      std::vector<Throw> spread;
      for (int i = 0; i < limits.spread; ++i) spread.push_back(randomThrow(rng));
      if (!run(spread)) return best;
      // A win in the first round skips refining. Otherwise the default limits cost 80 + 4 * 8 =
      // 112 runs for this ball.
      if (winner() < 0) {
        std::vector<size_t> order(results.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Stable, so equal scores keep the order they were tried in and the same candidates get
        // refined each time.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return score(results[a], tried[a]) > score(results[b], tried[b]); });
        std::vector<Throw> refine;
        for (int k = 0; k < limits.refineBest && k < static_cast<int>(order.size()); ++k)
          for (int j = 0; j < limits.refineEach; ++j) refine.push_back(nearby(tried[order[static_cast<size_t>(k)]], rng));
        if (!run(refine)) return best;
      }
      int pick = winner();
      if (pick < 0) {
        // Index 0 exists only if limits.spread is at least 1; the loop condition has already made
        // sure of budget for one run.
        pick = 0;
        for (size_t i = 1; i < results.size(); ++i)
          if (score(results[i], tried[i]) > score(results[static_cast<size_t>(pick)], tried[static_cast<size_t>(pick)]))
            pick = static_cast<int>(i);
      }
      plan.push_back(tried[static_cast<size_t>(pick)]);
      planOutcome = results[static_cast<size_t>(pick)];
      if (progress)
        progress("attempt " + std::to_string(attempt + 1) + ", ball " + std::to_string(plan.size()) + ": " +
                 std::to_string(planOutcome.canCount) + "/" + std::to_string(level.totalCan) + " cans");
      if (planOutcome.won) {
        best.won = true;
        best.throws = plan;
        best.outcome = planOutcome;
        // Later attempts may use at most one ball less, so any later win can replace best without
        // a comparison. After a win with one ball the cap is 0 and the search ends.
        cap = static_cast<int>(plan.size()) - 1;
        break;
      }
    }
    // Compares whole attempts, so the last throw's wait is left out: 5 cans and 12 moved give
    // 5012. An equal score keeps the earlier plan.
    const double s = planOutcome.canCount * 1000.0 + planOutcome.moved;
    if (!best.won && s > bestScore) {
      bestScore = s;
      best.throws = plan;
      best.outcome = planOutcome;
    }
  }
  return best;
}

}  // namespace solve
