// The cost of a frame as the scene grows: 10, 100 and 1,000 cans (rows of ten, one per
// shelf), 6 balls thrown, 10 s of game time in frames of 1/60 s, headless.
#include "can_scene.h"

#include <algorithm>
#include <cstdio>

int main() {
  double last = 0;
  for (int cans : {10, 100, 1000}) {
    const bench::Layout layout = bench::makeLayout(cans, 6);
    const int rounds = cans >= 1000 ? 3 : 7;
    double best = 1e300, plain = 1e300;
    bench::RunResult r;
    for (int round = 0; round < rounds; ++round) {
      r = bench::runEngine(layout, 10.0);
      best = std::min(best, r.seconds);
      plain = std::min(plain, bench::runPlain(layout, 10.0).seconds);
    }
    last = best * 1e3 / double(r.frames);
    std::printf("%4d cans: %.4f ms per frame (plain Bullet %.4f ms per step, engine %.4f)\n", cans,
                last, plain * 1e3 / double(r.steps), best * 1e3 / double(r.steps));
  }
  std::printf("frame time at 1000 cans: %.3f ms\n", last);
  return 0;
}
