// What the engine adds to Bullet: 100 cans standing on 10 shelves, 6 balls thrown into them,
// 10 s of game time, stepped by plain Bullet code and by the engine headless (frames of 1/60 s
// through the frame loop: components, transform sync, contact events). Goal: at most 1.10.
#include "can_scene.h"

#include <algorithm>
#include <cstdio>

int main() {
  const bench::Layout layout = bench::makeLayout(100, 6);
  // Best of several alternating rounds: the least disturbed by the other work on the machine.
  double plain = 1e300, engine = 1e300;
  bench::RunResult p, e;
  for (int round = 0; round < 7; ++round) {
    p = bench::runPlain(layout, 10.0);
    e = bench::runEngine(layout, 10.0);
    plain = std::min(plain, p.seconds);
    engine = std::min(engine, e.seconds);
  }
  std::printf("plain Bullet: %.2f ms for %lld steps (%.1f us per step)\n", plain * 1e3, p.steps,
              plain * 1e6 / double(p.steps));
  std::printf("engine headless: %.2f ms for %lld frames, %lld steps (%.1f us per step)\n",
              engine * 1e3, e.frames, e.steps, engine * 1e6 / double(e.steps));
  std::printf("largest difference of the final can positions: %.6f m\n",
              bench::largestDifference(p, e));
  std::printf("engine/plain: %.3f ratio\n", engine / plain);
  return 0;
}
