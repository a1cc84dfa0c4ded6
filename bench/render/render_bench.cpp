// The showcase scene at 1280x720 in a hidden SDL window (Xvfb and Mesa on CI): a warm-up, then
// 600 timed frames of the game's render path (3D, UI, present). Prints the median and 99th
// percentile frame times and the frames per second at the median.
//
// Before it, the heaviest three levels of scenes/levels/ as the game itself plays them (its
// window at 1280x720, every frame whole: game, physics, drawing), timed from outside by the
// byte the game writes after each frame (TINTOSS_FRAME_FD). The heaviest are the three slowest
// in a short first pass over every level; TT_LEVELS=level_05,level_07 names them instead, and
// TT_LEVELS=none skips them. Then level 47 played through its stored throws, every hit's
// feedback on: sparks, dust, score numbers, a bomb's blast and nudge, the last can's slow-down.
//
// The showcase is timed three ways: drawn whole every frame (as when the camera moves), with
// the ball flying across it (a throw: only what the ball and its shadow pass over is drawn
// again), and standing still. The last line is the slowest of the heavy levels and the throw (the
// played level, its cans coming down all over the picture, is drawn nearly whole every frame: a
// figure of its own).
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render/render_bench [scene.json] [shot.png]
//
// To compare settings: TT_MSAA=4 (multisampling instead of FXAA), TT_FXAA=0 (no anti-aliasing),
// TT_SHADOW=2048 (shadow map texels on a side), TT_FRAMES=150 (fewer timed frames, for quick
// comparisons with LP_NUM_THREADS set low).
#include "platform/app/sdl_backend.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/render/gl.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"

#if __has_include("platform/ui/register.h")
#include "platform/ui/register.h"
#define TT_HAVE_UI 1
#endif

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "build_config.h"

namespace {

// Frame times in ms of `frames` frames of the game on `scene` after `warmup` frames, playing the
// input `script` when one is given, or empty when the game failed.
std::vector<double> gameFrames(const std::string& scene, int warmup, int frames, const std::string& script = "") {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const std::string data = std::filesystem::temp_directory_path() / ("tintoss-render-bench-" + std::to_string(getpid()));
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("TINTOSS_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
    std::vector<std::string> args = {TINTOSS_GAME_BINARY, "--scene", scene, "--frames", std::to_string(warmup + frames + 1),
                                     "--window", "1280x720", "--dt", "0.0166666667", "--seed", "1", "--services", "off",
                                     "--data-dir", data};
    if (!script.empty()) args.insert(args.end(), {"--script", script});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::vector<double> ms;
  char byte = 0;
  int seen = 0;
  auto last = std::chrono::steady_clock::now();
  while (read(fds[0], &byte, 1) == 1) {
    const auto now = std::chrono::steady_clock::now();
    if (++seen > warmup + 1) ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return ms;
}

double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The levels to time: named by TT_LEVELS, else the three slowest of a short pass over all.
std::vector<std::string> heavyLevels() {
  const std::string dir = std::string(TINTOSS_SOURCE_DIR) + "/scenes/levels/";
  std::vector<std::string> out;
  if (const char* named = std::getenv("TT_LEVELS")) {
    std::stringstream list(named);
    for (std::string n; std::getline(list, n, ',');)
      if (!n.empty() && n != "none") out.push_back(dir + (n.ends_with(".json") ? n : n + ".json"));
    return out;
  }
  std::vector<std::pair<double, std::string>> timed;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().extension() != ".json") continue;
    // After the same warm-up as the timed runs, and two seconds of play: the first second or
    // two of a level (cans settling) are not what its player sees for the rest of it.
    const std::vector<double> ms = gameFrames(e.path().string(), 60, 120);
    if (!ms.empty()) timed.emplace_back(medianOf(ms), e.path().string());
  }
  std::sort(timed.begin(), timed.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < timed.size() && i < 3; ++i) out.push_back(timed[i].second);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  tt::capSoftwareDriverThreads();  // as the game does
  const std::string scene = argc > 1 ? argv[1] : std::string(TINTOSS_SOURCE_DIR) + "/bench/scenes/showcase.json";
  const std::string shot = argc > 2 ? argv[2] : "";
  std::vector<double> levelMedians;
  for (const std::string& level : heavyLevels()) {
    const std::vector<double> ms = gameFrames(level, 60, 300);
    if (ms.empty()) {
      std::fprintf(stderr, "render_bench: the game did not run %s\n", level.c_str());
      return 3;
    }
    std::printf("level %s: frame time median %.2f ms, %.1f fps\n", std::filesystem::path(level).stem().c_str(),
                medianOf(ms), 1000.0 / medianOf(ms));
    levelMedians.push_back(medianOf(ms));
  }
  if (!std::getenv("TT_LEVELS") || std::string(std::getenv("TT_LEVELS")) != "none") {
    const std::string dir = std::string(TINTOSS_SOURCE_DIR) + "/scenes/";
    // Nine seconds: four throws, a bomb, the cans coming down and the win.
    const std::vector<double> ms = gameFrames(dir + "levels/level_47.json", 60, 480, dir + "solutions/level_47.txt");
    if (ms.empty()) {
      std::fprintf(stderr, "render_bench: the game did not play level_47 through its stored throws\n");
      return 3;
    }
    std::printf("level level_47 played, every hit's feedback on: frame time median %.2f ms, p99 %.2f ms, %.1f fps\n",
                medianOf(ms), [&] { auto v = ms; std::sort(v.begin(), v.end()); return v[v.size() * 99 / 100]; }(),
                1000.0 / medianOf(ms));
  }

  tt::Registry& reg = tt::Registry::global();
  tt::registerCoreComponents(reg);
  tt::registerRenderComponents(reg);
#ifdef TT_HAVE_UI
  tt::registerUIComponents(reg);
#endif

  tt::Engine engine;
  tt::SdlSettings s;
  s.width = 1280;
  s.height = 720;
  s.hidden = true;
  s.vsync = false;
  if (const char* m = std::getenv("TT_MSAA")) s.render.msaaSamples = std::atoi(m);
  if (const char* m = std::getenv("TT_SHADOW")) s.render.shadowMapSize = std::atoi(m);
  if (const char* m = std::getenv("TT_FXAA")) s.render.fxaa = std::atoi(m) != 0;
  s.render.drawToWindow = true;  // as the game draws
  s.keepLastFrame = !shot.empty();
  tt::SdlBackend backend(s);
  std::string error;
  if (!backend.init(engine, error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  tt::LoadedScene loaded;
  tt::DataError derr;
  if (!tt::loadSceneFile(engine, scene, loaded, derr)) {
    std::fprintf(stderr, "render_bench: %s\n", derr.str().c_str());
    return 2;
  }
  for (tt::GameObject* g : loaded.roots) engine.makeLive(*g);

  std::function<void()> beforeFrame;
  auto frame = [&] {
    if (beforeFrame) beforeFrame();
    engine.clock.deltaTime = 1.0 / 60.0;
    engine.runStarts();
    engine.runUpdate();
    backend.render(engine);
    glFinish();  // count the GPU work (llvmpipe) in this frame, not the next
    engine.endFrame();
  };
  for (int i = 0; i < 60; ++i) frame();
  auto cpuMs = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
  };
  int frames = 600;
  if (const char* m = std::getenv("TT_FRAMES")) frames = std::max(std::atoi(m), 10);
  tt::Renderer& renderer = engine.subsystem<tt::RenderSystem>().renderer();
  // Median and 99th percentile frame times and the processor time of a frame (every thread,
  // the software renderer's too: steadier than the frame time on a busy machine).
  auto timed = [&](const char* what) {
    const double cpu0 = cpuMs();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      frame();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpu = (cpuMs() - cpu0) / frames;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%s: frame time median %.2f ms, p99 %.2f ms, processor time %.2f ms a frame, %.1f fps\n", what, median,
                ms[ms.size() * 99 / 100], cpu, 1000.0 / median);
    return median;
  };
  const auto& sc = engine.subsystem<tt::RenderSystem>().lastScene();
  std::printf("scene: %s, %zu meshes, %d draw calls, 1280x720\n", scene.c_str(), sc.items.size(), renderer.drawCalls());
  // The scene drawn anew every frame, as while something moves; then as the game draws it,
  // reusing the scene while nothing does.
  renderer.reuseStillScenes(false);
  timed("showcase, every frame drawn whole");
  renderer.reuseStillScenes(true);
  double slowest = 0;
  for (double ms : levelMedians) slowest = std::max(slowest, ms);
  if (tt::GameObject* ball = engine.find("Ball")) {
    // From the stand to the middle shelf and back to the stand, a second each way.
    const tt::Vec3 from = ball->transform().position(), to(0.2f, 1.7f, 2.2f);
    int f = 0;
    beforeFrame = [&] {
      const float t = static_cast<float>(f++ % 120) / 60.0f, u = t < 1 ? t : 2 - t;
      ball->transform().setPosition(glm::mix(from, to, u) + tt::Vec3(0, 1.2f * u * (1 - u), 0));
    };
    slowest = std::max(slowest, timed("showcase, the ball in flight"));
    ball->transform().setPosition(from);
    beforeFrame = nullptr;
  }
  timed("showcase, standing still");
  if (!shot.empty() && !backend.screenshot(shot, error)) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
  backend.shutdown();
  std::printf("render fps (median, slowest of the heavy levels and the throw): %.1f fps\n", 1000.0 / slowest);
  return 0;
}
