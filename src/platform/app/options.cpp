/*
 * Turns command-line words into settings and holds the help texts that describe them. takeDataRoot
 * has to run first on the word list: neither parser knows --data-root, so one left in place would
 * be refused as unknown. Both parsers then walk the remaining words through an OptionReader, which
 * owns the position: next() moves to a word, and value() or flag() settles what belongs to it. The
 * first error ends the walk with a one-line message and false, and fields filled before it keep
 * their new values.
 */
#include "platform/app/options.h"

#include <charconv>
#include <cmath>

namespace tt {

namespace {

// The end-pointer test makes the whole word count: "12" passes, while "12x", "", "+5" and " 5"
// fail. A number beyond 64 bits fails through `ec`, and `v` is then left as it was.
bool parseInt(const std::string& s, int64_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// std::stod stops at the first character it cannot use, so `used` is compared with the length:
// "0.5s" gives 3 of 4 and is refused. It also reads "inf" and "nan", hence the isfinite test. `v`
// may have been overwritten even when the result is false.
bool parseDouble(const std::string& s, double& v) {
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    // std::stod throws for text that is no number and for one out of range; both are just a bad
    // value here.
    return false;
  }
}

}  // namespace

// Edits `args` in place, so the parsers later see a list without the option. When it is given
// twice, both are removed and the last one wins.
bool takeDataRoot(std::vector<std::string>& args, std::string& root, std::string& error) {
  root.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    // The "--" itself stays in the list, because OptionReader needs it to recognise the words
    // behind it.
    if (args[i] == "--") break;
    if (args[i].starts_with("--data-root=")) {
      root = args[i].substr(12);
      if (root.empty()) {
        error = "option --data-root needs a value";
        return false;
      }
      // The word after the erased one slides into its place, so the index steps back to visit it.
      // At index 0 the unsigned `i` wraps round and the loop's ++i brings it back to 0.
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i--));
    } else if (args[i] == "--data-root") {
      // The same test of the next word as in OptionReader::value, so a missing value is reported
      // alike for this option.
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
        error = "option --data-root needs a value";
        return false;
      }
      root = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
      --i;
    }
  }
  return true;
}

// Only a reference is kept: the list must outlive the reader and stay unchanged while it is read.
OptionReader::OptionReader(const std::vector<std::string>& args) : args_(args) {}

// The first call stays on word 0; later ones move one on from wherever value() left the index, so
// a consumed value is not read as an option.
bool OptionReader::next() {
  if (started_) ++i_;
  started_ = true;
  hasInline_ = false;
  inline_.clear();
  if (i_ >= args_.size()) return false;
  // Only the first "--" is a separator. A second one is an ordinary stray word, as `stray_` is
  // already set.
  if (!stray_ && args_[i_] == "--") {
    stray_ = true;
    ++i_;
    if (i_ >= args_.size()) return false;
  }
  name_ = args_[i_];
  if (stray_) return true;
  if (name_.starts_with("--")) {
    // Splits at the first '=', so "--scene=a=b" gives the name "--scene" and the value "a=b". The
    // value is copied out before resize() cuts it off the name.
    if (const size_t eq = name_.find('='); eq != std::string::npos) {
      hasInline_ = true;
      inline_ = name_.substr(eq + 1);
      name_.resize(eq);
    }
  }
  return true;
}

// Call it at most once per option: without an inline value, each success consumes another word. On
// failure `v` is untouched.
bool OptionReader::value(std::string& v, std::string& error) {
  if (hasInline_) {
    if (inline_.empty()) {
      error = "option " + name_ + " needs a value";
      return false;
    }
    v = inline_;
    return true;
  }
  // A single dash is allowed, so "--frames -5" gets through here and is refused by the range check
  // with a more exact message.
  if (i_ + 1 >= args_.size() || args_[i_ + 1].empty() || args_[i_ + 1].starts_with("--")) {
    error = "option " + name_ + " needs a value";
    return false;
  }
  v = args_[++i_];
  return true;
}

// Tests `hasInline_` rather than the text, so "--fps=" is refused too.
bool OptionReader::flag(std::string& error) const {
  if (!hasInline_) return true;
  error = "option " + name_ + " takes no value, not \"" + inline_ + "\"";
  return false;
}

// Fields whose option is absent keep what the caller put in `o`; a repeated option overwrites the
// earlier one.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  OptionReader r(args);
  while (r.next()) {
    const std::string& a = r.name();
    // Comes before the name comparisons, so "-- --help" is an error and not a request for help.
    if (r.isStray()) {
      error = "unexpected argument \"" + a + "\" after -- (see tintoss --help)";
      return false;
    }
    std::string v;
    if (a == "--help" || a == "-h") {
      if (!r.flag(error)) return false;
      o.help = true;
      return true;
    } else if (a == "--version") {
      if (!r.flag(error)) return false;
      o.version = true;
      return true;
    } else if (a == "--headless") {
      if (!r.flag(error)) return false;
      o.headless = true;
    } else if (a == "--fps") {
      if (!r.flag(error)) return false;
      o.fps = true;
    } else if (a == "--fullscreen") {
      if (!r.flag(error)) return false;
      o.fullscreen = true;
    } else if (a == "--watch") {
      if (!r.flag(error)) return false;
      o.watch = true;
    } else if (a == "--scene") {
      if (!r.value(o.scene, error)) return false;
    } else if (a == "--data-dir") {
      if (!r.value(o.dataDir, error)) return false;
    } else if (a == "--config-dir") {
      if (!r.value(o.configDir, error)) return false;
    } else if (a == "--scenes") {
      if (!r.value(o.scenesDir, error)) return false;
    } else if (a == "--screenshot") {
      if (!r.value(o.screenshot, error)) return false;
    } else if (a == "--script") {
      if (!r.value(o.script, error)) return false;
    } else if (a == "--player") {
      if (!r.value(o.player, error)) return false;
    } else if (a == "--audio-out") {
      if (!r.value(o.audioOut, error)) return false;
    } else if (a == "--frames") {
      int64_t n;
      if (!r.value(v, error)) return false;
      // `n` is read only once parseInt has succeeded, since || stops at the first true operand. 0
      // frames is accepted.
      if (!parseInt(v, n) || n < 0) {
        error = "--frames takes a whole number of frames >= 0, not \"" + v + "\"";
        return false;
      }
      o.frames = n;
    } else if (a == "--dt") {
      if (!r.value(v, error)) return false;
      // Parses straight into `o.dt`, so after a refusal such as "2" the field already holds the
      // bad step.
      if (!parseDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) {
        error = "--dt takes a frame step in seconds, 0 < S <= 1, not \"" + v + "\"";
        return false;
      }
      o.dtGiven = true;
    } else if (a == "--seed") {
      uint64_t n = 0;
      if (!r.value(v, error)) return false;
      // Not parseInt, whose signed range ends at 2^63-1: a seed may use all 64 bits. For an
      // unsigned type from_chars also refuses a minus sign.
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || end != v.data() + v.size()) {
        error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
        return false;
      }
      o.seed = n;
    } else if (a == "--window") {
      if (!r.value(v, error)) return false;
      // "1280x720" splits at index 4 into 1280 and 720. With "1280x720x2" the second half is
      // "720x2", which parseInt refuses.
      const size_t x = v.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window takes WIDTHxHEIGHT in pixels (64 to 16384), not \"" + v + "\"";
        return false;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (a == "--services") {
      if (!r.value(v, error)) return false;
      if (v != "local" && v != "off") {
        error = "--services takes local or off, not \"" + v + "\"";
        return false;
      }
      o.services = v;
    } else {
      // Plain words end up here as well, since nothing above accepts a word that is not an option.
      error = "unknown option \"" + a + "\" (see tintoss --help)";
      return false;
    }
  }
  return true;
}

// `scenesDir` is written only when --scenes is given, while `help` is reset on each call.
bool parseCheckScenesOptions(const std::vector<std::string>& args, std::string& scenesDir, bool& help,
                             std::string& error) {
  OptionReader r(args);
  help = false;
  while (r.next()) {
    if (!r.isStray() && (r.name() == "--help" || r.name() == "-h")) {
      if (!r.flag(error)) return false;
      help = true;
      return true;
    }
    if (!r.isStray() && r.name() == "--scenes") {
      if (!r.value(scenesDir, error)) return false;
      continue;
    }
    // Stray words fall through both tests above to this message, even if they read "--help" or
    // "--scenes".
    error = "unknown argument \"" + r.name() + "\" (see tintoss --help)";
    return false;
  }
  return true;
}

// The defaults quoted here (1280x720, 1/60, local) repeat the initialisers in Options, so change
// both together. The raw literal ends at the first closing parenthesis followed by a double quote,
// so the text must not contain that pair.
std::string gameHelp() {
  return R"(usage: tintoss [OPTION...]                 play (the main menu, in a window)
       tintoss check-scenes [--scenes DIR]   validate every scene of the build list
       tintoss save show FILE | save write FILE
       tintoss solve [--check] --levels A-B[,C-D...]|all [OPTION...]
Each command takes --help. An option's value is the next word or follows '=' (--frames=600);
"--" ends the options.

Options:
  --scene INDEX|NAME|FILE  the first scene: a build index, a scene name or a file
                           (default: build index 0, the main menu)
  --data-root DIR          the folder of scenes/ and assets/ (default: the binary's folder if it
                           holds scenes/build.json, else ../share/tintoss beside the binary)
  --data-dir DIR           the save, preferences and scores (default: $XDG_DATA_HOME/tintoss,
                           else ~/.local/share/tintoss)
  --config-dir DIR         the settings (settings.txt: volumes, vibration, full screen, vsync,
                           frame-rate box, aim preview) (default: $XDG_CONFIG_HOME/tintoss,
                           else ~/.config/tintoss)
  --scenes DIR             the folder of build.json (default: the data root's scenes/)
  --headless               no window, GL or sound device (default: a window)
  --frames N               stop after N frames (default: run until quit)
  --dt S                   frame step in seconds, 0 < S <= 1; a window given it steps by it,
                           not by the clock (default: 1/60 headless, the clock in a window)
  --window WxH             window size in pixels, 64 to 16384 (default: 1280x720)
  --fullscreen             fill the screen (default: as last left, F11 or Alt+Enter)
  --screenshot FILE.png    write the last frame shown, with --frames (default: none)
  --seed N                 seed of the random numbers, 0 to 2^64-1 (default: a new one a run)
  --services local|off     ads, scores and sign-in played from files in the data folder, or
                           failing as without network (default: local)
  --script FILE            replay an input script (default: none)
  --player NAME[:SEED]     a program plays, through the same input as a script: careful is
                           the careful player of `tintoss solve --difficulty` (default: none)
  --audio-out FILE.wav     record the sound into a WAV file (default: none)
  --fps                    the frame-rate box in the top-left corner (default: the setting)
  --watch                  reload a scene opened from its file when it or a prefab it
                           includes changes (default: off)
  -h, --help               print this and exit
  --version                print the version and exit

Environment:
  TINTOSS_DATA_ROOT        the data root when --data-root is not given
  TINTOSS_SOUNDS           the folder of the sound clips (default: the data root's assets/sounds)
  TINTOSS_FONT             the text's font file (default: DejaVu Sans from the system)
  TINTOSS_CACHE_DIR        the font's glyphs and the GL programs kept between runs
                           (default: $XDG_CACHE_HOME/tintoss, else ~/.cache/tintoss)
  XDG_DATA_HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME   as above

Bad input exits with code 2 and one line that names the option, file or place.
)";
}

// Points to --data-root although parseCheckScenesOptions refuses it: takeDataRoot is what reads
// that option.
std::string checkScenesHelp() {
  return R"(usage: tintoss check-scenes [--scenes DIR]
Reads every scene of the build list and checks it; each finding is one line naming the file and
the place. Exits 0 when every scene is good, 2 otherwise.
  --scenes DIR      the folder of build.json (default: the data root's scenes/; see
                    tintoss --help for --data-root and TINTOSS_DATA_ROOT)
  -h, --help        print this and exit
)";
}

}  // namespace tt
