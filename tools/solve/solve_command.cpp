/*
 * Turns the command line into plays of the game and a printed verdict for each level.
 * runSolveCommand parses the options, hashes the scenes and starts one RunPool; then the
 * difficulty run takes over, or level threads take levels in turn and hand them to solveOne or
 * checkOne. Solving keeps a weighed stored run that still wins, or else gathers winning
 * candidates, weighs them under small errors and stores the first that replays to a win at three
 * frame steps. Checking only reads the stored files. The threads share the pool and the Progress
 * display.
 */
#include "solve_command.h"

#include "careful_player.h"
#include "difficulty.h"
#include "game_run.h"
#include "run_pool.h"
#include "search.h"
#include "throw_script.h"

#include "platform/app/options.h"
#include "platform/app/run.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_manager.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif

namespace fs = std::filesystem;

namespace solve {

// Doubles the set from 1024 up to 65536 processors until the kernel's mask fits. When the affinity
// cannot be read, it falls back on hardware_concurrency(), which may return 0 for "unknown"; hence
// the floor of 1.
int usableProcessors() {
#ifdef __linux__
  // A machine or container may give this process fewer processors than it has (taskset,
  // cgroup cpusets): as many game processes as those, not one per core.
  for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const int rc = sched_getaffinity(0, size, set);
    const int count = rc == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (rc == 0) return std::max(1, count);
    if (errno != EINVAL) break;  // EINVAL: the mask is wider than this set
  }
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {

// Result lines go to stdout and the status to stderr, so redirecting stdout keeps just the
// results. The level threads call in concurrently, and m_ guards active_ and done_.
class Progress {
 public:
  explicit Progress(size_t total) : total_(total), tty_(isatty(STDERR_FILENO)), start_(Clock::now()) {}

  void begin(int level) {
    std::lock_guard<std::mutex> l(m_);
    active_[level] = "";
    show();
  }
  void note(int level, const std::string& what) {
    std::lock_guard<std::mutex> l(m_);
    active_[level] = what;
    // Without a terminal each show() adds a whole line, so notes are stored but not printed; a log
    // then gets one status line when a level begins and one when it ends.
    if (tty_) show();
  }
  void end(int level, const std::string& line) {
    std::lock_guard<std::mutex> l(m_);
    active_.erase(level);
    ++done_;
    // Wipes the status first, or the result would be written over its remains on a shared
    // terminal. The flush of stdout below must come before show() draws the status again.
    if (tty_) std::fprintf(stderr, "\r\033[K");
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    show();
  }
  void finish() {
    std::lock_guard<std::mutex> l(m_);
    if (tty_) std::fprintf(stderr, "\r\033[K");
  }

 private:
  // Takes no lock itself: callers already hold m_, and locking this non-recursive mutex again
  // would hang.
  void show() {
    std::string s = "solving";
    if (active_.empty()) s += " -";
    for (auto& [lvl, what] : active_) {
      s += " " + std::to_string(lvl);
      // The detail of a step appears only while a single level is in progress, which keeps the
      // redrawn status short.
      if (tty_ && active_.size() == 1 && !what.empty()) s += " (" + what + ")";
    }
    s += " | " + std::to_string(done_) + "/" + std::to_string(total_) + " done | " + duration(secondsSince(start_));
    if (tty_) std::fprintf(stderr, "\r\033[K%s", s.c_str());
    else std::fprintf(stderr, "%s\n", s.c_str());
    std::fflush(stderr);
  }

  std::mutex m_;
  std::map<int, std::string> active_;
  size_t total_, done_ = 0;
  bool tty_;
  Clock::time_point start_;
};

struct Settings {
  std::vector<int> levels;
  bool allLevels = false;  // every scene of the build list kept in levels/ (levels and bonus stages)
  bool timedGame = false;  // --levels timed: the timed game's scene
  // 0 means not given: runSolveCommand then puts usableProcessors() here. The parser refuses an
  // explicit 0, so the two cases cannot be confused.
  int jobs = 0;
  int budget = kDefaultBudgetRuns;  // runs per level
  bool check = false;
  bool difficulty = false;  // play each level as a careful player, --tries times
  // Used by --difficulty only; a solve takes kCarefulCandidateTries careful tries whatever this
  // says.
  int tries = 40;
  // Feeds the careful player both in --difficulty and when a solve gathers its candidates, so
  // another seed can lead to another stored run.
  uint64_t seed = 1;
  std::string svg;          // the difficulty curve's plot
  bool fresh = false;
  std::string scenesDir;  // as given; empty: the game's own
  std::string out;        // where solutions go; empty: <scenes>/solutions
  std::string game;       // the game binary (this one unless told)
  bool help = false;      // --help: print usage() and do nothing else
};

// Built on each call because it quotes the processor count of this machine and the default budget.
std::string usage() {
  return "usage: tintoss solve --levels A-B[,C-D...]|all [--jobs N] [--budget RUNS] [--fresh] [--scenes DIR] [--out DIR]\n"
         "       tintoss solve --check --levels A-B[,C-D...]|all [--jobs N] [--scenes DIR] [--out DIR]\n"
         "       tintoss solve --difficulty --levels A-B[,C-D...]|all [--tries N] [--seed N] [--svg FILE] [--jobs N]\n"
         "Finds throws that win each level and stores them as input scripts (of the careful player's\n"
         "winning runs, the one that wins most often with every release moved by a finger's error;\n"
         "a search when it never wins); with --check, replays\n"
         "the stored ones; with --difficulty, plays each level as a careful player would (aiming\n"
         "with the preview, a finger's error of 1 % of the width, 2 % of the height and 0.1 on the\n"
         "speed) and compares its wins with the designed curve (<scenes>/difficulty.json).\n"
         "Exits 0 when every level is solved (replays and wins; keeps the curve's rules), 1 when\n"
         "not, 2 for bad options or scenes.\n"
         "  --levels LIST  build indexes: 1-60,62 or all (every scene in levels/), or timed\n"
         "                 (the timed game, with --difficulty); required\n"
         "  --check        replay the stored solutions instead of searching (default: search)\n"
         "  --jobs N       game processes at once, 1 to 256 (default: the processors this\n"
         "                 process may use, " + std::to_string(usableProcessors()) + " here)\n"
         "  --budget RUNS  plays of a level the search may take before it gives up (default " +
         std::to_string(kDefaultBudgetRuns) +
         ");\n"
         "                 the same budget finds the same throws for any --jobs, on any machine\n"
         "  --difficulty   the careful player's win rates instead of a search\n"
         "  --tries N      careful tries a level, 1 to 10000 (default 40)\n"
         "  --seed N       the careful player's seed; the same seed plays the same tries (default 1)\n"
         "  --svg FILE     with --difficulty, plot the curve there (docs/difficulty.svg) and write\n"
         "                 the figures beside it (docs/difficulty.json, for the README's table)\n"
         "  --fresh        search again even where a stored solution still wins (default: keep it)\n"
         "  --scenes DIR   the folder of build.json (default: the data root's scenes/)\n"
         "  --out DIR      where solutions go (default: <scenes>/solutions)\n"
         "  --game FILE    the game binary that plays the levels (default: this one)\n"
         "  -h, --help     print this and exit\n"
         "The game processes get the data root of this one (--data-root, TINTOSS_DATA_ROOT; see\n"
         "tintoss --help).\n";
}

// Stops at the first bad option, with its message in `error`. `s` may be partly filled by then, so
// callers must not use it after a false.
bool parseSettings(const std::vector<std::string>& args, Settings& s, std::string& error) {
  bool haveLevels = false;
  tt::OptionReader r(args);
  while (r.next()) {
    const std::string& a = r.name();
    std::string v;
    if (r.isStray()) {
      error = "unexpected argument \"" + a + "\" after --";
      return false;
    } else if (a == "--help" || a == "-h") {
      if (!r.flag(error)) return false;
      s.help = true;
      // Returns before the tests at the end, so --help works without --levels, and options after
      // it are not looked at.
      return true;
    } else if (a == "--levels") {
      if (!r.value(v, error)) return false;
      if (v == "all") s.allLevels = true;
      else if (v == "timed") s.timedGame = true;
      else if (!parseLevelList(v, s.levels, error)) return false;
      haveLevels = true;
    } else if (a == "--jobs") {
      if (!r.value(v, error)) return false;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Comparing `p` with the end refuses trailing text: "8x" parses as 8 but stops at the x. An
      // empty value or one too large for an int comes back as an error in `ec`.
      if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 256) {
        error = "--jobs takes a number of processes from 1 to 256, not \"" + v + "\"";
        return false;
      }
      s.jobs = n;
    } else if (a == "--budget") {
      if (!r.value(v, error)) return false;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size() || n < 1) {
        error = "--budget takes a number of runs per level above 0, not \"" + v + "\"";
        return false;
      }
      s.budget = n;
    } else if (a == "--check") {
      if (!r.flag(error)) return false;
      s.check = true;
    } else if (a == "--difficulty") {
      if (!r.flag(error)) return false;
      s.difficulty = true;
    } else if (a == "--tries") {
      if (!r.value(v, error)) return false;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 10000) {
        error = "--tries takes a number of tries from 1 to 10000, not \"" + v + "\"";
        return false;
      }
      s.tries = n;
    } else if (a == "--seed") {
      if (!r.value(v, error)) return false;
      uint64_t n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // from_chars takes no minus sign for an unsigned type, so "-1" is refused here instead of
      // wrapping round to a huge seed.
      if (v.empty() || ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return false;
      }
      s.seed = n;
    } else if (a == "--svg") {
      if (!r.value(s.svg, error)) return false;
    } else if (a == "--fresh") {
      if (!r.flag(error)) return false;
      s.fresh = true;
    } else if (a == "--scenes") {
      if (!r.value(s.scenesDir, error)) return false;
    } else if (a == "--out") {
      if (!r.value(s.out, error)) return false;
    } else if (a == "--game") {
      if (!r.value(s.game, error)) return false;
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // --levels has no default: a bare command must not start a long search over everything.
  if (!haveLevels) {
    error = "which levels? give --levels A-B";
    return false;
  }
  if (s.check && s.difficulty) {
    error = "--check and --difficulty: one at a time";
    return false;
  }
  return true;
}

// Starts out as a failure, so an early return only has to fill in `line`. checkOne leaves
// `seconds` at 0; the median that uses it is printed only after a solve.
struct LevelReport {
  bool good = false;
  std::string line;
  double seconds = 0;
  int balls = 0;
};

// Careful tries whose wins are the candidates of a stored run, how many of those are weighed,
// and how many runs with a finger's error weigh each.
constexpr int kCarefulCandidateTries = 24;
constexpr int kMaxCandidates = 24;
// At the cap, weighing one level costs 24 * 32 = 768 runs. One win more or less moves a
// candidate's share by 1/32, about 3 points in a hundred.
constexpr int kPerturbations = 32;

// `n` copies of `throws`, each release moved by a finger's error (1 % of the width, 2 % of the
// height, 0.1 on the speed; normal, from `seed`).
std::vector<std::vector<Throw>> perturbed(const std::vector<Throw>& throws, int n, uint64_t seed) {
  std::mt19937_64 g(seed);
  auto normal = [&] { return normalDeviate(g); };
  std::vector<std::vector<Throw>> out;
  for (int k = 0; k < n; ++k) {
    // Only position and speed are moved; the wait before each throw is kept. The deviates are
    // drawn in the order x, y, speed for each throw, so changing that order changes what a given
    // seed produces.
    std::vector<Throw> p = throws;
    for (Throw& t : p) {
      // The clamps keep a moved release on the screen and the speed between 1 and 4: with an error
      // of 0.01, an x of 0.995 and a deviate of +1 would give 1.005, and becomes 1.0.
      t.x = std::clamp(t.x + CarefulError{}.x * normal(), 0.0, 1.0);
      t.y = std::clamp(t.y + CarefulError{}.y * normal(), 0.0, 1.0);
      t.speed = std::clamp(t.speed + CarefulError{}.speed * normal(), 1.0, 4.0);
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Each return leaves a printable `line`; `good` is set only once the solution file has been
// written. A level that cannot be played or written is reported this way and does not stop the
// other levels.
LevelReport solveOne(RunPool& pool, const Settings& s, const std::string& outDir, const std::string& hash,
                     int level, Progress& progress) {
  LevelReport rep;
  const auto start = Clock::now();
  const std::string name = "level " + std::to_string(level);
  // probe.start goes into each outcomeOf() below, so all runs of the level are judged against the
  // same starting state.
  const Probe probe = probeLevel(pool, level);
  if (!probe.ok) {
    rep.line = name + ": cannot be played: " + probe.error;
    return rep;
  }
  const std::string path = solutionPath(outDir, level);

  // A stored run that still wins and was weighed against a finger's error is kept; only its
  // header is brought up to date.
  if (!s.fresh && fs::exists(path)) {
    std::string err;
    // A file that does not parse is no error here: the level is solved afresh and a successful
    // result overwrites it.
    if (auto old = parseSolution(readFile(path), err)) {
      // Finds the latest time that starts a line of the script, which the run request needs beside
      // the text. Lines at 1.50, 9.00 and 9.00 give 9.00. `err` serves as the line buffer here.
      double end = 0;
      for (std::istringstream in(old->script); std::getline(in, err);) {
        double t = 0;
        if (std::sscanf(err.c_str(), "%lf", &t) == 1) end = std::max(end, t);
      }
      RunRequest r{level, old->script, end};
      const Outcome o = outcomeOf(pool.run(r), probe.start);
      // A negative robustWins marks a solution without usable robustness figures; it goes through
      // the full solve below even if it still wins.
      if (o.ran && o.won && old->robustWins >= 0) {
        // Storing the current hash lets checkOne accept the file again after a scene edit that did
        // not spoil the run. The robustness figures carry over from the old file; they are not
        // measured again.
        old->sceneHash = hash;
        old->finishTime = o.finishTime;
        old->stars = starsFor(o.finishTime);
        if (!writeFile(path, solutionFile(*old))) {
          rep.line = name + ": cannot write " + path;
          return rep;
        }
        rep.good = true;
        rep.balls = old->balls;
        rep.seconds = secondsSince(start);
        rep.line = name + ": " + std::to_string(old->balls) + " balls, " + std::to_string(old->stars) +
                   " stars (won at " + std::to_string(o.finishTime) + " s); the stored run still wins";
        return rep;
      }
    }
  }

  // Plays each plan once and returns the outcomes in the order of the plans, which the indexing of
  // `shaken` below depends on. These scripts stop kSettle after the last release; the final
  // replays use kDecided instead.
  auto evaluate = [&](const std::vector<std::vector<Throw>>& plans) {
    std::vector<RunRequest> reqs;
    for (const auto& p : plans) {
      RunRequest r;
      r.scene = level;
      r.script = throwScript(p, Timing::kSettle, &r.lastEventTime);
      reqs.push_back(std::move(r));
    }
    const std::vector<RunResult> res = pool.runAll(reqs);
    std::vector<Outcome> out;
    for (const RunResult& r : res) out.push_back(outcomeOf(r, probe.start));
    return out;
  };

  // The candidates: the careful player's wins first (throws aimed at cans, as a person aims),
  // the search's knife-edge win only when the careful player never wins.
  std::vector<std::vector<Throw>> candidates;
  int runs = 0;
  progress.note(level, "careful tries");
  for (const CarefulTry& t : carefulTries(pool, level, kCarefulCandidateTries, s.seed)) {
    ++runs;
    // Different tries can end in identical throws. A duplicate would use up a candidate's place
    // and another 32 runs without offering anything new.
    if (t.won && std::find(candidates.begin(), candidates.end(), t.throws) == candidates.end())
      candidates.push_back(t.throws);
  }
  if (candidates.empty()) {
    SearchLimits limits;
    // The budget limits the search alone: the careful tries before it and the weighing and replays
    // after it come on top, though `runs` counts them too.
    limits.budgetRuns = s.budget;
    const SearchResult found =
        searchLevel(probe.info, evaluate, limits, [&](const std::string& what) { progress.note(level, what); });
    runs += found.runs;
    rep.seconds = secondsSince(start);
    // A failed run is reported apart from "NOT solved": it says nothing about whether the level
    // can be won.
    if (!found.error.empty()) {
      rep.line = name + ": a run failed: " + found.error;
      return rep;
    }
    if (!found.won) {
      rep.line = name + ": NOT solved in " + std::to_string(runs) + " runs, " + duration(rep.seconds) +
                 " (best: " + std::to_string(found.outcome.canCount) + " of " + std::to_string(probe.info.totalCan) +
                 " cans with " + std::to_string(found.throws.size()) + " balls)";
      return rep;
    }
    candidates.push_back(found.throws);
  }
  // Fewest balls first, so a tie in the share below keeps the shorter run.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  // Cutting after the sort drops the candidates that need the most balls.
  if (candidates.size() > static_cast<size_t>(kMaxCandidates)) candidates.resize(kMaxCandidates);

  // The share of wins of each under a finger's error on every release.
  progress.note(level, "robustness");
  std::vector<std::vector<Throw>> moved;
  // The seed depends only on the level and the candidate's place, not on thread timing, so
  // repeating the solve repeats the errors. Level 3, candidate 2 gets 3 * 7919 + 2 = 23759; as
  // there are at most 24 candidates, no two pairs of level and candidate share a seed.
  for (size_t c = 0; c < candidates.size(); ++c)
    for (const auto& p : perturbed(candidates[c], kPerturbations, static_cast<uint64_t>(level) * 7919 + c))
      moved.push_back(p);
  const std::vector<Outcome> shaken = evaluate(moved);
  runs += static_cast<int>(moved.size());
  std::vector<std::pair<int, size_t>> order;  // (wins, candidate)
  for (size_t c = 0; c < candidates.size(); ++c) {
    int wins = 0;
    // `shaken` holds 32 outcomes in a row per candidate: candidate 2 owns indexes 64 to 95.
    for (int k = 0; k < kPerturbations; ++k) wins += shaken[c * kPerturbations + static_cast<size_t>(k)].won;
    order.push_back({wins, c});
  }
  // Most wins first. Being stable, the sort keeps the fewest-balls order among equals: wins of 20,
  // 28 and 28 for candidates 0, 1 and 2 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  // The most robust that replays to the win as CI replays it: to the loss decision and past
  // it, at the solver's frame step and at a phone's 60 and 30 frames a second.
  for (const auto& [wins, c] : order) {
    Solution sol;
    sol.level = level;
    sol.balls = static_cast<int>(candidates[c].size());
    sol.sceneHash = hash;
    sol.robustWins = wins;
    sol.robustOf = kPerturbations;
    RunRequest r;
    r.scene = level;
    // Built once and used for all three replays as well as for the file, so the stored text is
    // exactly what was seen to win.
    r.script = throwScript(candidates[c], Timing::kDecided, &r.lastEventTime);
    sol.script = r.script;
    const Outcome o = outcomeOf(pool.run(r), probe.start);
    bool everyStep = o.ran && o.won;
    for (const char* dt : {"0.0166666666667", "0.0333333333333"}) {
      if (!everyStep) break;
      RunRequest at = r;
      at.frameStep = dt;
      const Outcome f = outcomeOf(pool.run(at), probe.start);
      everyStep = f.ran && f.won;
    }
    runs += 3;
    // A candidate that loses at one of the frame steps is passed over for the next most robust;
    // the level fails only when none is left.
    if (!everyStep) continue;
    // The stored time and stars come from the replay at the solver's own frame step, not from the
    // 60 and 30 frame ones.
    sol.finishTime = o.finishTime;
    sol.stars = starsFor(o.finishTime);
    if (!writeFile(path, solutionFile(sol))) {
      rep.line = name + ": cannot write " + path;
      return rep;
    }
    rep.good = true;
    rep.balls = sol.balls;
    rep.seconds = secondsSince(start);
    rep.line = name + ": " + std::to_string(sol.balls) + (sol.balls == 1 ? " ball, " : " balls, ") +
               std::to_string(sol.stars) + (sol.stars == 1 ? " star" : " stars") + " (won at " +
               std::to_string(sol.finishTime) + " s), wins " + std::to_string(wins) + " of " +
               std::to_string(kPerturbations) + " with a finger's error; " + std::to_string(runs) + " runs in " +
               seconds(rep.seconds);
    return rep;
  }
  rep.seconds = secondsSince(start);
  rep.line = name + ": no winning run won again when replayed at every frame step: the game does not replay identically";
  return rep;
}

// How long the check leaves each level alone, watching for cans that fall on their own.
constexpr double kIdleSeconds = 20;

// Stops at the first failed test, and runs the tests on the file and the hash before anything is
// played, so a missing or outdated solution costs no game process.
LevelReport checkOne(RunPool& pool, const std::string& outDir, const std::string& hash, int level) {
  LevelReport rep;
  const std::string name = "level " + std::to_string(level);
  const std::string path = solutionPath(outDir, level);
  // Added to the failures that solving again can cure. Those that lie in the level itself, such as
  // cans falling on their own, carry their own advice instead.
  const std::string resolve = "run `tintoss solve --levels " + std::to_string(level) +
                              "` and commit scenes/solutions/level_" + twoDigits(level) + ".txt";
  if (!fs::exists(path)) {
    rep.line = name + ": no stored solution (" + path + "): " + resolve;
    return rep;
  }
  std::string err;
  const auto sol = parseSolution(readFile(path), err);
  if (!sol) {
    rep.line = path + ": " + err + ": " + resolve;
    return rep;
  }
  // A changed scene fails even if the old run would still win; solving again then only refreshes
  // the header when it does.
  if (sol->sceneHash != hash) {
    rep.line = name + ": its scene file or a prefab it includes changed since its solution was stored: " + resolve;
    return rep;
  }
  const Probe probe = probeLevel(pool, level);
  if (!probe.ok) {
    rep.line = name + ": cannot be played: " + probe.error;
    return rep;
  }
  // The replay needs the time of the script's last event, found as in solveOne; `err` is again
  // only a line buffer.
  double end = 0;
  for (std::istringstream in(sol->script); std::getline(in, err);) {
    double t = 0;
    if (std::sscanf(err.c_str(), "%lf", &t) == 1) end = std::max(end, t);
  }
  const Outcome o = outcomeOf(pool.run(RunRequest{level, sol->script, end}), probe.start);
  if (!o.ran) {
    rep.line = name + ": the replay of " + path + " failed: " + o.error;
    return rep;
  }
  if (!o.won) {
    rep.line = name + ": its stored solution no longer wins (" + std::to_string(o.canCount) + " of " +
               std::to_string(o.totalCan) + " cans): " + resolve;
    return rep;
  }
  // One gesture is one throw at every frame rate: the stored run wins at a phone's 60 and 30
  // frames a second too.
  for (const char* dt : {"0.0166666666667", "0.0333333333333"}) {
    RunRequest at{level, sol->script, end};
    at.frameStep = dt;
    const Outcome f = outcomeOf(pool.run(at), probe.start);
    if (!f.ran || !f.won) {
      rep.line = name + ": its stored solution does not win with frames of " + dt + " s (" +
                 (f.ran ? std::to_string(f.canCount) + " of " + std::to_string(f.totalCan) + " cans"
                        : "the replay failed: " + f.error) +
                 "): something in the level depends on the frame step";
      return rep;
    }
  }
  // A level left alone drops nothing: a can that falls before any ball is thrown is a point
  // the player never earned (a stack that wobbles down, a can its shelf leaves behind).
  {
    RunRequest r;
    r.scene = level;
    // With no throws the script holds just a dump and a quit, both at 20.00, so the game runs
    // untouched until then.
    r.script = throwScript({}, kIdleSeconds, &r.lastEventTime);
    const Outcome idle = outcomeOf(pool.run(r), probe.start);
    if (!idle.ran) {
      rep.line = name + ": the run without throws failed: " + idle.error;
      return rep;
    }
    if (idle.canCount > 0) {
      rep.line = name + ": " + std::to_string(idle.canCount) + (idle.canCount == 1 ? " can falls" : " cans fall") +
                 " in " + std::to_string(int(kIdleSeconds)) +
                 " s with no ball thrown: steady what stands there (a moving shelf or turntable carries only the cans that touch it)";
      return rep;
    }
  }
  // From level 6 on a level asks for aim: balls let go straight above the spot must not win it.
  if (level >= 6 && !probe.bonusStage) {
    RunRequest r;
    r.scene = level;
    // Throws as many balls as the level gives. Here a win is the failure, and a run that ends
    // without one passes.
    r.script = noAimScript(probe.info.balls, &r.lastEventTime);
    const Outcome n = outcomeOf(pool.run(r), probe.start);
    if (!n.ran) {
      rep.line = name + ": the throws without aim failed to run: " + n.error;
      return rep;
    }
    if (n.won) {
      rep.line = name + ": is won by " + std::to_string(probe.info.balls) +
                 " throws let go straight above the ball, without aim: move its cans out of the ball's straight path";
      return rep;
    }
  }
  rep.good = true;
  rep.balls = sol->balls;
  rep.line = name + ": the stored run wins (" + std::to_string(sol->balls) + (sol->balls == 1 ? " ball, " : " balls, ") +
             std::to_string(o.finishTime) + " s)";
  return rep;
}

}  // namespace

// Collects into a set, so the result is sorted and free of duplicates: "3,1-3" gives 1, 2, 3.
// `out` is replaced on success and left as it was on failure.
bool parseLevelList(const std::string& text, std::vector<int>& out, std::string& error) {
  std::set<int> levels;
  std::istringstream in(text);
  std::string part;
  // Accepts only a whole number from 0 to 999 with nothing after it. The empty text is refused
  // too, which is what rejects "-5": its first dash leaves nothing on the left.
  auto num = [](const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && v >= 0 && v <= 999;
  };
  bool any = false;
  while (std::getline(in, part, ',')) {
    any = true;
    const size_t dash = part.find('-');
    int a = 0, b = 0;
    // A single number becomes a range of one, so "7" gives a = b = 7. A range that runs backwards,
    // such as "5-3", is caught by the b < a test.
    const bool ok = dash == std::string::npos ? num(part, a) && (b = a, true)
                                              : num(part.substr(0, dash), a) && num(part.substr(dash + 1), b);
    if (!ok || b < a) {
      error = "--levels takes build indexes like 1-60 or 3,7,62-64, not \"" + text + "\"";
      return false;
    }
    for (int l = a; l <= b; ++l) levels.insert(l);
  }
  // Empty text never enters the loop, so it needs its own refusal.
  if (!any) {
    error = "--levels takes build indexes like 1-60 or 3,7,62-64, not \"" + text + "\"";
    return false;
  }
  out.assign(levels.begin(), levels.end());
  return true;
}

// Loads the scene in an engine of its own just to learn which files it pulls in; the hash covers
// the files, not the loaded objects.
std::string sceneHash(const std::string& scenePath, const std::string& scenesDir, std::string& error) {
  tt::Engine engine;
  tt::LoadedScene loaded;
  tt::DataError err;
  if (!tt::loadSceneFile(engine, scenePath, loaded, err)) {
    error = err.str();
    return "";
  }
  // The objects have served their purpose once loaded.files is filled, so they are destroyed
  // before the files are read.
  for (tt::GameObject* g : loaded.roots) engine.destroyImmediate(g);
  for (tt::GameObject* g : loaded.templates) engine.destroyImmediate(g);
  // FNV-1a over each file's name (from the scenes folder, so a checkout anywhere agrees) and bytes.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    // The extra 0xff closes each string, so that moving a byte from one to the next changes the
    // hash: "ab", "c" and "a", "bc" would otherwise mix the same bytes.
    h = (h ^ 0xff) * 1099511628211ull;
  };
  // Both sides are made canonical before the relative name is taken; otherwise a symlink or a ".."
  // in one of them would change the name and with it the hash.
  const fs::path base = fs::weakly_canonical(scenesDir);
  for (const std::string& f : loaded.files) {
    mix(fs::weakly_canonical(f).lexically_relative(base).generic_string());
    mix(readFile(f));
  }
  char b[24];
  // Zero-padded to 16 digits, so a valid hash is never the empty string that signals failure.
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

int runSolveCommand(const std::vector<std::string>& args) {
  Settings s;
  std::string error;
  // One line that names the option, as for the game's own options.
  if (!parseSettings(args, s, error)) {
    std::fprintf(stderr, "tintoss solve: %s (see tintoss solve --help)\n", error.c_str());
    return 2;
  }
  if (s.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (s.jobs == 0) s.jobs = usableProcessors();
  if (s.game.empty()) {
    // On Linux this link leads to the running executable, so by default the levels are played by
    // the same binary that solves them.
    std::error_code ec;
    s.game = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
      std::fprintf(stderr, "tintoss solve: cannot find the game binary (/proc/self/exe)\n");
      return 2;
    }
  }
  const std::string scenesDir = tt::findScenesDir(s.scenesDir);
  tt::Engine engine;
  tt::DataError derr;
  if (!engine.scenes().loadBuildList(scenesDir + "/build.json", derr)) {
    std::fprintf(stderr, "tintoss solve: %s\n", derr.str().c_str());
    return 2;
  }
  const auto& list = engine.scenes().buildList();
  if (s.timedGame) {
    const int timed = engine.scenes().buildIndexOf("TimeLimit");
    if (timed < 0) {
      std::fprintf(stderr, "tintoss solve: --levels timed: the build list has no scene named TimeLimit\n");
      return 2;
    }
    if (!s.difficulty) {
      std::fprintf(stderr, "tintoss solve: --levels timed goes with --difficulty\n");
      return 2;
    }
    s.levels.push_back(timed);
  }
  if (s.allLevels) {
    // A level's number is its index in the build list; scenes in other folders are left out but
    // still take up indexes.
    for (size_t i = 0; i < list.size(); ++i)
      if (fs::path(list[i].path).parent_path().filename() == "levels") s.levels.push_back(static_cast<int>(i));
    if (s.levels.empty()) {
      std::fprintf(stderr, "tintoss solve: --levels all: the build list holds no scene from levels/\n");
      return 2;
    }
  }
  // Hashing everything first makes a broken scene end the command with 2 before any level is
  // played. It also gives each level its entry, so the lookups in the level threads insert
  // nothing.
  std::map<int, std::string> hashes;
  for (int level : s.levels) {
    if (level >= static_cast<int>(list.size())) {
      std::fprintf(stderr, "tintoss solve: --levels: the build list has no scene %d (it holds 0 to %d)\n", level,
                   static_cast<int>(list.size()) - 1);
      return 2;
    }
    hashes[level] = sceneHash(list[static_cast<size_t>(level)].path, scenesDir, error);
    if (hashes[level].empty()) {
      std::fprintf(stderr, "tintoss solve: %s\n", error.c_str());
      return 2;
    }
  }

  const std::string outDir = s.out.empty() ? scenesDir + "/solutions" : s.out;
  const auto start = Clock::now();
  // The game processes get --scenes as it was given, perhaps empty, and not the folder resolved
  // above.
  RunPool pool(GameBinary{s.game, s.scenesDir}, s.jobs);
  if (s.difficulty) {
    DifficultyOptions d;
    d.levels = s.levels;
    d.tries = s.tries;
    d.seed = s.seed;
    d.svg = s.svg;
    d.scenesDir = scenesDir;
    return runDifficulty(pool, d);
  }
  Progress progress(s.levels.size());
  // Sized before the threads start, so the vector never moves while they write to it, and the
  // reports stay in list order whichever level ends first.
  std::vector<LevelReport> reports(s.levels.size());
  // A level's runs for one ball go out together; a second level (a third with many processes)
  // fills the slots while the first waits for its slowest run and picks its ball. More would
  // only make each level take longer.
  std::atomic<size_t> next{0};
  std::vector<std::thread> levelThreads;
  // checkOne plays one run at a time, so it gets a thread per process. A solve sends out batches:
  // 8 jobs give 8 / 3 = 2 levels at once, and 2 jobs give 0, raised to 1.
  const size_t inFlight =
      s.check ? std::min(s.levels.size(), static_cast<size_t>(s.jobs))
              : std::min(s.levels.size(), static_cast<size_t>(std::max(1, s.jobs / 3)));
  for (size_t t = 0; t < inFlight; ++t)
    levelThreads.emplace_back([&] {
      // The atomic increment hands each index to one thread only; a thread ends when it draws an
      // index past the list.
      for (size_t i; (i = next++) < s.levels.size();) {
        const int level = s.levels[i];
        progress.begin(level);
        reports[i] = s.check ? checkOne(pool, outDir, hashes[level], level)
                             : solveOne(pool, s, outDir, hashes[level], level, progress);
        progress.end(level, reports[i].line);
      }
    });
  // The threads hold references to locals of this function, so all must be joined before the
  // reports are read or the function returns.
  for (auto& t : levelThreads) t.join();
  progress.finish();

  int good = 0;
  std::vector<double> times;
  for (const LevelReport& r : reports) {
    good += r.good;
    // Failed levels are left out of the median, since a search that ran out of budget would
    // distort the typical time.
    if (r.good) times.push_back(r.seconds);
  }
  const size_t n = s.levels.size();
  if (s.check) {
    std::printf("%d of %zu stored solutions replay and win\n", good, n);
  } else {
    std::printf("solved %d of %zu levels with %d processes; median %.1f s a level; whole run %s\n", good, n, s.jobs,
                median(times), duration(secondsSince(start)).c_str());
  }
  return good == static_cast<int>(n) ? 0 : 1;
}

}  // namespace solve
