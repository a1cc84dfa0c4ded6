/*
 * Runs the save command inside the test process, with string streams in place of the terminal, and
 * checks its two words. show turns a save file into one line of JSON, and write turns such JSON
 * from its input into a save file. The tests join the two into a round trip against the fixtures,
 * then go through bad arguments, files and JSON, which must end with code 2 and a message that
 * says where.
 */
#include "build_config.h"
#include "fixtures.h"
#include "persistence/save_codec.h"
#include "persistence/save_command.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

// What a caller of the command sees: the exit code and the two output texts, kept apart so that
// errors can be checked on their own.
struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

// The input is the text that write reads; show takes its data from the file it is given, so the
// default is empty.
CommandRun runSave(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = runSaveCommand(args, in, out, err);
  return {code, out.str(), err.str()};
}

// Counts line ends, so a result of 1 also means that the line is finished.
int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(SaveCommand, ShowPrintsTheRecordAsOneJsonObject) {
  const CommandRun r = runSave({"show", fixturePath("gs_progress.sav")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(lineCount(r.out), 1);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["library"], kGameScriptsLibrary);
  EXPECT_EQ(j["highScoreRat"], 1234);
  EXPECT_EQ(j["TimeModeHighScores"], 57);
  EXPECT_EQ(j["sceneNumber"], 17);
  EXPECT_EQ(j["isSoundOn"], false);
  // Stops here if the size is wrong, before the whole list is compared.
  ASSERT_EQ(j["starsCount"].size(), 70u);
  const PlayerData expected = progressRecord();
  EXPECT_EQ(j["starsCount"].get<std::vector<int>>(),
            std::vector<int>(expected.starsCount.begin(), expected.starsCount.end()));
}

TEST(SaveCommand, WhatShowPrintsWritesBackTheSameFile) {
  TempFolder tmp;
  for (const char* name : {"gs_default.sav", "gs_progress.sav"}) {
    const CommandRun shown = runSave({"show", fixturePath(name)});
    // The printed JSON goes in unchanged. It carries the library name too, so the bytes can match
    // exactly.
    const CommandRun written = runSave({"write", tmp / name}, shown.out);
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(readBytes(tmp / name), readBytes(fixturePath(name))) << name;
  }
}

TEST(SaveCommand, WriteWithoutALibraryUsesTheBuildSetting) {
  TempFolder tmp;
  PlayerData d;
  d.highScoreRat = 3;
  d.sceneNumber = 2;
  // There is no "library" key here. The other values equal those of d, whose unset members keep
  // their defaults, so the expected bytes can be encoded from d.
  nlohmann::json j = {{"highScoreRat", 3}, {"TimeModeHighScores", 0}, {"sceneNumber", 2},
                      {"isSoundOn", true}, {"starsCount", d.starsCount}};
  const CommandRun w = runSave({"write", tmp / "new.sav"}, j.dump());
  ASSERT_EQ(w.code, 0) << w.err;
  EXPECT_EQ(readBytes(tmp / "new.sav"), encodeSave(d, TINTOSS_SAVE_LIBRARY_NAME));
}

TEST(SaveCommand, BadInputExitsWithCodeTwoAndOneLineThatSaysWhere) {
  TempFolder tmp;
  // 210 bytes end inside the array's object id, which takes up 207 to 210, so the error names byte
  // 207.
  std::string truncated = readBytes(fixturePath("gs_progress.sav")).substr(0, 210);
  writeBytes(tmp / "truncated.sav", truncated);

  // A valid object from show is the base, and each JSON case below changes or removes one member
  // of it, so the message can be about that member alone.
  nlohmann::json good = nlohmann::json::parse(runSave({"show", fixturePath("gs_default.sav")}).out);
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json j = good;
    j[key] = std::move(value);
    return j.dump();
  };
  auto without = [&](const char* key) {
    nlohmann::json j = good;
    j.erase(key);
    return j.dump();
  };
  std::vector<int> stars69(69, 0);
  std::vector<nlohmann::json> starsBig(70, 0);
  // 2^32 would become 0 if cut to 32 bits and pass for a real count, so the range has to be
  // checked before the conversion. The list holds JSON values because an int could not carry this
  // one.
  starsBig[12] = 4294967296LL;

  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string messagePart;
  };
  const Case cases[] = {
      {"no words", {}, "", "usage"},
      {"unknown word", {"print", "x"}, "", "usage"},
      {"a missing file", {"show", tmp / "absent.sav"}, "", tmp / "absent.sav"},
      {"a truncated file", {"show", tmp / "truncated.sav"}, "", tmp / "truncated.sav: byte 207"},
      {"JSON syntax", {"write", tmp / "o.sav"}, "{\n \"highScoreRat\": x}", "line 2"},
      {"not an object", {"write", tmp / "o.sav"}, "[1]", "expected an object"},
      {"missing member", {"write", tmp / "o.sav"}, without("sceneNumber"), "/sceneNumber: missing"},
      {"unknown member", {"write", tmp / "o.sav"}, with("score", 1), "/score"},
      {"string for a number", {"write", tmp / "o.sav"}, with("highScoreRat", "1"), "/highScoreRat"},
      {"beyond 32 bits", {"write", tmp / "o.sav"}, with("sceneNumber", 3000000000LL), "/sceneNumber"},
      {"fraction", {"write", tmp / "o.sav"}, with("sceneNumber", 1.5), "/sceneNumber"},
      {"number for the switch", {"write", tmp / "o.sav"}, with("isSoundOn", 1), "/isSoundOn"},
      {"69 stars", {"write", tmp / "o.sav"}, with("starsCount", stars69), "a list of 69"},
      {"a star beyond 32 bits", {"write", tmp / "o.sav"}, with("starsCount", starsBig), "/starsCount/12"},
      {"library not a string", {"write", tmp / "o.sav"}, with("library", 5), "/library"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandRun r = runSave(c.args, c.input);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
    // The usage text may take several lines; other errors must fit on one.
    if (c.messagePart != "usage") {
      EXPECT_EQ(lineCount(r.err), 1) << r.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(tmp / "o.sav"));  // bad input never writes
}

}  // namespace
