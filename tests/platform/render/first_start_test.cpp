// The desktop backend's start. On a player's first start, with no cache folder yet (none of
// $XDG_CACHE_HOME exists), it makes the game's folder before the GL driver starts. Mesa keeps its compiled shaders
// beside it, and gives up on its cache for the run when the folder above its own is missing, so
// without this the second start would compile every shader again, taking a second as the first.
#include "gl_fixture.h"

#include "platform/render/gl.h"

#include <SDL2/SDL.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace tt {
namespace {

// Sets an environment variable (or clears it) for one test, and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The small hidden window the tests here open.
SdlSettings smallWindow() {
  SdlSettings s;
  s.width = 64;
  s.height = 64;
  s.hidden = true;
  s.vsync = false;
  return s;
}

bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

TEST(FirstStart, TheCacheFolderIsMadeBeforeTheDriverLooksForItsOwn) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
  const fs::path root = fs::temp_directory_path() / ("tintoss-first-start-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path cacheHome = root / "home" / ".cache";
  ScopedEnv xdg("XDG_CACHE_HOME", cacheHome.c_str());
  ScopedEnv own("TINTOSS_CACHE_DIR", nullptr);
  {
    Engine engine;
    SdlBackend backend(smallWindow());
    std::string error;
    if (!backend.init(engine, error)) GTEST_SKIP() << error;
    EXPECT_TRUE(fs::is_directory(cacheHome / "tintoss"));
    // Where the driver is Mesa and its cache is on and in the usual place, it made its folder.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool mesa = version && std::strstr(version, "Mesa");
    if (mesa && !std::getenv("MESA_SHADER_CACHE_DIR") && !std::getenv("MESA_SHADER_CACHE_DISABLE") &&
        !std::getenv("MESA_GLSL_CACHE_DISABLE")) {
      EXPECT_TRUE(fs::is_directory(cacheHome / "mesa_shader_cache")) << "Mesa (" << (renderer ? renderer : "?")
                                                                      << ") found no folder for its shader cache";
    }
    backend.shutdown();
  }
  fs::remove_all(root);
}

// Work that needs no window (the game opens the sound device there) runs once, while the GL
// driver loads: before the context exists, not in the first frame.
TEST(FirstStart, StartupWorkRunsOnceBeforeTheGlContextExists) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
  Engine engine;
  SdlBackend backend(smallWindow());
  int runs = 0;
  bool hadContext = false;
  backend.startupWork = [&] {
    ++runs;
    hadContext = SDL_GL_GetCurrentContext() != nullptr;
  };
  std::string error;
  if (!backend.init(engine, error)) GTEST_SKIP() << error;
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(hadContext);
  EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
  backend.shutdown();
}

}  // namespace
}  // namespace tt
