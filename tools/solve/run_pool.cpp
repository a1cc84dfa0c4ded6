/*
 * Turns the dumps of finished runs into facts about a level, and holds the small file and text
 * helpers the commands share. probeLevel records where the bodies stand in the first moments;
 * outcomeOf later compares a run's last dump with that record through movedSince. Failures are
 * handed back as an error text with ran or ok left false, so the other fields mean something only
 * once that flag is checked.
 */
#include "run_pool.h"

#include "throw_script.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace solve {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Bodies of the scene at one moment, by object path (several bodies may share a path).

Bodies bodiesOf(const nlohmann::json& dump) {
  // A dump without a scene array gives an empty list, and entries lacking a path or position are
  // skipped.
  Bodies out;
  if (!dump.contains("scene") || !dump["scene"].is_array()) return out;
  for (const auto& b : dump["scene"]) {
    if (!b.contains("path") || !b.contains("position")) continue;
    const auto& p = b["position"];
    out.push_back({b["path"].get<std::string>(), {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()}});
  }
  return out;
}

// How many of the bodies at the start have moved more than a hand's width or are gone.
int movedSince(const Bodies& start, const Bodies& now) {
  std::map<std::string, std::vector<std::array<double, 3>>> left;
  for (const auto& [path, p] : now) left[path].push_back(p);
  int moved = 0;
  for (const auto& [path, p] : start) {
    // A path that is gone gets an empty list here, so its body counts as moved.
    auto& cands = left[path];
    if (cands.empty()) {
      ++moved;
      continue;
    }
    // Bodies sharing a path cannot be told apart, so each start body is paired with the nearest
    // one still unclaimed.
    size_t bestI = 0;
    double bestD = 1e300;
    for (size_t i = 0; i < cands.size(); ++i) {
      const double dx = cands[i][0] - p[0], dy = cands[i][1] - p[1], dz = cands[i][2] - p[2];
      const double d = dx * dx + dy * dy + dz * dz;
      if (d < bestD) bestD = d, bestI = i;
    }
    // Squares are compared to spare the root: a shift of 0.1 along two axes gives 0.02, below
    // 0.0225, and counts as still.
    if (bestD > 0.15 * 0.15) ++moved;
    // A claimed body leaves the list. With three at the start and two now, the third finds nothing
    // and counts as gone.
    cands.erase(cands.begin() + static_cast<long>(bestI));
  }
  return moved;
}

// Missing, null and non-numeric values all give the fallback; a fraction is cut toward zero.
int intField(const nlohmann::json& d, const char* key, int fallback) {
  if (!d.contains(key) || !d[key].is_number()) return fallback;
  return d[key].get<int>();
}

Outcome outcomeOf(const RunResult& r, const Bodies& start) {
  Outcome o;
  if (!r.ok || r.dumps.empty()) {
    o.error = r.ok ? "the run dumped nothing" : r.error;
    return o;
  }
  const nlohmann::json& d = r.dumps.back();
  if (!d.contains("playerHealth.flag") || !d["playerHealth.flag"].is_boolean()) {
    o.error = "the scene has no playerHealth";
    return o;
  }
  o.ran = true;
  o.canCount = intField(d, "playerHealth.canCount");
  o.totalCan = intField(d, "playerHealth.totalCan");
  // The flag is inverted: true at the end of the run means the level was not won.
  o.won = !d["playerHealth.flag"].get<bool>();
  o.finishTime = intField(d, "GameManager.finishTime");
  // A stopper pressed part of the way counts as stirred too: the next ball may open it.
  o.moved = movedSince(start, bodiesOf(d)) + intField(d, "ballStoper.i");
  return o;
}

std::string twoDigits(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

std::string solutionPath(const std::string& dir, int level) { return dir + "/level_" + twoDigits(level) + ".txt"; }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool writeFile(const std::string& path, const std::string& text) {
  // An error from making the folder is not checked here; the write below then fails and returns
  // false.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // The temporary file sits beside the target, so the rename stays within one folder, and the
  // inner scope closes it first.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

// From a minute up the fraction is dropped: 245.7 gives "4m05s".
std::string duration(double s) {
  char b[32];
  if (s < 60) std::snprintf(b, sizeof b, "%.1f s", s);
  else std::snprintf(b, sizeof b, "%dm%02ds", static_cast<int>(s) / 60, static_cast<int>(s) % 60);
  return b;
}

std::string seconds(double s) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f s", s);
  return b;
}

// Taken by value because it sorts. An even count averages the middle two, so 1, 2, 3, 10 gives
// 2.5; an empty list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Probe probeLevel(RunPool& pool, int level) {
  Probe p;
  RunRequest r;
  r.scene = level;
  r.script = std::string("0.10 dump ") + kStateFields + " playerHealth.bonusStage\n0.10 quit\n";
  r.lastEventTime = 0.1;
  // Blocks until a worker has done the run, so calling this from inside a pool job could wait
  // forever.
  const RunResult res = pool.run(r);
  if (!res.ok || res.dumps.empty()) {
    p.error = res.ok ? "the run dumped nothing" : res.error;
    return p;
  }
  const nlohmann::json& d = res.dumps.back();
  if (!d.contains("playerHealth.flag") || d["playerHealth.flag"].is_null()) {
    p.error = "scene " + std::to_string(level) + " is not a level: it has no playerHealth";
    return p;
  }
  p.ok = true;
  p.info.level = level;
  // A missing count becomes 6 and anything below 1 becomes 1, since searchLevel makes no attempt
  // with zero balls.
  p.info.balls = std::max(1, intField(d, "playerRelease.maxBall", 6));
  p.info.totalCan = intField(d, "playerHealth.totalCan");
  p.bonusStage = d.contains("playerHealth.bonusStage") && d["playerHealth.bonusStage"].is_boolean() &&
                 d["playerHealth.bonusStage"].get<bool>();
  p.start = bodiesOf(d);
  return p;
}

}  // namespace solve
