#pragma once
// The game's random numbers: whole numbers uniform in [min, max - 1], reals uniform in
// [min, max] with both ends included. One generator per engine, seeded with --seed so a
// headless run replays exactly.
#include <cstdint>
#include <random>

namespace tt {

class Random {
 public:
  explicit Random(uint64_t seed = 0x7157055u) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }

  // [min, max - 1]; min when the range is empty.
  int range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> d(min, int64_t{max} - 1);
    return static_cast<int>(d(gen_));
  }
  // [min, max], both ends reachable.
  float range(float min, float max) {
    const double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937_64::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
  }
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace tt
