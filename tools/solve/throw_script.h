#pragma once
// Throws as the player makes them, written as input scripts. A throw is a wait, a speed on the
// slider, a press on the ball at the throw spot, a drag to the aim point and a release there.
#include <optional>
#include <string>
#include <vector>

namespace solve {

struct Throw {
  double x = 0.5, y = 0.5;  // release point in viewport coordinates, 0..1 from the bottom-left
  double speed = 2;         // speed slider setting, 1..4
  double wait = 0;          // seconds to wait before the press, beyond the ball's own arrival
  bool operator==(const Throw&) const = default;
};

// When things happen, in seconds of real time since the level started.
struct Timing {
  static constexpr double kFirstPress = 0.3;    // the first ball has settled on its spot
  static constexpr double kHold = 0.1;          // press to release
  static constexpr double kNextBall = 1.25;     // release to the next press (the ball comes after 1 s)
  static constexpr double kSettle = 3.0;        // release to counting what fell
  static constexpr double kDecided = 4.5;       // release of the last ball to the loss decision, and then some
};

// Press times of each throw of `throws`.
std::vector<double> pressTimes(const std::vector<Throw>& throws);

// The script of `throws`, then a dump of the level's state `after` seconds after the last
// release (or after the start when there are no throws), then quit.
std::string throwScript(const std::vector<Throw>& throws, double after, double* endTime = nullptr);

// Six presses on the ball let go straight above it, just off its outline, at the level's own
// speed setting: what a player who does not aim gets (a release on the ball throws nothing).
inline constexpr double kNoAimLift = 0.12;  // viewport heights above the ball's centre
std::string noAimScript(int balls, double* endTime = nullptr);

// What every result dump of the solver's scripts holds.
inline constexpr const char* kStateFields =
    "playerHealth.canCount playerHealth.totalCan playerHealth.flag GameManager.finishTime "
    "GameManager.gameWinMenu.active playerRelease.maxBall ballStoper.i scene";

// A stored solution: an input script that plays the level to its win and dumps the state,
// under a header of comments that the replay check reads back.
struct Solution {
  int level = 0;
  int balls = 0;
  int stars = 0;
  int finishTime = 0;
  std::string sceneHash;  // of the level file and everything it includes
  int robustWins = -1;    // wins of robustOf replays with every release moved by a finger's error
  int robustOf = 0;       // (-1: not weighed)
  std::string script;     // without the header
};

std::string solutionFile(const Solution& s);
// Reads back what solutionFile wrote; nullopt with `error` on a file that is not one.
std::optional<Solution> parseSolution(const std::string& text, std::string& error);

// Stars for a finish time in whole seconds, as the level controller awards them.
int starsFor(int finishTime);

}  // namespace solve
