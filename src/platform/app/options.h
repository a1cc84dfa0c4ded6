#pragma once
// The game's command line:
//   tintoss [--scene INDEX|NAME|FILE] [--data-dir DIR] [--config-dir DIR] [--headless] [--frames N] [--dt S]
//           [--window WxH] [--fullscreen] [--screenshot FILE.png] [--seed N]
//           [--services local|off] [--script FILE] [--audio-out FILE.wav] [--scenes DIR] [--fps] [--watch]
//           [--data-root DIR] [--help] [--version]
// and `tintoss check-scenes [--scenes DIR]`. Every option with a value takes it as the next word
// or as --option=value (the only way to give a value that starts with "--"); "--" ends the
// options, and as no command takes other words, a word after it is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tt {

struct Options {
  std::string scene;         // empty: build index 0
  std::string dataDir;       // empty: the default data folder
  std::string configDir;     // the settings file's folder; empty: $XDG_CONFIG_HOME/tintoss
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
  std::string player;  // --player NAME[:ARG]: a player program that plays as it watches
  std::string audioOut;
  bool fps = false;          // the frame-rate overlay in the top-left corner
  bool watch = false;        // reload a scene opened from a file when it or an include changes
  bool help = false;         // --help / -h: print gameHelp() and start nothing
  bool version = false;      // --version
};

// Reads a command line's words as options, for the game's and the subcommands' parsers alike.
class OptionReader {
 public:
  explicit OptionReader(const std::vector<std::string>& args);
  // Steps to the next word; false at the end, or at "--" when nothing follows it (with a word
  // after "--", true and isStray()).
  bool next();
  // The option's name: "--frames" of "--frames" and of "--frames=5".
  const std::string& name() const { return name_; }
  // A word after "--", which no command takes.
  bool isStray() const { return stray_; }
  // The value: what follows '=', else the next word. A missing value, an empty one, or a next
  // word that starts with "--" is no value ("--audio-out --headless" does not record into a
  // file named --headless): false with "option NAME needs a value".
  bool value(std::string& v, std::string& error);
  // An option without a value: false with "option NAME takes no value" when given "=value".
  bool flag(std::string& error) const;

 private:
  const std::vector<std::string>& args_;
  size_t i_ = 0;
  bool started_ = false;
  bool stray_ = false;
  std::string name_;
  bool hasInline_ = false;
  std::string inline_;
};

// Takes `--data-root DIR` (or `--data-root=DIR`) out of args wherever it stands before a `--`:
// it applies to the game and to every subcommand. Empty `root` when it is not there; false with
// a one-line `error` when it has no value.
bool takeDataRoot(std::vector<std::string>& args, std::string& root, std::string& error);

// Fills `out` from argv[1..]; false with a one-line `error` on a bad option. Stops at --help or
// --version (setting out.help or out.version): what follows them is not read.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// `tintoss check-scenes` after its name: the --scenes folder (empty: the data root's), or
// `help` for --help; false with a one-line `error`.
bool parseCheckScenesOptions(const std::vector<std::string>& args, std::string& scenesDir, bool& help,
                             std::string& error);

// What `tintoss --help` prints: every option, its default, the commands, the environment.
std::string gameHelp();
std::string checkScenesHelp();

}  // namespace tt
