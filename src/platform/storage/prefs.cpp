/*
 * Holds integer preferences in one in-memory map backed by a text file. Reading or changing a key
 * first goes through loadedStore, which parses the file when nothing is loaded yet or the data
 * folder has changed. A change then edits the map and passes it to persist, which writes out all
 * of it. A damaged file is rejected whole, so the map never holds half of one. The single Store is
 * shared by all callers without a lock.
 */
#include "platform/storage/prefs.h"

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"

#include <cassert>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

namespace tt {
namespace {

// Seven keys of a dozen bytes; anything near this size is not our file.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kHeaderLine = "# Tin Toss preferences: one key=integer per line";

// The values are current only while loaded is true and folder still equals dataFolder();
// loadedStore checks both.
struct Store {
  bool loaded = false;
  std::string folder;  // the data folder the values came from
  // std::less<> lets find take a string_view without building a string.
  std::map<std::string, int, std::less<>> values;
};

Store& store() {
  static Store s;
  return s;
}

// Used only inside assert, so a build with NDEBUG has no caller for it.
[[maybe_unused]] bool validKey(std::string_view key) {
  return !key.empty() && key.find_first_of("=\r\n") == std::string_view::npos;
}

// Parses the whole file or names the first line that is wrong.
std::optional<std::map<std::string, int, std::less<>>> parse(std::string_view text,
                                                             std::string& error) {
  std::map<std::string, int, std::less<>> out;
  size_t lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line break empties text, which ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const size_t eq = line.find('=');
    const std::string_view key = line.substr(0, eq);
    if (eq == std::string_view::npos || key.empty()) {
      error = "line " + std::to_string(lineNo) + ": expected key=integer";
      return std::nullopt;
    }
    const std::string_view num = line.substr(eq + 1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
    // from_chars stops at the first character it cannot use, so the end pointer is checked too:
    // "12x" gives 12 with ptr at the x and is refused. "+5" and 3000000000 fail through ec.
    if (num.empty() || ec != std::errc() || ptr != num.data() + num.size()) {
      error = "line " + std::to_string(lineNo) + ": " + quotedText(num) + " is not a 32-bit integer";
      return std::nullopt;
    }
    // A key that comes twice keeps its last value.
    out[std::string(key)] = value;
  }
  return out;
}

Store& loadedStore() {
  Store& s = store();
  const std::string folder = dataFolder();
  if (s.loaded && s.folder == folder) return s;
  // Set before the read, so a bad file is reported and moved aside once, not at every access.
  s.loaded = true;
  s.folder = folder;
  s.values.clear();
  const std::string path = folder + "/preferences.txt";
  if (!fileExists(path)) return s;
  std::string error;
  std::optional<std::string> text = readFile(path, kMaxFileBytes, &error);
  if (text) {
    if (auto parsed = parse(*text, error)) {
      s.values = std::move(*parsed);
      return s;
    }
    // parse names only the line, while readFile's message already starts with the path.
    error = path + ": " + error;
  }
  std::string moveError;
  if (auto aside = moveAside(path, &moveError))
    tt::log::warn("tintoss: %s; moved aside to %s, preferences start empty\n",
                 error.c_str(), aside->c_str());
  else
    tt::log::warn("tintoss: %s; %s; preferences start empty\n", error.c_str(),
                 moveError.c_str());
  return s;
}

// Writes the full map, so a value whose own write failed still reaches the disk with the next
// write that succeeds.
void persist(const Store& s) {
  std::string text(kHeaderLine);
  text += '\n';
  for (const auto& [key, value] : s.values) {
    text += key;
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  std::string error;
  if (!atomicReplace(s.folder + "/preferences.txt", text, &error))
    tt::log::warn("tintoss: %s; the preference stays in memory for this run\n",
                 error.c_str());
}

}  // namespace

// An absent key yields defaultValue without storing it, so hasKey stays false.
int Prefs::getInt(std::string_view key, int defaultValue) {
  assert(validKey(key) && "preference keys are non-empty names without '=' or line breaks");
  const Store& s = loadedStore();
  const auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

void Prefs::setInt(std::string_view key, int value) {
  assert(validKey(key) && "preference keys are non-empty names without '=' or line breaks");
  Store& s = loadedStore();
  const auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    s.values.emplace(std::string(key), value);
  }
  persist(s);
}

void Prefs::deleteKey(std::string_view key) {
  assert(validKey(key) && "preference keys are non-empty names without '=' or line breaks");
  Store& s = loadedStore();
  const auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  persist(s);
}

bool Prefs::hasKey(std::string_view key) {
  assert(validKey(key) && "preference keys are non-empty names without '=' or line breaks");
  const Store& s = loadedStore();
  return s.values.find(key) != s.values.end();
}

// Only marks the map as stale: loadedStore clears it at the next access, and with it any value
// that never reached the disk.
void Prefs::reload() { store().loaded = false; }

std::string Prefs::filePath() { return dataFolder() + "/preferences.txt"; }

}  // namespace tt
