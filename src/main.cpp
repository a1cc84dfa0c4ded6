// tintoss: the game, its headless runs and its command-line tools.
#include "game/register_game.h"
#include "menus/settings_menu.h"
#include "persistence/save_command.h"
#include "platform/app/options.h"
#include "platform/app/run.h"
#include "platform/app/sdl_backend.h"
#include "platform/core/data_root.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/web_backend.h"
#endif
#include "platform/core/log.h"
#include "services/persistent_objects.h"
#include "services/services.h"
#include "careful_player.h"  // tools/solve: `--player careful`
#include "solve_command.h"  // tools/solve: `tintoss solve`

#include "build_config.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

int run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  registerGameComponents();
  solve::registerCarefulPlayer();
  std::string dataRoot, rootError;
  if (!tt::takeDataRoot(args, dataRoot, rootError)) {
    tt::log::error("tintoss: %s\n", rootError.c_str());
    return 2;
  }
  if (!dataRoot.empty()) {
    tt::setDataRoot(dataRoot);
    // The game processes that `tintoss solve` starts find the same data.
    setenv("TINTOSS_DATA_ROOT", dataRoot.c_str(), 1);
  }
  if (!args.empty() && args[0] == "save") {
    std::vector<char*> saveArgv;
    for (std::string& a : args) saveArgv.push_back(a.data());
    saveArgv.push_back(nullptr);
    return runSaveCommand(static_cast<int>(args.size()), saveArgv.data());
  }
  if (!args.empty() && args[0] == "solve")
    return solve::runSolveCommand(std::vector<std::string>(args.begin() + 1, args.end()));
  if (!args.empty() && args[0] == "check-scenes") {
    std::string dir, error;
    bool help = false;
    if (!tt::parseCheckScenesOptions(std::vector<std::string>(args.begin() + 1, args.end()), dir, help, error)) {
      tt::log::error("tintoss check-scenes: %s\n", error.c_str());
      return 2;
    }
    if (help) {
      std::fputs(tt::checkScenesHelp().c_str(), stdout);
      return 0;
    }
    return tt::checkScenes(dir);
  }
  tt::Options options;
  std::string error;
  // One line that names the option; the usage is what --help prints.
  if (!tt::parseOptions(args, options, error)) {
    tt::log::error("tintoss: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(tt::gameHelp().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tintoss %s\n", TINTOSS_VERSION);
    return 0;
  }
  bool persistentFailed = false;
  auto setup = [&](tt::Engine& engine, const tt::Options& o) {
    // The player's settings follow the run from scene to scene (the sound of each, the
    // frame-rate box, which --fps shows for this run whatever the setting).
    engine.createObject("Settings")->addComponent<SettingsKeeper>()->fpsForced = o.fps;
    installServices(engine, o.services == "off" ? svc::Mode::Off : svc::Mode::Local);
    // The first scene of the build list holds the objects that live for the whole run; any
    // other scene opened directly gets them first.
    if (o.scene.empty()) return;
    std::string why;
    if (!createPersistentObjects(engine, tt::findScenesDir(o.scenesDir), why)) {
      tt::log::error("tintoss: %s\n", why.c_str());
      persistentFailed = true;
      engine.quitRequested = true;
    }
  };
  // Without --headless the game opens its SDL window (--window, --fullscreen, --screenshot);
  // in the browser build it draws into the page's canvas.
#ifdef __EMSCRIPTEN__
  const int code = tt::runGame(options, tt::makeWebBackend, setup);
#else
  const int code = tt::runGame(options, tt::makeSdlBackend, setup);
#endif
  return persistentFailed ? 2 : code;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  tt::capSoftwareDriverThreads();
#endif
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    tt::log::error("tintoss: internal error: %s\n", e.what());
    return 1;
  }
}
