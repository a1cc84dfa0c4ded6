#pragma once
// The player's settings: a few named whole numbers (volumes, switches) kept apart from the game's
// data, in settingsFolder() + "/settings.txt", one "key=value" line each.
//
// The store knows no key of its own: each caller names a Setting (key, default, range), so a
// value is checked where it is read. A line that is not "key=value", or whose value is not a
// whole number in the setting's range, is reported once on stderr as "FILE:LINE: ..." and the
// setting reads its default; every other line, a key this build does not know included, is kept
// as it stands. A set writes the file at once, atomically (files.h), replacing that key's line
// in place (or adding one), so a hand-edited file keeps its order and its comments. A set that
// stores the value already held writes nothing. A write that fails is reported on stderr and the
// value stays in memory for this run.
//
// Main thread only.
#include <string>
#include <string_view>

namespace tt {

struct Setting {
  std::string_view key;  // non-empty, no '=', '#' or line break
  int defaultValue;
  int min, max;          // the range a value must lie in, ends included
};

class Settings {
 public:
  // The value in the file when it is good, else the default.
  static int get(const Setting& s);
  static bool getBool(const Setting& s) { return get(s) != 0; }
  // Clamped into the range.
  static void set(const Setting& s, int value);
  // The file holds a good value for it.
  static bool has(const Setting& s);

  // Forgets what is in memory; the next access reads the file again (as a restart would).
  static void reload();
  // On: no file is read or written; every setting starts at its default and a set lasts for the
  // run (replays, which must play alike on every machine). Also forgets what is in memory.
  static void setInMemoryOnly(bool on);
  static std::string filePath();
};

// The folder: setSettingsFolder's (--config-dir), else $XDG_CONFIG_HOME/tintoss when that is an
// absolute path, else ~/.config/tintoss. Made (with its parents) by the first write.
std::string settingsFolder();
// "" returns to the default. The store reads the new folder's file on its next access.
void setSettingsFolder(std::string dir);

}  // namespace tt
