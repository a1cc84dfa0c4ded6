/*
 * Converts a save file to JSON and back for the command line. runSaveCommand sorts the words and
 * hands over to show, which decodes the file and prints it, or to write, which parses standard
 * input, checks it with parseRecord and only then touches the file. Helpers pass faults up as
 * message text; show and write add the command's prefix and choose the exit code. The streams are
 * parameters, so a caller can run the command without the real console.
 */
#include "persistence/save_command.h"

#include "build_config.h"
#include "persistence/save_codec.h"
#include "persistence/save_file.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// ordered_json keeps the members in the record's order when printed.
using Json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: tintoss save show FILE   print a save file as JSON\n"
    "       tintoss save write FILE  read that JSON on standard input and write the save file\n";

// Bad input covers usage, an unreadable save and rejected JSON; the other code is kept for a
// record that was valid but could not be stored.
constexpr int kBadInput = 2;
constexpr int kCannotWrite = 1;

int show(const std::string& file, std::ostream& out, std::ostream& err) {
  DecodedSave save;
  std::string error;
  if (!readSaveFile(file, save, error)) {
    err << "tintoss save show: " << error << "\n";
    return kBadInput;
  }
  const PlayerData& d = save.data;
  // These names must match kKeys in parseRecord, which refuses unknown members and requires all
  // but "library", or the output of show could not be fed back to write.
  Json j;
  // Where the dump below has to replace bad bytes, writing that output back stores the replacement
  // characters, not the file's own bytes.
  j["library"] = save.libraryName;
  j["highScoreRat"] = d.highScoreRat;
  j["TimeModeHighScores"] = d.TimeModeHighScores;
  j["sceneNumber"] = d.sceneNumber;
  j["isSoundOn"] = d.isSoundOn;
  j["starsCount"] = d.starsCount;
  // A library name that is not UTF-8 (readers ignore its content) is shown with U+FFFD in place
  // of the bad bytes rather than refused.
  out << j.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
  return 0;
}

// A 32-bit integer at ptr, or a message naming the place.
std::optional<int> int32At(const Json& v, const std::string& where, std::string& error) {
  // True for signed and unsigned values alike. A number written with a fraction, such as 3.0, is a
  // float and ends at the type message below.
  if (v.is_number_integer()) {
    // The parser stores non-negative integers as unsigned 64-bit values. Comparing in that type
    // before the cast keeps large ones from wrapping: 2147483647 passes, 2147483648 is refused.
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else {
      const auto s = v.get<int64_t>();
      if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max())
        return static_cast<int>(s);
    }
    error = where + ": " + v.dump() + " does not fit in a 32-bit integer";
    return std::nullopt;
  }
  error = where + ": expected a 32-bit integer, found " + std::string(v.type_name());
  return std::nullopt;
}

// The record described by the JSON, or a message "where: what".
bool parseRecord(const Json& j, DecodedSave& save, std::string& error) {
  if (!j.is_object()) {
    error = "/: expected an object with the record's members, found " + std::string(j.type_name());
    return false;
  }
  static const char* const kKeys[] = {"library",   "highScoreRat", "TimeModeHighScores",
                                      "sceneNumber", "isSoundOn",  "starsCount"};
  // Unknown names are refused, so a misspelt member is reported by name instead of being silently
  // dropped.
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) {
      error = "/" + key + ": PlayerData has no such member";
      return false;
    }
  }
  // Must come before the reads below: operator[] on a const JSON object requires the key to exist.
  for (size_t i = 1; i < std::size(kKeys); ++i)  // all but "library" are required
    if (!j.contains(kKeys[i])) {
      error = std::string("/") + kKeys[i] + ": missing";
      return false;
    }

  // The build's name stands unless the input gives one.
  save.libraryName = TINTOSS_SAVE_LIBRARY_NAME;
  if (j.contains("library")) {
    const Json& lib = j["library"];
    if (!lib.is_string()) {
      error = "/library: expected a string, found " + std::string(lib.type_name());
      return false;
    }
    save.libraryName = lib.get<std::string>();
    // Counted in bytes, not characters. encodeSave asserts this limit, so a longer name has to be
    // turned away here with a message.
    if (save.libraryName.size() > kMaxLibraryNameBytes) {
      error = "/library: " + std::to_string(save.libraryName.size()) + " bytes, more than " +
              std::to_string(kMaxLibraryNameBytes);
      return false;
    }
  }
  PlayerData& d = save.data;
  // Pairs each JSON name with the record field it fills. A failure can leave save partly filled,
  // so the caller must drop it when this returns false.
  for (auto [key, member] : {std::pair{"highScoreRat", &d.highScoreRat},
                             std::pair{"TimeModeHighScores", &d.TimeModeHighScores},
                             std::pair{"sceneNumber", &d.sceneNumber}}) {
    auto v = int32At(j[key], std::string("/") + key, error);
    if (!v) return false;
    *member = *v;
  }
  if (!j["isSoundOn"].is_boolean()) {
    error = "/isSoundOn: expected true or false, found " + std::string(j["isSoundOn"].type_name());
    return false;
  }
  d.isSoundOn = j["isSoundOn"].get<bool>();
  const Json& stars = j["starsCount"];
  // The exact length also bounds the loop below, so i stays inside the record's array.
  if (!stars.is_array() || stars.size() != PlayerData::kStarSlots) {
    error = "/starsCount: expected a list of " + std::to_string(PlayerData::kStarSlots) +
            " integers, found " +
            (stars.is_array() ? "a list of " + std::to_string(stars.size())
                              : std::string(stars.type_name()));
    return false;
  }
  for (size_t i = 0; i < stars.size(); ++i) {
    // Only the 32-bit fit is checked: an entry of 9 is stored as given, and the star counts in
    // progress.cpp then ignore it.
    auto v = int32At(stars[i], "/starsCount/" + std::to_string(i), error);
    if (!v) return false;
    d.starsCount[i] = *v;
  }
  return true;
}

int write(const std::string& file, std::istream& in, std::ostream& err) {
  // The input is read whole first because a stream can't be read twice and the error path parses
  // the text again.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Parse without exceptions; a second, throwing parse only on failure to get the position.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    std::string where = "not valid JSON";
    try {
      const Json again = Json::parse(text);
      (void)again;
    } catch (const Json::parse_error& e) {
      // what() starts with "[json.exception.parse_error.101] "; the rest is the message.
      where = e.what();
      // Cuts through the first "] ", leaving the part that starts with the description and
      // position.
      if (const size_t cut = where.find("] "); cut != std::string::npos) where.erase(0, cut + 2);
    }
    err << "tintoss save write: standard input: " << where << "\n";
    return kBadInput;
  }
  DecodedSave save;
  std::string error;
  // Nothing has been written yet, so a rejected record leaves an existing file as it was.
  if (!parseRecord(j, save, error)) {
    err << "tintoss save write: standard input: " << error << "\n";
    return kBadInput;
  }
  if (!writeSaveFile(file, save.data, save.libraryName, error)) {
    err << "tintoss save write: " << error << "\n";
    return kCannotWrite;
  }
  return 0;
}

}  // namespace

int runSaveCommand(const std::vector<std::string>& words, std::istream& in, std::ostream& out,
                   std::ostream& err) {
  // --help anywhere before a "--" prints the usage; "--" lets a FILE start with a dash.
  std::vector<std::string> args;
  bool optionsEnded = false;
  // Words are taken in order, so "show -- -h" has -h as its file while "show -h" prints the usage
  // and returns 0. Only the first "--" is dropped; a later one is an ordinary word.
  for (const std::string& w : words) {
    if (!optionsEnded && w == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (w == "--help" || w == "-h")) {
      out << kUsage;
      return 0;
    } else {
      args.push_back(w);
    }
  }
  // The count is tested first, so args[0] is not read from an empty list.
  if (args.size() != 2 || (args[0] != "show" && args[0] != "write")) {
    err << kUsage;
    return kBadInput;
  }
  return args[0] == "show" ? show(args[1], out, err) : write(args[1], in, err);
}

int runSaveCommand(int argc, char** argv) {
  std::vector<std::string> args;
  // Skips argv[0], the word "save"; with nothing after it the list is empty and the usage goes to
  // standard error with code 2.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return runSaveCommand(args, std::cin, std::cout, std::cerr);
}
