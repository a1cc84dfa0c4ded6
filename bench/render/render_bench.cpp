// The showcase scene at 1280x720 in a hidden SDL window (Xvfb and Mesa on CI): a warm-up, then
// 600 timed frames of the game's render path (3D, UI, present). Prints the median and 99th
// percentile frame times and the frames per second at the median.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "build_config.h"

int main(int argc, char** argv) {
  const std::string scene = argc > 1 ? argv[1] : std::string(TINTOSS_SOURCE_DIR) + "/bench/scenes/showcase.json";
  const std::string shot = argc > 2 ? argv[2] : "";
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

  auto frame = [&] {
    engine.clock.deltaTime = 1.0 / 60.0;
    engine.runStarts();
    engine.runUpdate();
    backend.render(engine);
    glFinish();  // count the GPU work (llvmpipe) in this frame, not the next
    engine.endFrame();
  };
  for (int i = 0; i < 60; ++i) frame();
  std::vector<double> ms;
  int frames = 600;
  if (const char* m = std::getenv("TT_FRAMES")) frames = std::max(std::atoi(m), 10);
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!shot.empty() && !backend.screenshot(shot, error)) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2], p99 = ms[ms.size() * 99 / 100];
  const auto& sc = engine.subsystem<tt::RenderSystem>().lastScene();
  std::printf("scene: %s, %zu meshes, %d draw calls, 1280x720\n", scene.c_str(), sc.items.size(),
              engine.subsystem<tt::RenderSystem>().renderer().drawCalls());
  std::printf("frame time median: %.2f ms\n", median);
  std::printf("frame time p99: %.2f ms\n", p99);
  backend.shutdown();
  std::printf("render fps (median): %.1f fps\n", 1000.0 / median);
  return 0;
}
