// How long one refresh of the aim preview takes on level 20 (three shelves of cans): the ball's
// flight stepped and swept to the first surface, for a throw at the middle shelf (speed 2,
// about 20 steps) and a slow one that falls to the floor (speed 1, about 40). It runs on every
// frame of a held drag, so it should stay well under a millisecond; goal: under 100 us.
#include "game/register_game.h"
#include "match/ball_throw.h"
#include "match/game_manager.h"
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs.h"
#include "platform/ui/slider.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

int main() {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / "tintoss-bench-aim";
  fs::create_directories(data);
  tt::setDataFolder(data.string());
  tt::Prefs::reload();
  registerGameComponents();
  tt::Engine engine;
  tt::HeadlessBackend backend(1.0 / 60);
  tt::FrameLoop loop(engine, backend);
  tt::DataError err;
  if (!engine.scenes().loadBuildList(TINTOSS_SCENES_DIR "/build.json", err)) {
    std::fprintf(stderr, "%s\n", err.str().c_str());
    return 1;
  }
  engine.scenes().loadScene(20);
  for (int i = 0; i < 60; ++i) loop.frame();
  ballThrow* ball = nullptr;
  engine.forEach<ballThrow>([&](ballThrow& b) {
    if (b.canThrow && !b.isThrow) ball = &b;
  });
  if (!ball || !GameManager::instance) return 1;
  const tt::Vec2 screen = engine.screenSize;
  double worst = 0;
  for (float speed : {2.0f, 1.0f}) {
    GameManager::instance->speedSlider->setValue(speed);
    loop.frame();
    ball->aimAt({screen.x * 0.5f, screen.y * 0.6f});
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
      constexpr int kRuns = 300;
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kRuns; ++i) ball->updateAimPath();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRuns);
    }
    std::printf("speed %.0f: %zu points, %s, %.1f us\n", speed, ball->aimPath.size(),
                ball->aimHits ? "ends on a surface" : "out of range", best * 1e6);
    worst = std::max(worst, best);
  }
  tt::setDataFolder("");
  fs::remove_all(data);
  std::printf("aim preview: %.1f us\n", worst * 1e6);
  return 0;
}
