// A frame full of hit feedback allocates nothing: score numbers, dust, sparks, a bomb's smoke and
// flash, the nudge, the clatter and the whoosh all come from pools made on the level's first
// frame. Every allocation of this test binary is counted (its own operator new), so it is a
// binary of its own.
#include "../match/level_fixture.h"

#include "level_objects/hit_feedback.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace match_test {
namespace {

using FeedbackAllocationTest = LevelFixture;

TEST_F(FeedbackAllocationTest, AFrameWithEffectsRunningAllocatesNothing) {
  // A table with cans standing on it, touching it and each other, as in every level.
  std::string cans;
  for (int i = 0; i < 4; ++i)
    cans += R"(, { "name": "Can", "tag": "cane", "position": [)" + std::to_string(-0.45 + 0.3 * i) +
            R"(, 1.2, 3], "scale": [0.3, 0.2, 0.3], "components": [
              { "type": "MeshRenderer", "mesh": "cylinder" }, { "type": "Rigidbody", "mass": 0.25 },
              { "type": "CylinderCollider" }, { "type": "can" } ] })";
  open({.extra = R"({ "name": "Table", "tag": "wall", "position": [0, 0.95, 3], "scale": [2.4, 0.1, 0.7],
                      "components": [ { "type": "BoxCollider" } ] })" + cans,
        .overrides = R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 9 })"});
  // The mix is not kept: a growing capture would be the test's own allocation.
  engine.subsystem<tt::AudioSystem>().setCapture(false);
  ASSERT_TRUE(HitFeedback::instance);
  HitFeedback& fx = *HitFeedback::instance;
  AudioManager& audio = *AudioManager::Instance;
  int k = 0;
  auto effects = [&] {
    const tt::Vec3 at(-1.0f + 0.25f * static_cast<float>(k % 8), 1.2f, 3);
    fx.canDown(at, tt::Vec3(0, -4, 0), 1 + k % 3);
    fx.ballOnMetal(at, 6);
    if (k % 20 == 0) fx.bomb(at);
    audio.PlayImpact("canClatter", 3.0f + static_cast<float>(k % 4));
    audio.PlayImpact("canFloor", 5);
    if (k % 10 == 0) audio.PlayScaled("whoosh", 0.7f);
    if (k % 30 == 0) audio.PlayScaled("fuse", 0.8f);
    ++k;
  };
  // Every effect once and its sounds to their end, so the clips are uploaded and the voices made.
  for (int i = 0; i < 120; ++i) {
    effects();
    frames(1);
  }
  run(3.0);

  const long quietBefore = gAllocations.load();
  frames(60);
  const long quiet = gAllocations.load() - quietBefore;

  const long busyBefore = gAllocations.load();
  for (int i = 0; i < 60; ++i) {
    effects();
    frames(1);
  }
  const long busy = gAllocations.load() - busyBefore;
  EXPECT_GT(fx.popsShowing(), 0);
  EXPECT_EQ(quiet, 0) << "a quiet frame of the level allocates";
  EXPECT_EQ(busy, 0) << "allocations in 60 frames with effects running";
}

}  // namespace
}  // namespace match_test
