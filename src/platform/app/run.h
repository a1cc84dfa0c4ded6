#pragma once
// Starting the game from its command line, and the scene checker.
#include "platform/app/backend.h"
#include "platform/app/options.h"
#include "platform/app/script.h"
#include "platform/core/engine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tt {

// The folder holding build.json: --scenes, else the data root's scenes/ (platform/core/data_root.h).
std::string findScenesDir(const std::string& option);

using MakeBackend = std::function<std::unique_ptr<Backend>(const Options&)>;
using SetupGame = std::function<void(Engine&, const Options&)>;

// Runs the game until quit or --frames; returns the process exit code (2: bad input).
// `makeWindowed` builds the desktop backend (null: headless only). `setup` runs once the engine
// exists and before the first scene loads (services, data folder...).
// In the browser build the page's animation frames drive the run: runGame returns 0 once the
// first scene is asked for (a run that cannot start returns its code as here).
int runGame(const Options& options, const MakeBackend& makeWindowed, const SetupGame& setup = nullptr);

// A player program chosen by --player NAME[:ARG]: given ARG, it makes the writer of a script
// it plays as it goes (ScriptPlayer::writer), or says why it cannot. The game registers its own
// before it parses the command line.
using MakePlayer = std::function<ScriptPlayer::Writer(const std::string& arg, std::string& error)>;
void registerPlayer(const std::string& name, MakePlayer make);

// One run of the game, a frame at a time: runGame loops over frame(), the browser calls it from
// its animation frames.
class GameRun {
 public:
  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Everything before the first frame. A value is the exit code of a run that cannot start
  // (its message is on stderr).
  std::optional<int> start(const Options& options, const MakeBackend& makeWindowed, const SetupGame& setup);
  // One frame; false once the run is over (quit, --frames frames, a bad scene or script).
  bool frame();
  // The screenshot of --screenshot and the backend's shutdown; returns the exit code.
  int finish();

 private:
  struct State;  // the engine, the backend, the script, the frame loop: all of one run
  std::unique_ptr<State> s_;
};

// `tintoss check-scenes [--scenes DIR]`: reads every scene of the build list and runs the scene
// rules (scene_rules.h) on it; each finding is one line naming the file and the place; 2 if any.
int checkScenes(const std::string& scenesDir);

}  // namespace tt
