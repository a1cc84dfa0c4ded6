#pragma once
// The can-toss scene of the physics benchmarks, built twice from one layout: once through the
// engine (objects, components, the frame loop, headless) and once as plain Bullet code with the
// same bodies, shapes and world settings. Both runs step the same simulation, so the final can
// positions agree and the difference in time is what the engine adds.
#include "platform/core/math.h"

#include <vector>

namespace bench {

// Sizes and masses of everything in the scene (metres, kilograms), in one place. Game scale:
// a can half a metre tall, a ball of one kilogram.
struct Values {
  static constexpr float kCanRadius = 0.2f;
  static constexpr float kCanHeight = 0.5f;
  static constexpr float kCanMass = 0.2f;
  static constexpr float kBallRadius = 0.25f;
  static constexpr float kBallMass = 1.0f;
  static constexpr float kAngularDrag = 0.05f;  // the Rigidbody default; linear drag 0
  static constexpr float kFriction = 0.6f;      // the Collider default; bounciness 0
  static constexpr float kShelfThickness = 0.2f;
  static constexpr float kShelfWidth = 4.6f;  // along x: ten cans in a row
  static constexpr float kShelfDepth = 1.2f;
};

struct Throw {
  int step;        // before this fixed step the ball appears at `start` and gets `force`
  tt::Vec3 start;
  tt::Vec3 force;  // N, for one step
};

struct Layout {
  std::vector<tt::Vec3> cans;     // centres, standing upright, ten in a row on each shelf
  std::vector<tt::Vec3> shelves;  // centres of the shelf boxes
  tt::Vec3 shelfSize;
  tt::Vec3 floorCenter, floorSize;
  std::vector<Throw> throws;
};

// `cans` in rows of ten, one row per shelf, and `balls` thrown at them one by one.
Layout makeLayout(int cans, int balls);

struct RunResult {
  double seconds = 0;              // wall time of the stepping only
  long long steps = 0;             // fixed steps run
  long long frames = 0;            // engine frames (0 for plain Bullet)
  std::vector<tt::Vec3> finalCans; // where the cans ended, for the comparison
};

// `gameSeconds` of game time: the engine in frames of `frameStep`, plain Bullet in 0.02 s steps.
RunResult runEngine(const Layout& layout, double gameSeconds, double frameStep = 1.0 / 60.0);
RunResult runPlain(const Layout& layout, double gameSeconds);

// The largest distance between the cans' final positions in two runs (m).
float largestDifference(const RunResult& a, const RunResult& b);

}  // namespace bench
