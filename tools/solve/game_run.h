#pragma once
// One headless run of the game in a process of its own: the solver's and the replay check's
// unit of work. The game keeps singletons (instances, the registry, audio settings), so every
// run gets a fresh process, a fresh data folder and the same fixed frame step and seed; the
// same script then gives the same run, here, in CI and on a designer's machine.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace solve {

// The flags every stored solution is played with. Changing one invalidates every solution.
inline constexpr const char* kFrameStep = "0.02";  // one physics step a frame
inline constexpr const char* kSeed = "1";

struct RunRequest {
  int scene = 0;           // build index
  std::string script;      // input-script text
  double lastEventTime = 0;  // a run that goes on far beyond this is stopped
  std::string frameStep;     // --dt of the run; empty: the solver's own (kFrameStep)
  std::string player;        // --player of the run (careful:SEED); empty: the script alone
};

struct RunResult {
  bool ok = false;                   // the process ran and exited 0
  std::string error;                 // what went wrong otherwise (its stderr, trimmed)
  std::vector<nlohmann::json> dumps; // one per dump line of the script, in order
};

// The game binary and its options; `scenesDir` empty lets the game find its own scenes.
struct GameBinary {
  std::string path;
  std::string scenesDir;
};

RunResult runGame(const GameBinary& game, const RunRequest& request);

// The command line a person types to watch the same run (for messages and solution headers).
std::string replayCommand(int scene, const std::string& scriptPath);

}  // namespace solve
