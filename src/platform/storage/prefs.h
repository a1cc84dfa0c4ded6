#pragma once
// The integer preference store: a handful of small settings and counters that outlive a run
// (sound switch, best scores, the score carried between levels).
//
// Kept in dataFolder() + "/preferences.txt", one "key=value" line per key, sorted by key. The
// file is read on first use (and again after the data folder changes or reload()), and every
// call that changes a value rewrites it atomically at once, so nothing is lost to a crash and
// there is no separate save call. A set that stores the value already held writes nothing (the
// save manager refreshes four mirrors at every level start). A file that cannot be read is moved
// aside (files.h moveAside) with a message on stderr, and the store starts empty; a write that
// fails is reported on stderr and the value stays in memory for this run.
//
// Main thread only.
#include <string>
#include <string_view>

namespace tt {

class Prefs {
 public:
  // Keys are non-empty and hold no '=', '\r' or '\n' (asserted: keys are names in the code).
  static int getInt(std::string_view key, int defaultValue = 0);
  static void setInt(std::string_view key, int value);
  static void deleteKey(std::string_view key);
  static bool hasKey(std::string_view key);

  // Forgets what is in memory; the next access reads the file again (as a restart would).
  static void reload();
  // The file of the current data folder.
  static std::string filePath();
};

}  // namespace tt
