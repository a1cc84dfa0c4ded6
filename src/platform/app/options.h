#pragma once
// The game's command line:
//   tintoss [--scene INDEX|NAME|FILE] [--data-dir DIR] [--headless] [--frames N] [--dt S]
//           [--window WxH] [--fullscreen] [--screenshot FILE.png] [--seed N]
//           [--services local|off] [--script FILE] [--audio-out FILE.wav] [--scenes DIR] [--fps] [--watch]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tt {

struct Options {
  std::string scene;         // empty: build index 0
  std::string dataDir;       // empty: the default data folder
  std::string scenesDir;     // folder of build.json; empty: next to the binary, else the source tree
  bool headless = false;
  int64_t frames = -1;       // -1: until quit
  double dt = 1.0 / 60.0;    // frame step of headless runs (and of any run given --dt), seconds
  bool dtGiven = false;      // --dt was given (a window or the browser then steps by it too, not by real time)
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::string screenshot;
  std::optional<uint64_t> seed;
  std::string services = "local";
  std::string script;
  std::string audioOut;
  bool fps = false;          // the frame-rate overlay in the top-left corner
  bool watch = false;        // reload a scene opened from a file when it or an include changes
};

// Takes `--data-root DIR` (or `--data-root=DIR`) out of args wherever it stands before a `--`:
// it applies to the game and to every subcommand. Empty `root` when it is not there; false with
// a one-line `error` when it has no value.
bool takeDataRoot(std::vector<std::string>& args, std::string& root, std::string& error);

// Fills `out` from argv[1..]; false with a one-line `error` on a bad option.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace tt
