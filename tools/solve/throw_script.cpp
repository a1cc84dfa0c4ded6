/*
 * Writes throws as timed input scripts for the game, and converts solutions to and from their
 * stored text. pressTimes lays the throws out in time, throwScript turns them into slide, press,
 * drag and release lines, and solutionFile puts a header of # lines above such a script.
 * parseSolution reads that header back, so the wording of the two must change together.
 */
#include "throw_script.h"

#include "game_run.h"

#include <cstdio>
#include <sstream>

namespace solve {

namespace {

std::string fmt(const char* f, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}

std::string time(double t) { return fmt("%.2f", t); }

}  // namespace

// Each press follows the previous one by kHold + kNextBall plus the throw's own wait, so a wait
// delays all later throws too.
std::vector<double> pressTimes(const std::vector<Throw>& throws) {
  std::vector<double> out;
  double t = Timing::kFirstPress;
  for (const Throw& th : throws) {
    t += th.wait;
    out.push_back(t);
    t += Timing::kHold + Timing::kNextBall;
  }
  return out;
}

std::string throwScript(const std::vector<Throw>& throws, double after, double* endTime) {
  std::string s;
  const std::vector<double> at = pressTimes(throws);
  double last = 0;
  for (size_t i = 0; i < throws.size(); ++i) {
    const Throw& th = throws[i];
    const double t = at[i];
    // A script carries positions to three decimals and speeds to two: an x of 0.1234 is played as
    // 0.123.
    const std::string xy = fmt("%.3f", th.x) + " " + fmt("%.3f", th.y);
    // Comes before the press at the same time, so the speed is set when the ball is taken up.
    s += time(t) + " slide GameManager.speedSlider " + fmt("%.2f", th.speed) + "\n";
    s += time(t) + " press spot\n";
    s += time(t + Timing::kHold / 2) + " drag " + xy + "\n";
    s += time(t + Timing::kHold) + " release " + xy + "\n";
    last = t + Timing::kHold;
  }
  // Without throws `last` is 0, and the script ends `after` seconds from the start.
  const double end = last + after;
  s += time(end) + " dump " + kStateFields + "\n";
  s += time(end) + " quit\n";
  if (endTime) *endTime = end;
  return s;
}

// Writes no slide line, so the speed slider is left alone.
std::string noAimScript(int balls, double* endTime) {
  std::string s;
  double t = Timing::kFirstPress, last = 0;
  for (int i = 0; i < balls; ++i) {
    // Let go just above the ball: on the ball itself the throw would be called off.
    s += time(t) + " press spot\n";
    s += time(t + Timing::kHold / 2) + " drag spot 0 " + fmt("%.2f", kNoAimLift) + "\n";
    s += time(t + Timing::kHold) + " release spot 0 " + fmt("%.2f", kNoAimLift) + "\n";
    last = t + Timing::kHold;
    t = last + Timing::kNextBall;
  }
  const double end = last + Timing::kDecided;
  s += time(end) + " dump " + kStateFields + "\n";
  s += time(end) + " quit\n";
  if (endTime) *endTime = end;
  return s;
}

// The limits are inclusive: 15 s earns 3 stars, 16 and 25 s earn 2, 26 s earns 1.
int starsFor(int finishTime) { return finishTime <= 15 ? 3 : finishTime <= 25 ? 2 : 1; }

std::string solutionFile(const Solution& s) {
  char nn[8];
  std::snprintf(nn, sizeof nn, "%02d", s.level);
  const std::string path = std::string("scenes/solutions/level_") + nn + ".txt";
  std::ostringstream o;
  o << "# Level " << s.level << ": won with " << s.balls << (s.balls == 1 ? " ball" : " balls") << " in "
    << s.finishTime << " s, " << s.stars << (s.stars == 1 ? " star" : " stars") << ".\n";
  o << "# Written by tintoss solve; replayed exactly by: " << replayCommand(s.level, path) << "\n";
  if (s.robustWins >= 0)
    o << "# Robust: wins " << s.robustWins << " of " << s.robustOf
      << " replays with every release moved by a finger's error (1 % of the width, 2 % of the height, 0.1 on the speed).\n";
  o << "# scene-hash: " << s.sceneHash << "\n";
  o << s.script;
  return o.str();
}

std::optional<Solution> parseSolution(const std::string& text, std::string& error) {
  Solution s;
  std::istringstream in(text);
  std::string line;
  bool head = false;
  std::string body;
  while (std::getline(in, line)) {
    if (line.rfind("# Level ", 0) == 0) {
      char unit[8] = {0};
      // All five fields must match, as in "# Level 7: won with 3 balls in 12 s, 2 stars."; %7s
      // takes "ball" or "balls" and leaves room for the terminator.
      head = std::sscanf(line.c_str(), "# Level %d: won with %d %7s in %d s, %d", &s.level, &s.balls, unit,
                         &s.finishTime, &s.stars) == 5;
    } else if (line.rfind("# Robust: wins ", 0) == 0) {
      // A malformed line counts as not weighed, which makes solveOne solve the level again.
      if (std::sscanf(line.c_str(), "# Robust: wins %d of %d", &s.robustWins, &s.robustOf) != 2) s.robustWins = -1;
    } else if (line.rfind("# scene-hash: ", 0) == 0) {
      s.sceneHash = line.substr(14);
    } else if (line.rfind("#", 0) != 0) {
      // Other # lines are dropped; solutionFile writes them anew.
      body += line + "\n";
    }
  }
  if (!head || s.sceneHash.empty()) {
    error = "not a stored solution (its \"# Level N: won with ...\" and \"# scene-hash:\" lines are missing)";
    return std::nullopt;
  }
  s.script = body;
  return s;
}

}  // namespace solve
