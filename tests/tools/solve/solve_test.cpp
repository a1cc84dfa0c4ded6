/*
 * Checks the level solver's pieces one by one: reading level lists and stored solutions, the
 * difficulty curve's rules, the timing of throws, the search for winning throws and the hash of a
 * level's scene. The search sees a level only through an Evaluate callback, which takes a batch of
 * plans and returns one outcome per plan in the same order. That lets a small geometric toy stand
 * in for the game, played on one thread or on many. The tests that need files write them under a
 * temporary folder named by the process id, so runs at the same time don't share one.
 */
#include "difficulty.h"
#include "search.h"
#include "solve_command.h"
#include "throw_script.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace solve {
namespace {

// Accepted lists come out in ascending order whatever order they were typed in: "62-63,1,2-3"
// gives 1, 2, 3, 62, 63. A reversed range such as "3-1" is rejected, not read backwards.
TEST(LevelListTest, RangesAndListsOfBuildIndexes) {
  struct Case {
    const char* text;
    std::vector<int> levels;  // empty: rejected
  };
  const Case cases[] = {
      {"1-3", {1, 2, 3}},   {"7", {7}},      {"62-63,1,2-3", {1, 2, 3, 62, 63}},
      {"3-1", {}},          {"1-", {}},      {"a-b", {}},
      {"", {}},             {"1,,2", {}},    {"-4", {}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    std::string err;
    const bool ok = parseLevelList(c.text, got, err);
    EXPECT_EQ(ok, !c.levels.empty()) << c.text;
    // The list is compared only on success; a rejected text promises just its message, not what is
    // left in the output.
    if (ok) EXPECT_EQ(got, c.levels) << c.text;
    else EXPECT_NE(err.find("--levels takes"), std::string::npos) << err;
  }
}

TEST(SolutionFileTest, HeaderReadsBackAndAPlainScriptIsRejected) {
  Solution s;
  s.level = 12;
  s.balls = 1;
  s.stars = 3;
  s.finishTime = 4;
  s.sceneHash = "0123456789abcdef";
  // The script comes from the real generator, so the round trip below covers text of the form the
  // solver stores.
  s.script = throwScript({Throw{0.4, 0.6, 2.5, 0}}, Timing::kDecided);
  std::string err;
  const auto back = parseSolution(solutionFile(s), err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->level, 12);
  EXPECT_EQ(back->balls, 1);
  EXPECT_EQ(back->stars, 3);
  EXPECT_EQ(back->finishTime, 4);
  EXPECT_EQ(back->sceneHash, s.sceneHash);
  EXPECT_EQ(back->script, s.script) << "the replayed script is the one written";
  EXPECT_EQ(back->robustWins, -1) << "a run never weighed says so";
  EXPECT_FALSE(parseSolution(s.script, err));
  EXPECT_NE(err.find("not a stored solution"), std::string::npos);

  // The two weighing numbers travel together in the header, and adding them must leave the script
  // below it unchanged.
  s.robustWins = 27;
  s.robustOf = 32;
  const auto weighed = parseSolution(solutionFile(s), err);
  ASSERT_TRUE(weighed) << err;
  EXPECT_EQ(weighed->robustWins, 27);
  EXPECT_EQ(weighed->robustOf, 32);
  EXPECT_EQ(weighed->script, s.script);
}

// The designed curve's rules: the floor, the largest step in the first levels (only between
// neighbours), and the bonus stages' own floor.
TEST(DifficultyTest, TheCurvesRulesNameTheLevelsThatBreakThem) {
  // Only the bonus list is set here; the floor of 20 % and the last level of the step rule, 15,
  // are the defaults of DifficultyTargets.
  DifficultyTargets t;
  t.bonus = {62};
  struct Case {
    std::vector<LevelRate> rates;
    std::vector<std::string> broken;  // the start of each line
  };
  // A fall of 10 points between neighbours passes (85 to 75), one of 20 is reported (95 to 75).
  // The floor itself is allowed: level 41 at exactly 20 % passes while level 40 at 19 % does not.
  const Case cases[] = {
      {{{1, 0.95}, {2, 0.85}, {3, 0.75}, {62, 0.9}}, {}},
      {{{1, 0.95}, {2, 0.75}}, {"level 2: 75 %, 20 points below level 1"}},
      {{{14, 0.90}, {15, 0.70}, {16, 0.40}}, {"level 15: 70 %, 20 points below level 14"}},  // 16 is past 15
      {{{1, 0.95}, {3, 0.70}}, {}},  // not neighbours
      {{{40, 0.19}, {41, 0.20}}, {"level 40: 19 %, under the floor of 20 %"}},
      {{{15, 0.80}, {62, 0.10}, {16, 0.78}}, {"bonus stage 62: 10 %"}},  // a bonus stage is no step
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = brokenRules(c.rates, t);
    ASSERT_EQ(got.size(), c.broken.size()) << (got.empty() ? "" : got[0]);
    // rfind with position 0 can match only at the very start, so this is a starts-with test and
    // the rest of each line may be worded freely.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.broken[i], 0), 0u) << got[i];
  }
}

TEST(DifficultyTest, ADamagedCurveFileIsNamed) {
  const fs::path dir = fs::temp_directory_path() / ("tt-curve-" + std::to_string(getpid()));
  fs::create_directories(dir);
  DifficultyTargets t;
  std::string err;
  EXPECT_FALSE(readDifficultyTargets((dir / "none.json").string(), t, err));
  EXPECT_NE(err.find("none.json: cannot open"), std::string::npos) << err;
  // Three kinds of damage: JSON cut short, a level key that is not a number, and a file without
  // its win rates.
  for (const char* text : {"{", "{\"careful_win_rate\": {\"x\": 0.5}}", "{\"floor\": 0.2}"}) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream((dir / "bad.json").string()) << text;
    EXPECT_FALSE(readDifficultyTargets((dir / "bad.json").string(), t, err)) << text;
    EXPECT_NE(err.find("bad.json: "), std::string::npos) << err;
  }
  std::ofstream((dir / "good.json").string()) << R"({"careful_win_rate": {"1": 0.95, "62": 0.9}, "bonus": [62], "floor": 0.25})";
  // A fresh object, so nothing left in t by the failed reads can make the checks below pass.
  DifficultyTargets good;
  ASSERT_TRUE(readDifficultyTargets((dir / "good.json").string(), good, err)) << err;
  EXPECT_DOUBLE_EQ(good.winRate.at(1), 0.95);
  EXPECT_EQ(good.bonus, std::vector<int>{62});
  EXPECT_DOUBLE_EQ(good.floor, 0.25);
  fs::remove_all(dir);
}

// Only the second throw asks for an extra wait, 1.5 s, which comes on top of the hold and the
// second until the next ball.
TEST(ThrowScriptTest, EachBallWaitsForTheOneBefore) {
  const std::vector<Throw> throws = {Throw{0.5, 0.5, 2, 0}, Throw{0.5, 0.5, 2, 1.5}, Throw{0.5, 0.5, 2, 0}};
  const std::vector<double> at = pressTimes(throws);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_DOUBLE_EQ(at[0], Timing::kFirstPress);
  // The next ball comes 1 s after a release: no press may come before it.
  EXPECT_GT(at[1] - at[0], Timing::kHold + 1.0 + 1.5);
  EXPECT_GT(at[2] - at[1], Timing::kHold + 1.0);
  // The star limits are inclusive: up to 15 gives three stars, 16 to 25 two, and 26 is the first
  // with one.
  EXPECT_EQ(starsFor(15), 3);
  EXPECT_EQ(starsFor(16), 2);
  EXPECT_EQ(starsFor(25), 2);
  EXPECT_EQ(starsFor(26), 1);
}

// A toy level: cans at points of the screen, each knocked down by a throw that lands near it at
// a speed within its band; the search must find them in few balls.
struct ToyLevel {
  struct Target {
    // The position is in the same screen units as a throw's x and y; lo and hi bound the speed,
    // both ends included.
    double x, y, lo, hi;
  };
  std::vector<Target> targets;
  // Counts plans played, not batches, so it can be compared with the search's own run count.
  int calls = 0;

  // The outcome depends on the plan alone and no member is changed, so threads may share one level
  // and a repeated plan gives the same result. Each plan starts with all cans standing, and a can
  // hit twice counts once. The stir count ignores speed, so a well-aimed throw at the wrong speed
  // still scores there.
  Outcome play(const std::vector<Throw>& plan) const {
    std::vector<bool> down(targets.size(), false);
    for (const Throw& t : plan)
      for (size_t i = 0; i < targets.size(); ++i)
        if (std::hypot(t.x - targets[i].x, t.y - targets[i].y) < 0.06 && t.speed >= targets[i].lo &&
            t.speed <= targets[i].hi)
          down[i] = true;
    Outcome o;
    o.ran = true;
    o.totalCan = static_cast<int>(targets.size());
    for (bool d : down) o.canCount += d;
    o.won = o.canCount == o.totalCan;
    o.finishTime = static_cast<int>(plan.size()) * 2;
    // Near misses stir the stack, which is what leads the refinement.
    for (const Throw& t : plan)
      for (const Target& g : targets)
        if (std::hypot(t.x - g.x, t.y - g.y) < 0.15) ++o.moved;
    return o;
  }
  // The callback keeps a pointer to this level, which must outlive it.
  Evaluate evaluator() {
    return [this](const std::vector<std::vector<Throw>>& plans) {
      std::vector<Outcome> out;
      for (const auto& p : plans) out.push_back(play(p));
      calls += static_cast<int>(plans.size());
      return out;
    };
  }
};

TEST(SearchTest, FindsThrowsThatWinAndReportsALevelThatCannotBe) {
  // The cans lie more than 0.12 apart, twice the hit radius, so no throw can down two of them and
  // a win takes at least three balls.
  ToyLevel toy{{{0.3, 0.6, 1.0, 2.5}, {0.7, 0.5, 2.0, 4.0}, {0.5, 0.8, 1.5, 3.5}}};
  SearchLimits limits;
  // LevelInfo holds the level, its balls and its cans, in that order.
  const SearchResult r = searchLevel(LevelInfo{9, 6, 3}, toy.evaluator(), limits);
  ASSERT_TRUE(r.won);
  EXPECT_LE(r.throws.size(), 4u) << "one ball a can, and a spare at most";
  EXPECT_TRUE(toy.play(r.throws).won) << "the throws returned are the ones that won";
  const SearchResult again = searchLevel(LevelInfo{9, 6, 3}, toy.evaluator(), limits);
  ASSERT_EQ(again.throws.size(), r.throws.size()) << "the same level gives the same throws";
  for (size_t i = 0; i < r.throws.size(); ++i) EXPECT_EQ(again.throws[i].x, r.throws[i].x);

  // Four cans and three balls: not winnable; the search gives up at its budget with its best.
  ToyLevel hard{{{0.2, 0.5, 1, 4}, {0.4, 0.5, 1, 4}, {0.6, 0.5, 1, 4}, {0.8, 0.5, 1, 4}}};
  limits.budgetRuns = 2000;
  const SearchResult lost = searchLevel(LevelInfo{10, 3, 4}, hard.evaluator(), limits);
  EXPECT_FALSE(lost.won);
  EXPECT_EQ(lost.runs, 2000) << "the whole budget, and not a run more";
  // The toy's own count confirms the figure the search reports about itself.
  EXPECT_EQ(hard.calls, 2000);
  EXPECT_EQ(lost.throws.size(), 3u);
  // With cans 0.2 apart each ball downs at most one, so three of four is the best three balls can
  // reach.
  EXPECT_EQ(lost.outcome.canCount, 3);
}

// The toy level's plans played on `jobs` threads, each taking the next plan left, so they end in
// another order each time; every plan asked for is kept in the order the search asked.
Evaluate onThreads(const ToyLevel& toy, int jobs, std::vector<std::vector<Throw>>& asked) {
  return [&toy, jobs, &asked](const std::vector<std::vector<Throw>>& plans) {
    // Recorded on the calling thread before any worker starts, so the list needs no lock and keeps
    // the search's order.
    asked.insert(asked.end(), plans.begin(), plans.end());
    // Sized in advance: each worker writes only the slots it claimed, so outcomes line up with
    // their plans whichever finishes first.
    std::vector<Outcome> out(plans.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
      threads.emplace_back([&] {
        // The atomic increment hands out each index once. With 5 plans and 3 threads, indexes 0 to
        // 4 are played, then each thread draws one of 5, 6 and 7 and stops.
        for (size_t i; (i = next++) < plans.size();) out[i] = toy.play(plans[i]);
      });
    // The workers use locals of this call by reference, so all must have ended before it returns.
    for (auto& t : threads) t.join();
    return out;
  };
}

// Compares exactly, with no tolerance: the number of threads must not change even the last bit of
// a throw.
bool same(const std::vector<Throw>& a, const std::vector<Throw>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].speed != b[i].speed || a[i].wait != b[i].wait) return false;
  return true;
}

TEST(SearchTest, TheSameBudgetFindsTheSameThrowsHoweverManyRunAtOnce) {
  const ToyLevel three{{{0.3, 0.6, 1.0, 2.5}, {0.7, 0.5, 2.0, 4.0}, {0.5, 0.8, 1.5, 3.5}}};
  const ToyLevel four{{{0.2, 0.5, 1, 4}, {0.4, 0.5, 1, 4}, {0.6, 0.5, 1, 4}, {0.8, 0.5, 1, 4}}};
  struct Case {
    const char* what;
    const ToyLevel& toy;
    LevelInfo level;
    int budget;
    bool won;
  };
  const Case cases[] = {
      {"won well within the budget", three, {9, 6, 3}, kDefaultBudgetRuns, true},
      {"the budget ends in the middle of the second ball's batch", three, {9, 6, 3}, 150, false},
      {"never won: the whole budget is spent", four, {10, 3, 4}, 1000, false},
  };
  for (const Case& c : cases) {
    SearchLimits limits;
    limits.budgetRuns = c.budget;
    std::vector<std::vector<Throw>> firstAsked;
    SearchResult first;
    // One job must come first, since its result is the reference for the other two.
    for (int jobs : {1, 3, 16}) {
      std::vector<std::vector<Throw>> asked;
      const SearchResult r = searchLevel(c.level, onThreads(c.toy, jobs, asked), limits);
      // The toys are const here and can't count calls, so the recorded plans serve as the count.
      EXPECT_EQ(r.runs, static_cast<int>(asked.size())) << c.what;
      EXPECT_LE(r.runs, c.budget) << c.what;
      if (jobs == 1) {
        first = r;
        firstAsked = std::move(asked);
        continue;
      }
      EXPECT_EQ(r.won, first.won) << c.what << ", " << jobs << " jobs";
      EXPECT_EQ(r.runs, first.runs) << c.what << ", " << jobs << " jobs";
      EXPECT_TRUE(same(r.throws, first.throws)) << c.what << ", " << jobs << " jobs";
      EXPECT_EQ(r.outcome.canCount, first.outcome.canCount) << c.what << ", " << jobs << " jobs";
      // Stops the test on a length mismatch, which keeps the indexing below in range.
      ASSERT_EQ(asked.size(), firstAsked.size()) << c.what << ", " << jobs << " jobs";
      for (size_t i = 0; i < asked.size(); ++i)
        ASSERT_TRUE(same(asked[i], firstAsked[i])) << c.what << ", " << jobs << " jobs: plan " << i;
    }
    EXPECT_EQ(first.won, c.won) << c.what;
    if (!c.won) {
      // A win may stop early, but a search that loses must have used its budget to the last run.
      EXPECT_EQ(first.runs, c.budget) << c.what;
    }
  }
}

TEST(SearchTest, ARunThatFailsStopsTheSearchWithItsError) {
  Evaluate broken = [](const std::vector<std::vector<Throw>>& plans) {
    std::vector<Outcome> out(plans.size());
    // Only the first plan of the batch fails; the others count as run, so one error among good
    // outcomes must be enough to stop.
    out[0].error = "level_03.json:12: unknown key";
    for (size_t i = 1; i < out.size(); ++i) out[i].ran = true;
    return out;
  };
  const SearchResult r = searchLevel(LevelInfo{3, 6, 5}, broken, SearchLimits{});
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.error, "level_03.json:12: unknown key");
}

TEST(SceneHashTest, FollowsTheLevelAndItsIncludesWhereverTheCheckoutIs) {
  const fs::path root = fs::temp_directory_path() / ("tt_hash_" + std::to_string(::getpid()));
  // Writes one small checkout: a level, the prefab it includes by a path relative to itself, and a
  // prefab it does not use.
  auto make = [&](const fs::path& dir) {
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "prefabs");
    std::ofstream(dir / "levels/level_01.json") << R"({ "objects": [ { "include": "../prefabs/common.json" } ] })";
    std::ofstream(dir / "prefabs/common.json") << R"({ "objects": [ { "name": "Floor" } ] })";
    std::ofstream(dir / "prefabs/unused.json") << R"({ "objects": [] })";
  };
  make(root / "a");
  make(root / "b");
  std::string err;
  // Every call shares err, so after a failure it holds the message checked at the end.
  auto hash = [&](const char* which) {
    return sceneHash((root / which / "levels/level_01.json").string(), (root / which).string(), err);
  };
  // Checkout a is never edited, so this hash stays the reference while b is changed step by step.
  const std::string a = hash("a");
  ASSERT_FALSE(a.empty()) << err;
  EXPECT_EQ(hash("b"), a) << "two checkouts of the same files agree";
  std::ofstream(root / "b/prefabs/unused.json") << R"({ "objects": [ { "name": "X" } ] })";
  EXPECT_EQ(hash("b"), a) << "a file the level does not include";
  std::ofstream(root / "b/prefabs/common.json") << R"({ "objects": [ { "name": "Floor", "tag": "wall" } ] })";
  EXPECT_NE(hash("b"), a) << "an included prefab";
  // JSON cut short: the hash comes back empty, which is how failure is told, and the message names
  // the file and its line.
  std::ofstream(root / "b/levels/level_01.json") << R"({ "objects": [ )";
  EXPECT_TRUE(hash("b").empty());
  EXPECT_NE(err.find("level_01.json:1"), std::string::npos) << err;
  fs::remove_all(root);
}

}  // namespace
}  // namespace solve

