/*
 * Keeps the settings file in memory as a list of lines, so that it can be written back with its
 * comments, order and unknown keys. Reads and sets call loaded, which splits the file into lines
 * when the path has changed or reload was called, and then find the line by key. Ranges are
 * checked at read time by goodValue, since only the caller's Setting knows them. A set edits or
 * appends one line and persist writes the whole list. The store, the chosen folder and the
 * in-memory switch are globals shared by all callers.
 */
#include "platform/storage/settings_file.h"

#include "platform/core/log.h"
#include "platform/storage/files.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace tt {
namespace {

// A dozen short lines; anything near this size is not our file.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kHeaderLine = "# Tin Toss settings: one key=value per line";

// text is what persist writes; key and value are what lookups use. Code that changes a value must
// update both, or memory and file disagree.
struct Line {
  std::string text;     // as read, without the line break
  std::string key;      // empty: a comment, a blank or a line that is not key=value
  std::string value;
};

struct Store {
  bool loaded = false;
  std::string path;
  std::vector<Line> lines;
  // Cleared with the rest of the Store on a fresh load, so a value that is still bad is reported
  // again after reload().
  std::set<std::string, std::less<>> reported;  // keys (or line numbers) already said
};

std::string chosenFolder;
bool inMemoryOnly = false;

Store& store() {
  static Store s;
  return s;
}

// Leaves at least one character, so "/" stays the root, and an empty string stays empty, which
// setSettingsFolder needs for its return to the default.
std::string withoutTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// '#' is refused as well because a line that starts with it is read back as a comment.
[[maybe_unused]] bool validKey(std::string_view key) {
  return !key.empty() && key.find_first_of("=#\r\n") == std::string_view::npos;
}

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// Returns the store for the current path. Comparing paths on each call is what makes a new folder
// take effect without an explicit reload.
Store& loaded() {
  Store& s = store();
  const std::string path = Settings::filePath();
  if (s.loaded && s.path == path) return s;
  s = Store{};
  // Set before the file is read, so a file that cannot be read is reported once and not retried at
  // each access.
  s.loaded = true;
  s.path = path;
  if (inMemoryOnly || !fileExists(path)) return s;
  std::string error;
  const std::optional<std::string> text = readFile(path, kMaxFileBytes, &error);
  if (!text) {
    // Nothing read, nothing lost: the file stays as it is until a setting is changed.
    tt::log::warn("tintoss: %s; the settings start at their defaults\n", error.c_str());
    return s;
  }
  std::string_view rest = *text;
  size_t lineNo = 0;
  while (!rest.empty()) {
    ++lineNo;
    const size_t end = rest.find('\n');
    std::string_view raw = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Starts with an empty key, which no valid key matches, so comments, blanks and malformed
    // lines are kept but not found. Only the '\r' is gone from text; inner and outer spaces stay.
    Line line{std::string(raw), {}, {}};
    const std::string t = trim(raw);
    if (!t.empty() && t.front() != '#') {
      const size_t eq = t.find('=');
      if (eq == std::string::npos || trim(std::string_view(t).substr(0, eq)).empty()) {
        tt::log::warn("tintoss: %s:%zu: %s is not key=value; the line is left as it is\n", path.c_str(),
                     lineNo, quotedText(t).c_str());
      } else {
        // Spaces around key and value are ignored: " volume = 80 " gives "volume" and "80".
        line.key = trim(std::string_view(t).substr(0, eq));
        line.value = trim(std::string_view(t).substr(eq + 1));
        // Where a key comes twice the last line counts; the earlier one is dropped then.
        for (Line& before : s.lines)
          if (before.key == line.key) before.key = "\x01";
      }
    }
    s.lines.push_back(std::move(line));
  }
  return s;
}

const Line* find(const Store& s, std::string_view key) {
  for (const Line& l : s.lines)
    if (l.key == key) return &l;
  return nullptr;
}

// Each line read is stored, comments and blanks included, so the index plus one is the line number
// in the file as loaded.
size_t lineNumber(const Store& s, const Line* l) { return static_cast<size_t>(l - s.lines.data()) + 1; }

// The line's value when it is a whole number in range; else reports it (once) and nothing.
std::optional<int> goodValue(Store& s, const Setting& set, const Line& l) {
  int v = 0;
  const auto [p, ec] = std::from_chars(l.value.data(), l.value.data() + l.value.size(), v);
  // The whole text must be used up: with a range of 0 to 100, "80" passes, "80%" stops at the '%',
  // and "101" parses but is out of range. An empty value fails too.
  if (!l.value.empty() && ec == std::errc() && p == l.value.data() + l.value.size() && v >= set.min && v <= set.max)
    return v;
  if (s.reported.insert(std::string(set.key)).second)
    tt::log::warn("tintoss: %s:%zu: %s=%s: %s takes a whole number from %d to %d; using %d\n", s.path.c_str(),
                 lineNumber(s, &l), std::string(set.key).c_str(), quotedText(l.value).c_str(),
                 std::string(set.key).c_str(), set.min, set.max, set.defaultValue);
  return std::nullopt;
}

void persist(const Store& s) {
  if (inMemoryOnly) return;
  std::string text;
  // The header is added only when the first line differs from it, so repeated writes do not pile
  // up headers.
  if (s.lines.empty() || s.lines.front().text != kHeaderLine) {
    text += kHeaderLine;
    text += '\n';
  }
  for (const Line& l : s.lines) {
    if (l.key == "\x01") continue;  // overruled by a later line of the same key
    text += l.text;
    text += '\n';
  }
  std::string error;
  std::error_code ec;
  // An existing folder is not an error here; ec stays clear and the write goes ahead.
  std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
  if (ec)
    tt::log::warn("tintoss: cannot create the settings folder %s: %s; the setting stays in memory for this run\n",
                 std::filesystem::path(s.path).parent_path().c_str(), ec.message().c_str());
  else if (!atomicReplace(s.path, text, &error))
    tt::log::warn("tintoss: %s; the setting stays in memory for this run\n", error.c_str());
}

}  // namespace

int Settings::get(const Setting& set) {
  assert(validKey(set.key) && set.min <= set.defaultValue && set.defaultValue <= set.max);
  Store& s = loaded();
  const Line* l = find(s, set.key);
  if (!l) return set.defaultValue;
  // A bad value is not corrected in the file; it stays there until set replaces it.
  return goodValue(s, set, *l).value_or(set.defaultValue);
}

bool Settings::has(const Setting& set) {
  Store& s = loaded();
  const Line* l = find(s, set.key);
  return l && goodValue(s, set, *l).has_value();
}

void Settings::set(const Setting& set, int value) {
  assert(validKey(set.key) && set.min <= set.defaultValue && set.defaultValue <= set.max);
  value = std::clamp(value, set.min, set.max);
  Store& s = loaded();
  const std::string v = std::to_string(value);
  // The cast is sound because s itself is not const. l is not used after the push_back below,
  // which may move the lines.
  Line* l = const_cast<Line*>(find(s, set.key));
  // Compares text, not numbers: a stored "080" differs from "80" and is rewritten.
  if (l && l->value == v) return;
  const std::string text = std::string(set.key) + "=" + v;
  if (l) {
    l->text = text;
    l->value = v;
  } else {
    s.lines.push_back(Line{text, std::string(set.key), v});
  }
  // The line now holds a good value, so the earlier complaint about this key is forgotten.
  s.reported.erase(std::string(set.key));
  persist(s);
}

void Settings::reload() { store().loaded = false; }

void Settings::setInMemoryOnly(bool on) {
  // The reload drops values from the other mode, so neither file values nor in-memory ones carry
  // over the switch.
  inMemoryOnly = on;
  reload();
}

std::string Settings::filePath() { return settingsFolder() + "/settings.txt"; }

std::string settingsFolder() {
  if (!chosenFolder.empty()) return chosenFolder;
  // A relative or empty value is ignored and the home folder is tried instead.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
    return withoutTrailingSlashes(std::string(x)) + "/tintoss";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) home = h;
  else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
  else home = ".";
  home = withoutTrailingSlashes(home);
  // With the root as home, this gives "/.config/tintoss" and not "//.config/tintoss".
  if (home == "/") home.clear();
  return home + "/.config/tintoss";
}

void setSettingsFolder(std::string dir) { chosenFolder = withoutTrailingSlashes(std::move(dir)); }

}  // namespace tt
