/*
 * Measures how often the seeded careful player wins each level and sets the result against a
 * designed curve. runDifficulty has two threads take levels from a shared counter, and each calls
 * carefulTries to turn a level into a batch of seeded runs on the pool. The tries are summed into
 * one LevelFigures per level, which then feeds the console table, the rule check and, when asked
 * for, the plot with its JSON companion. Sorting the figures by level has to come before the rule
 * check, because that compares neighbours. A missing or unreadable curve drops the rules but not
 * the measurements.
 */
#include "difficulty.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace solve {

namespace {

// A try's seed from the run's seed, the level and the try's number (splitmix64 steps), so one
// try plays the same whichever others run beside it.
uint64_t trySeed(uint64_t seed, int level, int k) {
  // Unsigned overflow wraps, which the mixing relies on. The different multipliers keep level 1,
  // try 2 apart from level 2, try 1, which a plain sum would give the same seed.
  uint64_t z = seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(level) * 0xbf58476d1ce4e5b9ull +
               static_cast<uint64_t>(k) * 0x94d049bb133111ebull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  // Dropping the top bit keeps the seed within 63 bits, so it is also a non-negative value when
  // read as a signed number.
  return (z ^ (z >> 31)) & 0x7fffffffffffffffull;
}

// The careful player's own line: {"careful": {"throws": [[press, x, y, speed], ...]}}.
std::vector<Throw> throwsOf(const std::vector<nlohmann::json>& dumps) {
  std::vector<Throw> out;
  for (const auto& d : dumps) {
    if (!d.contains("careful")) continue;
    // Real press times are above zero, so -1 marks that no throw has been seen. It is reset for
    // each dump, so the chain of waits starts afresh there.
    double last = -1;
    for (const auto& t : d["careful"]["throws"]) {
      Throw th;
      const double press = t[0].get<double>();
      th.x = t[1].get<double>();
      th.y = t[2].get<double>();
      th.speed = t[3].get<double>();
      // pressTimes() chains the presses: the first after kFirstPress, each next one a hold and
      // the next ball's arrival after the one before, plus the throw's wait.
      th.wait = last < 0 ? press - Timing::kFirstPress : press - (last + Timing::kHold + Timing::kNextBall);
      // Each wait is measured from the press before it: if hold and arrival came to 1 s together,
      // presses at 2.00 and 3.50 would give the second throw a wait of 0.50.
      last = press;
      out.push_back(th);
    }
  }
  return out;
}

// Rounds to whole points for display only; comparisons elsewhere use the unrounded share.
std::string percent(double share) {
  char b[16];
  std::snprintf(b, sizeof b, "%.0f %%", share * 100);
  return b;
}

// The tally of one level, filled by a single worker thread. balls and stars hold sums while the
// tries are read and become means only afterwards. tries counts just the runs that really ran, and
// error keeps the message of the last one that did not.
struct LevelFigures {
  int level = 0;
  int tries = 0, wins = 0;
  // -1 means that no try reported hits, so the entry is an ordinary level; from the first timed
  // try on it is a running total.
  int hits = -1, throws = 0;  // the timed game
  double balls = 0, stars = 0;  // means over the wins
  std::string error;
  double rate() const { return tries ? static_cast<double>(wins) / tries : 0; }
};

void writeSvg(const std::string& path, const std::vector<LevelFigures>& figures, const DifficultyTargets& targets) {
  constexpr double W = 960, H = 400, left = 56, right = 20, top = 36, bottom = 48;
  // Gives 65 levels an equal column and centres each in its own: 884 units of width make 13.6 a
  // level, so level 1 sits at 62.8.
  auto lx = [&](double level) { return left + (level - 0.5) / 65.0 * (W - left - right); };
  // SVG's y grows downwards, hence 1 - share: a share of 1 lands at 36 and a share of 0 at 352.
  auto ly = [&](double share) { return top + (1 - share) * (H - top - bottom); };
  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 " << W << " "
    << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  o << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  o << "<text x=\"" << left << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Wins by a careful player, level by level</text>\n";
  for (int p = 0; p <= 100; p += 20) {
    const double y = ly(p / 100.0);
    o << "<line x1=\"" << left << "\" x2=\"" << W - right << "\" y1=\"" << y << "\" y2=\"" << y
      << "\" stroke=\"#e0e0e0\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">" << p
      << " %</text>\n";
  }
  // The uneven first step gives labels at 1, 10, 20 and so on to 60.
  for (int l = 1; l <= 60; l += (l == 1 ? 9 : 10)) {
    o << "<text x=\"" << lx(l) << "\" y=\"" << H - bottom + 18 << "\" text-anchor=\"middle\">" << l << "</text>\n";
  }
  // 63 is the middle of columns 61 to 65, to the right of the numbered levels.
  o << "<text x=\"" << lx(63) << "\" y=\"" << H - bottom + 18 << "\" text-anchor=\"middle\">bonus</text>\n";
  o << "<text x=\"" << (left + W - right) / 2 << "\" y=\"" << H - 10 << "\" text-anchor=\"middle\">level</text>\n";
  const double fy = ly(targets.floor);
  o << "<line x1=\"" << left << "\" x2=\"" << W - right << "\" y1=\"" << fy << "\" y2=\"" << fy
    << "\" stroke=\"#c62828\" stroke-dasharray=\"6 4\"/>\n<text x=\"" << W - right - 4 << "\" y=\"" << fy - 5
    << "\" text-anchor=\"end\" fill=\"#c62828\">floor " << percent(targets.floor) << "</text>\n";
  std::string line;
  // Points are joined in the order winRate yields them. Levels above 60 are left out so that the
  // line does not run on into the bonus columns.
  for (const auto& [level, share] : targets.winRate) {
    if (level > 60) continue;
    line += (line.empty() ? "" : " ") + std::to_string(lx(level)) + "," + std::to_string(ly(share));
  }
  if (!line.empty())
    o << "<polyline points=\"" << line << "\" fill=\"none\" stroke=\"#1565c0\" stroke-width=\"2\"/>\n";
  for (const LevelFigures& f : figures) {
    // A level without a completed try has no rate to plot, and the timed game counts hits instead
    // of wins.
    if (!f.tries || f.hits >= 0) continue;
    const bool bonus = std::find(targets.bonus.begin(), targets.bonus.end(), f.level) != targets.bonus.end();
    o << "<circle cx=\"" << lx(f.level) << "\" cy=\"" << ly(f.rate()) << "\" r=\"4\" fill=\""
      << (bonus ? "#2e7d32" : "#ef6c00") << "\"><title>level " << f.level << ": " << f.wins << " of " << f.tries
      << "</title></circle>\n";
  }
  const double ky = top + 8;
  o << "<line x1=\"" << left + 330 << "\" x2=\"" << left + 360 << "\" y1=\"" << ky << "\" y2=\"" << ky
    << "\" stroke=\"#1565c0\" stroke-width=\"2\"/><text x=\"" << left + 366 << "\" y=\"" << ky + 4
    << "\">designed curve</text>\n";
  o << "<circle cx=\"" << left + 490 << "\" cy=\"" << ky << "\" r=\"4\" fill=\"#ef6c00\"/><text x=\"" << left + 500
    << "\" y=\"" << ky + 4 << "\">measured</text>\n";
  o << "<circle cx=\"" << left + 590 << "\" cy=\"" << ky << "\" r=\"4\" fill=\"#2e7d32\"/><text x=\"" << left + 600
    << "\" y=\"" << ky + 4 << "\">bonus stage</text>\n";
  o << "</svg>\n";
  writeFile(path, o.str());
}

}  // namespace

// Runs one level `tries` times, each with its own seed, and returns one entry per run result,
// including runs that failed. The same seed, level and count ask for the same runs again.
std::vector<CarefulTry> carefulTries(RunPool& pool, int level, int tries, uint64_t seed, bool exact) {
  std::vector<RunRequest> requests;
  for (int k = 0; k < tries; ++k) {
    RunRequest r;
    r.scene = level;
    // Gives "careful:SEED" or "careful:SEED,exact", the two forms makeCarefulPlayer accepts; any
    // other suffix is refused there.
    r.player = "careful:" + std::to_string(trySeed(seed, level, k)) + (exact ? ",exact" : "");
    // The same 150 as kGiveUp in careful_player.cpp, after which the player ends an undecided
    // level, so the two belong together.
    r.lastEventTime = 150;
    requests.push_back(std::move(r));
  }
  std::vector<CarefulTry> out;
  for (const RunResult& r : pool.runAll(requests)) {
    CarefulTry t;
    const Outcome o = outcomeOf(r, {});
    t.ran = o.ran;
    t.error = o.error;
    t.won = o.ran && o.won;
    t.throws = throwsOf(r.dumps);
    // The player writes "hits" only in the timed game, so its presence is what lets runDifficulty
    // tell such a try from an ordinary level.
    for (const auto& d : r.dumps)
      if (d.contains("careful") && d["careful"].contains("hits")) t.hits = d["careful"]["hits"].get<int>();
    t.balls = static_cast<int>(t.throws.size());
    t.finishTime = o.finishTime;
    t.stars = t.won ? starsFor(o.finishTime) : 0;
    out.push_back(std::move(t));
  }
  return out;
}

// Only "careful_win_rate" is required, an object from level number to share, such as "12": 0.8;
// the other keys keep their defaults when absent. On a parse or type error the function returns
// false, and whatever was read before it stays in `out`.
bool readDifficultyTargets(const std::string& path, DifficultyTargets& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the designed curve (tools/scenes/make_levels.py writes it)";
    return false;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    for (const auto& [k, v] : j.at("careful_win_rate").items()) out.winRate[std::stoi(k)] = v.get<double>();
    if (j.contains("bonus")) out.bonus = j["bonus"].get<std::vector<int>>();
    out.firstLevels = j.value("first_levels", out.firstLevels);
    out.largestStep = j.value("largest_step", out.largestStep);
    out.floor = j.value("floor", out.floor);
    out.bonusFloor = j.value("bonus_floor", out.bonusFloor);
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}

// Expects the rates in ascending level order. A rate equal to its floor passes, and one level can
// break both the floor and the step rule, giving two messages.
std::vector<std::string> brokenRules(const std::vector<LevelRate>& rates, const DifficultyTargets& targets) {
  std::vector<std::string> out;
  char b[256];
  const LevelRate* before = nullptr;
  for (const LevelRate& f : rates) {
    const bool bonus = std::find(targets.bonus.begin(), targets.bonus.end(), f.level) != targets.bonus.end();
    if (bonus) {
      if (f.rate < targets.bonusFloor) {
        std::snprintf(b, sizeof b, "bonus stage %d: %s, under the %s a bonus stage keeps", f.level,
                      percent(f.rate).c_str(), percent(targets.bonusFloor).c_str());
        out.push_back(b);
      }
      // Leaving before `before` is updated keeps bonus stages out of the step rule.
      continue;
    }
    if (f.rate < targets.floor) {
      std::snprintf(b, sizeof b, "level %d: %s, under the floor of %s", f.level, percent(f.rate).c_str(),
                    percent(targets.floor).c_str());
      out.push_back(b);
    }
    // Only directly consecutive levels are compared, so a gap in the levels played is not taken
    // for a steep step, and a rise never counts. The 1e-9 absorbs rounding: 0.8 - 0.7 comes out
    // slightly above 0.1 and would otherwise break a largest step of 0.1.
    if (before && before->level == f.level - 1 && f.level <= targets.firstLevels &&
        before->rate - f.rate > targets.largestStep + 1e-9) {
      std::snprintf(b, sizeof b, "level %d: %s, %.0f points below level %d (at most %.0f in the first %d levels)",
                    f.level, percent(f.rate).c_str(), (before->rate - f.rate) * 100, before->level,
                    targets.largestStep * 100, targets.firstLevels);
      out.push_back(b);
    }
    before = &f;
  }
  return out;
}

// Returns 2 if some level had no try that ran, else 1 if a rule of the curve is broken, else 0.
// Without a readable curve no rule is checked, so only 0 and 2 can come back.
int runDifficulty(RunPool& pool, const DifficultyOptions& options) {
  DifficultyTargets targets;
  std::string error;
  const bool haveTargets = readDifficultyTargets(options.scenesDir + "/difficulty.json", targets, error);
  if (!haveTargets) std::fprintf(stderr, "tintoss solve: %s; the figures alone follow\n", error.c_str());
  // Sized before the threads start and not resized while they run, so each worker can hold a
  // reference to its own element without a lock.
  std::vector<LevelFigures> figures(options.levels.size());
  std::vector<std::thread> threads;
  std::mutex printM;
  std::atomic<size_t> next{0};
  // A level's tries go out together; two levels at once keep the processes busy while one
  // waits for its slowest try.
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&] {
      // The atomic increment hands each index to exactly one thread. Both threads use the same
      // pool, so their runAll calls can overlap.
      for (size_t i; (i = next++) < options.levels.size();) {
        LevelFigures& f = figures[i];
        f.level = options.levels[i];
        for (const CarefulTry& t : carefulTries(pool, f.level, options.tries, options.seed)) {
          // A failed run is left out of the tally altogether, so it lowers the number of tries
          // rather than the win rate.
          if (!t.ran) {
            f.error = t.error;
            continue;
          }
          ++f.tries;
          if (t.hits >= 0) {
            // max() lifts the -1 marker to 0 first: with tries of 7 and 5 hits the total goes from
            // -1 to 7 to 12.
            f.hits = std::max(0, f.hits) + t.hits;
            f.throws += t.balls;
            continue;
          }
          if (!t.won) continue;
          ++f.wins;
          f.balls += t.balls;
          f.stars += t.stars;
        }
        // With no win both stay 0, which avoids dividing by zero.
        if (f.wins) f.balls /= f.wins, f.stars /= f.wins;
        char b[256];
        if (!f.error.empty() && !f.tries) {
          std::snprintf(b, sizeof b, "level %d: cannot be played: %s", f.level, f.error.c_str());
        } else if (f.hits >= 0) {
          std::snprintf(b, sizeof b, "timed game (scene %d): careful player hits %d of %d throws (%.0f %%), %.1f hits a game",
                        f.level, f.hits, f.throws, f.throws ? 100.0 * f.hits / f.throws : 0.0,
                        f.tries ? static_cast<double>(f.hits) / f.tries : 0.0);
        } else {
          std::snprintf(b, sizeof b, "level %2d: careful player wins %2d of %d (%3.0f %%), %.1f balls, %.1f stars",
                        f.level, f.wins, f.tries, f.rate() * 100, f.balls, f.stars);
        }
        std::string line = b;
        // The bracket is measured minus designed in points: 0.72 against 0.80 prints -8.
        if (auto it = targets.winRate.find(f.level); it != targets.winRate.end() && f.tries) {
          std::snprintf(b, sizeof b, "; designed %3.0f %% (%+.0f)", it->second * 100, (f.rate() - it->second) * 100);
          line += b;
        }
        // Held only for printing, so that lines from the two threads do not mix. They appear in
        // the order levels finish, not by number.
        std::lock_guard<std::mutex> l(printM);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      }
    });
  for (auto& t : threads) t.join();
  // brokenRules and the printed bands both want level order, whatever order the caller listed.
  std::sort(figures.begin(), figures.end(), [](const auto& a, const auto& b) { return a.level < b.level; });

  // The curve by ten-level bands, as the level table reads it.
  std::printf("\n| Levels |");
  // The header is printed directly while these two rows grow beside it, so each band kept must add
  // one cell to all three.
  std::string rule = "|---|", wins = "| wins by a careful player |";
  for (int band = 0; band < 6; ++band) {
    int w = 0, n = 0;
    for (const auto& f : figures)
      if (f.hits < 0 && f.level >= band * 10 + 1 && f.level <= band * 10 + 10) w += f.wins, n += f.tries;
    if (!n) continue;
    std::printf(" %d–%d |", band * 10 + 1, band * 10 + 10);
    rule += "---|";
    wins += " " + percent(static_cast<double>(w) / n) + " |";
  }
  int bw = 0, bn = 0;
  for (const auto& f : figures)
    if (std::find(targets.bonus.begin(), targets.bonus.end(), f.level) != targets.bonus.end()) bw += f.wins, bn += f.tries;
  if (bn) {
    std::printf(" bonus |");
    rule += "---|";
    wins += " " + percent(static_cast<double>(bw) / bn) + " |";
  }
  std::printf("\n%s\n%s\n\n", rule.c_str(), wins.c_str());

  int unplayable = 0;
  std::vector<LevelRate> rates;
  for (const auto& f : figures) {
    if (f.hits >= 0) continue;
    // An unplayable level has no rate; passing it on as 0 would report a broken floor instead.
    if (!f.tries) ++unplayable;
    else rates.push_back({f.level, f.rate()});
  }
  const std::vector<std::string> broken = haveTargets ? brokenRules(rates, targets) : std::vector<std::string>{};
  for (const std::string& b : broken) std::printf("%s\n", b.c_str());
  if (!options.svg.empty()) {
    writeSvg(options.svg, figures, targets);
    // The figures beside the plot, for the README's level table (make_levels.py --readme).
    nlohmann::json j = {{"written_by", "tintoss solve --difficulty"}, {"tries", options.tries}, {"seed", options.seed}};
    for (const auto& f : figures)
      if (f.tries && f.hits < 0)
        j["levels"][std::to_string(f.level)] = {{"wins", f.wins}, {"tries", f.tries}, {"balls", f.balls}, {"stars", f.stars}};
    std::string json = options.svg;
    // "curve.svg" becomes "curve.json", while a name with another ending simply gets ".json"
    // added.
    if (json.size() > 4 && json.ends_with(".svg")) json.resize(json.size() - 4);
    writeFile(json + ".json", j.dump(1) + "\n");
  }
  // Checked after the table and files are written, so a partly failed run still leaves its
  // figures, and it outranks broken rules.
  if (unplayable) return 2;
  if (haveTargets)
    std::printf(broken.empty() ? "the designed curve's rules hold\n" : "%zu of the designed curve's rules broken\n",
                broken.size());
  return broken.empty() ? 0 : 1;
}

}  // namespace solve
