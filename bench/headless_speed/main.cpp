// How much faster than real time a typical level runs headless on one core: 30 cans on 3
// shelves, 6 balls thrown, frames of 1/60 s through the whole frame loop. Plain Bullet runs
// the same scene at about 450 times real time here; goal: at least 400.
#include "can_scene.h"

#include <algorithm>
#include <cstdio>

int main() {
  const bench::Layout layout = bench::makeLayout(30, 6);
  const double gameSeconds = 20.0;
  double plain = 1e300, engine = 1e300;
  for (int round = 0; round < 7; ++round) {
    plain = std::min(plain, bench::runPlain(layout, gameSeconds).seconds);
    engine = std::min(engine, bench::runEngine(layout, gameSeconds).seconds);
  }
  std::printf("plain Bullet: %.1f x real time\n", gameSeconds / plain);
  std::printf("engine, %.0f s of game time in %.1f ms\n", gameSeconds, engine * 1e3);
  std::printf("headless speed: %.0f x real time\n", gameSeconds / engine);
  return 0;
}
