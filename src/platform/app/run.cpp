#include "platform/app/run.h"

#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/app/scene_watch.h"
#include "platform/app/script.h"
#include "platform/core/data_root.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_rules.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_file.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/web_backend.h"
#endif
#ifdef TT_HAVE_AUDIO
#include "platform/audio/audio_system.h"
#endif

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

#include "build_config.h"

namespace fs = std::filesystem;

namespace tt {

std::string findScenesDir(const std::string& option) {
  if (!option.empty()) return option;
  return (fs::path(dataRoot()) / "scenes").string();
}

namespace {

// "3" is a build index, "level3.json" or a path to an existing file is a file, else a name.
bool requestFirstScene(Engine& engine, const std::string& scene, std::string& error) {
  SceneManager& sm = engine.scenes();
  if (scene.empty()) {
    if (sm.sceneCountInBuildSettings() == 0) {
      error = "the build list is empty: give --scene FILE";
      return false;
    }
    return sm.loadScene(0);
  }
  int index = 0;
  auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  if (ec == std::errc() && p == scene.data() + scene.size()) {
    if (index < 0 || index >= sm.sceneCountInBuildSettings()) {
      error = "--scene " + scene + ": no scene with that build index (the build list has " +
              std::to_string(sm.sceneCountInBuildSettings()) + ")";
      return false;
    }
    return sm.loadScene(index);
  }
  std::error_code fsErr;  // a path the game may not look into counts as missing
  if (fs::exists(scene, fsErr) || scene.ends_with(".json")) {
    if (!fs::is_regular_file(scene, fsErr)) {
      error = "--scene " + scene + ": no such scene file";
      return false;
    }
    sm.loadSceneFile(scene);
    return true;
  }
  if (sm.buildIndexOf(scene) < 0) {
    error = "--scene " + scene + ": no scene of that name in the build list";
    return false;
  }
  return sm.loadScene(scene);
}

// The benchmarks (bench/startup, bench/render) time frames of the real game from outside: when
// TINTOSS_FRAME_FD names a descriptor, the game writes one byte to it after each frame is shown.
int frameMarkFd() {
  static const int fd = [] {
    const char* v = std::getenv("TINTOSS_FRAME_FD");
    int n = -1;
    if (!v) return -1;
    auto [p, ec] = std::from_chars(v, v + std::strlen(v), n);
    return ec == std::errc() && *p == 0 && n > 2 ? n : -1;
  }();
  return fd;
}

void markFrame() {
  if (frameMarkFd() < 0) return;
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(frameMarkFd(), &byte, 1);
}

std::map<std::string, MakePlayer>& players() {
  static std::map<std::string, MakePlayer> all;
  return all;
}

// A script file or a player program drives the input.
bool scripted(const Options& o) { return !o.script.empty() || !o.player.empty(); }

}  // namespace

void registerPlayer(const std::string& name, MakePlayer make) { players()[name] = std::move(make); }

struct GameRun::State {
  Options options;
  Engine engine;
  std::unique_ptr<Backend> backend;
  ScriptPlayer script;
  std::unique_ptr<SceneWatch> watcher;
  std::unique_ptr<FrameLoop> loop;
  double scriptStart = -1;
  int64_t frames = 0;
  int64_t marked = 0;  // frames marked as shown (TINTOSS_FRAME_FD)
  int code = 0;
};

GameRun::GameRun() = default;
GameRun::~GameRun() = default;

namespace {

// A folder the game can write into (made with its parents if missing); else why not.
bool writableFolder(const fs::path& dir, std::string& why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec && ::access(dir.c_str(), W_OK | X_OK) != 0) ec = std::error_code(errno, std::generic_category());
  if (ec) why = ec.message();
  return !ec;
}

// The places the command line names for the game to write, checked before anything runs: a
// progress that could not be kept, or a picture that could not be written after the whole run,
// is found out at once.
bool checkOutputs(const Options& o, bool headless) {
  std::string why;
  if (!o.dataDir.empty() && !writableFolder(o.dataDir, why)) {
    tt::log::error("tintoss: --data-dir %s: cannot keep the game's data there (%s)\n", o.dataDir.c_str(),
                 why.c_str());
    return false;
  }
  if (o.screenshot.empty()) return true;
  if (headless) {
    tt::log::error("tintoss: --screenshot needs a window: a --headless run draws nothing\n");
    return false;
  }
  if (o.frames == 0) {
    tt::log::error("tintoss: --screenshot needs a frame to show: not --frames 0\n");
    return false;
  }
  fs::path folder = fs::path(o.screenshot).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    why = fs::exists(folder, ec) ? "not a folder" : "no such folder";
  else if (::access(folder.c_str(), W_OK | X_OK) != 0)
    why = std::error_code(errno, std::generic_category()).message();
  if (why.empty()) return true;
  tt::log::error("tintoss: --screenshot %s: cannot write the picture there (%s: %s)\n", o.screenshot.c_str(),
               folder.c_str(), why.c_str());
  return false;
}

}  // namespace

std::optional<int> GameRun::start(const Options& o, const MakeBackend& makeWindowed, const SetupGame& setup) {
  if (!checkOutputs(o, o.headless || !makeWindowed)) return 2;
  if (!o.dataDir.empty()) setDataFolder(o.dataDir);
  if (!o.configDir.empty()) setSettingsFolder(o.configDir);
  // A replay (a script, a fixed step) plays alike on every machine: the player's settings are
  // not read or changed, unless --config-dir names the folder to use.
  Settings::setInMemoryOnly(o.configDir.empty() && (!o.script.empty() || o.dtGiven));
  s_ = std::make_unique<State>();
  State* st = s_.get();
  st->options = o;
  Engine& engine = st->engine;
  engine.random.seed(o.seed ? *o.seed : std::random_device{}());
  engine.screenSize = Vec2(o.windowWidth, o.windowHeight);

  const std::string scenesDir = findScenesDir(o.scenesDir);
  const std::string buildList = scenesDir + "/build.json";
  std::error_code ec;
  if (fs::exists(buildList, ec)) {
    DataError err;
    if (!engine.scenes().loadBuildList(buildList, err)) {
      tt::log::error("tintoss: %s\n", err.str().c_str());
      return 2;
    }
  } else if (o.scene.empty() || !(fs::exists(o.scene, ec) || o.scene.ends_with(".json"))) {
    // A build index or a scene name needs the list too.
    tt::log::error("tintoss: %s: no build list; give --scene FILE\n", buildList.c_str());
    return 2;
  }

  const bool headless = o.headless || !makeWindowed;
  std::string error;
#ifdef TT_HAVE_AUDIO
  // Sound: the default device on the desktop, the loopback mix in step with the frames headless.
  audioSettings().output = headless ? AudioOutput::Loopback : AudioOutput::Device;
  if (!o.audioOut.empty() && !setAudioOut(o.audioOut, &error)) {
    tt::log::error("tintoss: --audio-out %s\n", error.c_str());
    return 2;
  }
#endif
  st->backend = headless ? std::make_unique<HeadlessBackend>(o.dt) : makeWindowed(o);
#ifdef TT_HAVE_AUDIO
  // The device opens while the window's GL driver loads rather than in the first frame.
  if (st->backend) st->backend->startupWork = [&engine] { engine.subsystem<AudioSystem>(); };
#endif
  if (!st->backend || !st->backend->init(engine, error)) {
    tt::log::error("tintoss: %s\n", error.empty() ? "cannot start the display" : error.c_str());
    return 1;
  }

  if (!o.script.empty()) {
    if (!st->script.load(o.script, error)) {
      tt::log::error("tintoss: %s\n", error.c_str());
      return 2;
    }
  }
  if (!o.player.empty()) {
    const size_t colon = o.player.find(':');
    const std::string name = o.player.substr(0, colon), arg = colon == std::string::npos ? "" : o.player.substr(colon + 1);
    auto found = players().find(name);
    if (found == players().end()) {
      tt::log::error("tintoss: --player %s: no such player (careful)\n", o.player.c_str());
      return 2;
    }
    st->script.writer = found->second(arg, error);
    if (!st->script.writer) {
      tt::log::error("tintoss: --player %s: %s\n", o.player.c_str(), error.c_str());
      return 2;
    }
  }

  if (o.watch) {
    std::error_code fsErr;
    if (o.scene.empty() || !fs::is_regular_file(o.scene, fsErr)) {
      tt::log::error("tintoss: --watch needs --scene FILE, a scene opened from its file\n");
      return 2;
    }
    st->watcher = std::make_unique<SceneWatch>(o.scene);
  }

  if (setup) setup(engine, o);
  if (!requestFirstScene(engine, o.scene, error)) {
    tt::log::error("tintoss: %s\n", error.c_str());
    return 2;
  }

  st->loop = std::make_unique<FrameLoop>(engine, *st->backend);
  if (scripted(o)) {
    st->loop->beforeInput = [st](RawInput& raw) {
      if (st->scriptStart < 0) return;
      // The span the frame will cover: the fixed step when there is one, else the last frame's.
      const double span = st->options.dtGiven || st->options.headless ? st->options.dt : st->engine.clock.unscaledDeltaTime;
      st->script.apply(st->engine.clock.realtimeSinceStartup - st->scriptStart, span, raw, st->engine);
    };
  }
  st->loop->afterSceneLoad = [st] {
    if (scripted(st->options) && st->scriptStart < 0) st->scriptStart = st->engine.clock.realtimeSinceStartup;
    if (st->watcher) {
      st->watcher->watch(st->engine.scenes().activeScene().files);
      showSceneError(st->engine, "");
    }
  };
  return std::nullopt;
}

bool GameRun::frame() {
  State& s = *s_;
  Engine& engine = s.engine;
  if (s.options.frames >= 0 && s.frames >= s.options.frames) return false;
  ++s.frames;
  bool go = s.loop->frame();
  // One mark for each frame that reached the screen (the window's backend may show a frame
  // during the next one).
  const int64_t shown = s.backend->framesShown();
  for (; shown < 0 ? s.marked < s.frames : s.marked < shown; ++s.marked) markFrame();
  if (s.loop->sceneLoadFailed() && s.watcher) {
    // The designer is mid-edit: say what is wrong, keep the last good scene, wait for a save.
    tt::log::warn("tintoss: %s\n", s.loop->error().str().c_str());
    std::vector<std::string> files = engine.scenes().activeScene().files;
    files.push_back(s.loop->error().file);
    s.watcher->watch(files);
    showSceneError(engine, s.loop->error().str());
    go = !engine.quitRequested;
  } else if (s.loop->sceneLoadFailed()) {
    tt::log::error("tintoss: %s\n", s.loop->error().str().c_str());
    s.code = 2;
    return false;
  }
  if (s.watcher && s.watcher->changed()) engine.scenes().loadSceneFile(s.watcher->scene());
  if (s.script.failed()) {
    tt::log::error("tintoss: %s\n", s.script.runError().c_str());
    s.code = 2;
    return false;
  }
  return go;
}

int GameRun::finish() {
  State& s = *s_;
  std::string error;
  if (!s.options.screenshot.empty() && s.code == 0) {
    if (!s.backend->screenshot(s.options.screenshot, error)) {
      tt::log::error("tintoss: --screenshot %s: %s\n", s.options.screenshot.c_str(), error.c_str());
      s.code = 1;
    }
  }
  s.backend->shutdown();
  return s.code;
}

int runGame(const Options& o, const MakeBackend& makeWindowed, const SetupGame& setup) {
  auto run = std::make_unique<GameRun>();
  const std::optional<int> failed = run->start(o, makeWindowed, setup);
#ifdef __EMSCRIPTEN__
  return runInBrowser(std::move(run), failed);
#else
  if (failed) return *failed;
  while (run->frame()) {
  }
  return run->finish();
#endif
}

int checkScenes(const std::string& scenesDirOption) {
  const std::string dir = findScenesDir(scenesDirOption);
  Engine engine;
  DataError err;
  if (!engine.scenes().loadBuildList(dir + "/build.json", err)) {
    tt::log::error("tintoss: %s\n", err.str().c_str());
    return 2;
  }
  int bad = 0;
  // A mistake in a file that many scenes include (the room every level shares) is found in
  // each of them: it is said once.
  std::set<std::string> said;
  const int count = engine.scenes().sceneCountInBuildSettings();
  for (int index = 0; index < count; ++index) {
    const SceneEntry& s = engine.scenes().buildList()[static_cast<size_t>(index)];
    LoadedScene loaded;
    if (!loadSceneFile(engine, s.path, loaded, err)) {
      tt::log::error("tintoss: %s\n", err.str().c_str());
      ++bad;
      continue;
    }
    // The rules the platform and the game add: widget bindings, a level's data...
    SceneCheck check(engine, loaded, s.path, index, count);
    SceneRules::global().runAll(check);
    for (const SceneFinding& f : check.findings) {
      const std::string line = check.describe(f);
      if (!said.insert(line).second) continue;
      tt::log::error("tintoss: %s\n", line.c_str());
      ++bad;
    }
    for (GameObject* g : loaded.roots) engine.destroyImmediate(g);
    for (GameObject* g : loaded.templates) engine.destroyImmediate(g);
  }
  if (bad) return 2;
  std::printf("%d scenes OK\n", engine.scenes().sceneCountInBuildSettings());
  return 0;
}

}  // namespace tt
