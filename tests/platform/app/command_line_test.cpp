/*
 * Table-driven checks of the command-line parsing and of the player that turns a timed script into
 * input. The parsers return false and put the reason in an error string, so a bad row checks both
 * the result and the wording, and a good row checks the values left in the output arguments. The
 * script tests call apply with a growing clock on one RawInput and one Engine, and read the
 * effects from those two. Their order of calls matters, since each apply plays the lines that have
 * come due since the call before.
 */
#include "platform/app/options.h"
#include "platform/app/script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

namespace tt {
namespace {

TEST(OptionsTest, BadOptionsGiveOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  };
  // The expected text is searched for inside the message, so a row may give just its telling part.
  // The last seed row is 2^64, one more than 64 bits hold: it must be refused, not wrapped to 0.
  // In WIDTHxHEIGHT form "0x720" is a width of 0, so a zero side is refused like a missing one.
  const Case cases[] = {
      {{"--frames"}, "option --frames needs a value"},
      {{"--frames", "-3"}, "--frames takes a whole number"},
      {{"--frames", "10x"}, "--frames takes a whole number"},
      {{"--dt", "0"}, "--dt takes a frame step"},
      {{"--dt", "nan"}, "--dt takes a frame step"},
      {{"--window", "1280"}, "--window takes WIDTHxHEIGHT"},
      {{"--window", "0x720"}, "--window takes WIDTHxHEIGHT"},
      {{"--services", "cloud"}, "--services takes local or off"},
      {{"--seed", "abc"}, "--seed takes a whole number"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
      {{"--sceen", "3"}, "unknown option \"--sceen\""},
      // A value left out does not take the next option (or an empty word) as the value.
      {{"--audio-out", "--headless"}, "option --audio-out needs a value"},
      {{"--data-dir", "--headless", "--frames", "1"}, "option --data-dir needs a value"},
      {{"--screenshot", "--frames", "5"}, "option --screenshot needs a value"},
      {{"--script", "--headless"}, "option --script needs a value"},
      {{"--scene", "--headless"}, "option --scene needs a value"},
      {{"--scenes", "--fps"}, "option --scenes needs a value"},
      {{"--screenshot", ""}, "option --screenshot needs a value"},
      {{"--data-dir", ""}, "option --data-dir needs a value"},
      {{"--frames", "--dt", "0.02"}, "option --frames needs a value"},
      // The same faults written with '='; a flag takes no value.
      {{"--frames=abc"}, "--frames takes a whole number of frames >= 0, not \"abc\""},
      {{"--frames="}, "option --frames needs a value"},
      {{"--window=1280"}, "--window takes WIDTHxHEIGHT"},
      {{"--sceen=3"}, "unknown option \"--sceen\""},
      {{"--headless=yes"}, "option --headless takes no value, not \"yes\""},
      {{"--help=1"}, "option --help takes no value"},
      // "--" ends the options, and nothing takes the words after it.
      {{"--headless", "--", "--frames", "5"}, "unexpected argument \"--frames\" after --"},
      {{"--", "level3.json"}, "unexpected argument \"level3.json\" after --"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string err;
    EXPECT_FALSE(parseOptions(c.args, o, err)) << c.args[0];
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
  Options o;
  std::string err;
  // This must be an ASSERT: the checks below dereference o.seed, which has a value only if the
  // parse got as far as --seed.
  ASSERT_TRUE(parseOptions({"--headless", "--frames", "5", "--dt", "0.02", "--window", "640x360", "--seed", "9", "--fps"}, o, err)) << err;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.fps);
  EXPECT_EQ(o.frames, 5);
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  EXPECT_EQ(o.windowWidth, 640);
  EXPECT_EQ(*o.seed, 9u);
  // Every seed the game can take: the whole 64-bit range.
  ASSERT_TRUE(parseOptions({"--seed", "18446744073709551615"}, o, err)) << err;
  // 2^64 - 1 is the largest seed and does not fit a signed 64-bit number, so this row and the
  // refused 2^64 above pin the limit from both sides.
  EXPECT_EQ(*o.seed, 18446744073709551615u);
}

TEST(OptionsTest, ValuesAfterAnEqualsSignAndTheEndOfOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string scene, audioOut;
    // Rows without --frames expect -1, the value that tells "not given" from a real count, as 0 is
    // itself a count the option accepts.
    int64_t frames;
    bool headless;
  };
  const Case cases[] = {
      {{"--scene=3", "--frames=600", "--headless"}, "3", "", 600, true},
      // Only the first '=' splits; after it a value may start with "--" or hold '='.
      {{"--audio-out=--odd.wav", "--scene=a=b.json"}, "a=b.json", "--odd.wav", -1, false},
      // A lone "--" at the end ends nothing but the options; the words before it count.
      {{"--frames", "2", "--"}, "", "", 2, false},
      {{"--"}, "", "", -1, false},
  };
  for (const Case& c : cases) {
    Options o;
    std::string err;
    ASSERT_TRUE(parseOptions(c.args, o, err)) << c.args[0] << ": " << err;
    EXPECT_EQ(o.scene, c.scene) << c.args[0];
    EXPECT_EQ(o.audioOut, c.audioOut) << c.args[0];
    EXPECT_EQ(o.frames, c.frames) << c.args[0];
    EXPECT_EQ(o.headless, c.headless) << c.args[0];
  }
  // --help and --version end the reading: a mistake after them does not hide the help.
  Options o;
  std::string err;
  ASSERT_TRUE(parseOptions({"--headless", "--help", "--bogus"}, o, err)) << err;
  EXPECT_TRUE(o.help);
  // The same Options is used again, so a flag from the parse before may still be set; only the
  // version flag is checked here.
  ASSERT_TRUE(parseOptions({"--version", "--frames=x"}, o, err)) << err;
  EXPECT_TRUE(o.version);
  // A mistake before them is still said.
  EXPECT_FALSE(parseOptions({"--bogus", "--help"}, o, err));
}

// takeDataRoot removes the option and its value from the list in place and leaves the other words
// in their order for the next parser. In the solve row, "--jobs 2" moves up to follow "--levels
// 1". The ok field separates the two outcomes with an empty root: {"--headless"} succeeds with no
// root given, while {"--data-root="} fails.
TEST(OptionsTest, TheDataRootIsTakenOutOfAnyCommandLine) {
  struct Case {
    std::vector<std::string> args, left;
    std::string root;  // empty: an error "option --data-root needs a value"
    bool ok;
  };
  const Case cases[] = {
      {{"--data-root", "/d", "--headless"}, {"--headless"}, "/d", true},
      {{"check-scenes", "--data-root=/d"}, {"check-scenes"}, "/d", true},
      {{"solve", "--levels", "1", "--data-root", "/d", "--jobs", "2"}, {"solve", "--levels", "1", "--jobs", "2"}, "/d", true},
      // After "--" it is no option of ours.
      {{"--", "--data-root", "/d"}, {"--", "--data-root", "/d"}, "", true},
      {{"--headless"}, {"--headless"}, "", true},
      {{"--data-root", "--headless"}, {}, "", false},
      {{"--data-root="}, {}, "", false},
      {{"--data-root"}, {}, "", false},
  };
  for (const Case& c : cases) {
    // The cases are const and the call edits its list, so each row works on a copy.
    std::vector<std::string> args = c.args;
    std::string root, err;
    EXPECT_EQ(takeDataRoot(args, root, err), c.ok) << c.args[0];
    if (!c.ok) {
      EXPECT_EQ(err, "option --data-root needs a value");
      // After a failure neither the root nor the remaining words are compared; the empty lists in
      // those rows are only fillers.
      continue;
    }
    EXPECT_EQ(root, c.root);
    EXPECT_EQ(args, c.left);
  }
}

TEST(OptionsTest, CheckScenesTakesOnlyItsFolderAndHelp) {
  struct Case {
    std::vector<std::string> args;
    bool ok, help;
    std::string dir, error;
  };
  const Case cases[] = {
      {{}, true, false, "", ""},
      {{"--scenes", "s"}, true, false, "s", ""},
      {{"--scenes=s", "--"}, true, false, "s", ""},
      {{"--help"}, true, true, "", ""},
      {{"--scenes", "s", "-h"}, true, true, "s", ""},
      {{"--scenes"}, false, false, "", "option --scenes needs a value"},
      {{"--scenes="}, false, false, "", "option --scenes needs a value"},
      {{"extra"}, false, false, "", "unknown argument \"extra\" (see tintoss --help)"},
      {{"--", "extra"}, false, false, "", "unknown argument \"extra\" (see tintoss --help)"},
  };
  for (const Case& c : cases) {
    std::string dir, err;
    // Starts as true so that a parser that forgot to write the flag would fail the rows that
    // expect false.
    bool help = true;
    EXPECT_EQ(parseCheckScenesOptions(c.args, dir, help, err), c.ok) << (c.args.empty() ? "" : c.args[0]);
    // Compared whole, not searched, so a successful parse must also leave the error empty.
    EXPECT_EQ(err, c.error);
    if (c.ok) {
      EXPECT_EQ(help, c.help);
      EXPECT_EQ(dir, c.dir);
    }
  }
}

// The help is the list of options: each one it shows is one the parser takes, and each says its
// default; the environment the game reads is listed.
TEST(OptionsTest, TheHelpDescribesWhatTheParserTakes) {
  const std::string help = gameHelp();
  std::istringstream in(help);
  std::string line;
  int described = 0;
  std::string current;  // the option whose description is being read
  bool currentHasDefault = true;
  // Judges the option just read, once its whole description has been seen. It has to run at the
  // next option, at a line that belongs to no description, and after the last line. Before the
  // first option current is empty and nothing is checked.
  auto finish = [&] {
    if (!current.empty() && current != "--help" && current != "--version") {
      EXPECT_TRUE(currentHasDefault) << current << " does not say its default";
    }
  };
  while (std::getline(in, line)) {
    if (line.starts_with("  -")) {
      finish();
      std::istringstream words(line);
      std::string name, value;
      words >> name;
      // The help option is listed with its short form first, so the long name is the next word.
      if (name == "-h,") words >> name;
      current = name;
      currentHasDefault = line.find("default") != std::string::npos;
      ++described;
      words >> value;
      std::vector<std::string> args{name};
      // An option with a value shows it in capitals or as a|b; give it a plausible one.
      if (!value.empty() && (std::isupper(static_cast<unsigned char>(value[0])) || value.find('|') != std::string::npos))
        args.push_back(name == "--window" ? "640x360" : name == "--services" ? "off" : name == "--dt" ? "0.02" : "1");
      Options o;
      std::string err;
      // The data root has its own parser, which must use up both words, so the list ends empty.
      if (name == "--data-root") {
        std::string root;
        EXPECT_TRUE(takeDataRoot(args, root, err)) << err;
        EXPECT_TRUE(args.empty());
      } else {
        EXPECT_TRUE(parseOptions(args, o, err)) << name << ": " << err;
      }
    } else if (!current.empty() && line.starts_with("    ")) {
      // The default may stand on the option's own line or on any indented line below it; one
      // mention is enough.
      currentHasDefault = currentHasDefault || line.find("default") != std::string::npos;
    } else {
      finish();
      current.clear();
    }
  }
  // The last option may have no line after it to close it.
  finish();
  // Without this floor, a change in the help's indentation could leave the loop matching nothing
  // and the test passing.
  EXPECT_GE(described, 18);  // every option of Options, --data-root, --help, --version
  for (const char* env : {"TINTOSS_DATA_ROOT", "TINTOSS_SOUNDS", "TINTOSS_FONT", "TINTOSS_CACHE_DIR", "XDG_DATA_HOME"})
    EXPECT_NE(help.find(env), std::string::npos) << env;
}

TEST(ScriptTest, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"0.5 press 0.5\n", "throw.txt:1: press takes X Y"},
      {"# a comment\n\nabc press 0.5 0.5\n", "throw.txt:3: \"abc\" is not a time"},
      {"1 press 0.5 0.5\n0.5 release 0.5 0.5\n", "throw.txt:2: events must come in time order"},
      {"1 press 1.5 0.5\n", "viewport coordinates run from 0 to 1"},
      {"1 key space\n", "key takes escape"},
      {"1 jump\n", "unknown verb \"jump\""},
      {"1 dump Score\n", "dump takes Component.field names or scene"},
      {"1 quit now\n", "unexpected \"now\""},
      {"1 click\n", "click takes the path"},
  };
  for (const Case& c : cases) {
    ScriptPlayer p;
    std::string err;
    EXPECT_FALSE(p.parse(c.text, "throw.txt", err)) << c.text;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}

TEST(ScriptTest, EventsApplyAtTheFirstFrameThatReachesThem) {
  Engine engine;
  engine.screenSize = Vec2(1000, 500);
  ScriptPlayer p;
  std::string err;
  ASSERT_TRUE(p.parse("0.1 press 0.5 0.2\n0.2 drag 0.6 0.4\n0.3 release 0.6 0.4\n0.3 key escape\n0.4 quit\n",
                      "s", err)) << err;
  RawInput raw;
  p.apply(0.05, raw, engine);
  EXPECT_FALSE(raw.pointerHeld);
  p.apply(0.1, raw, engine);
  EXPECT_TRUE(raw.pointerHeld);
  EXPECT_EQ(raw.pointer, Vec2(500, 100));
  p.apply(0.25, raw, engine);
  EXPECT_EQ(raw.pointer, Vec2(600, 200));
  p.apply(0.35, raw, engine);
  EXPECT_FALSE(raw.pointerHeld);
  ASSERT_EQ(raw.keysTapped.size(), 1u);
  EXPECT_FALSE(engine.quitRequested);
  p.apply(0.4, raw, engine);
  EXPECT_TRUE(engine.quitRequested);
  EXPECT_TRUE(p.finished());
}

// A player program writes its script as it plays: a line it adds plays among the lines still to
// come, in time order, and one dated before what has been played is refused with its line.
TEST(ScriptTest, LinesAddedWhilePlayingTakeTheirTurn) {
  Engine engine;
  engine.screenSize = Vec2(1000, 500);
  ScriptPlayer p;
  std::string err;
  ASSERT_TRUE(p.parse("0.5 key escape\n2.0 quit\n", "s", err)) << err;
  std::vector<double> wrote;
  // apply calls the writer with the current time. The wrote list makes it add its two lines once,
  // at the first call from 0.6 on; later calls return true with nothing to add.
  p.writer = [&](double now, Engine&, ScriptPlayer& script, std::string& e) {
    if (now >= 0.6 && wrote.empty()) {
      wrote.push_back(now);
      return script.add("1.00 press 0.5 0.2", e) && script.add("1.10 release 0.5 0.2", e);
    }
    return true;
  };
  RawInput raw;
  p.apply(0.6, raw, engine);
  EXPECT_EQ(raw.keysTapped.size(), 1u);
  EXPECT_FALSE(raw.pointerHeld) << "an added line waits for its time";
  p.apply(1.0, raw, engine);
  EXPECT_TRUE(raw.pointerHeld);
  EXPECT_FALSE(engine.quitRequested) << "the added press comes before the file's later quit";
  p.apply(1.1, raw, engine);
  EXPECT_FALSE(raw.pointerHeld);
  // The added lines come back as they were written, with "1.00" keeping its zeros.
  EXPECT_EQ(p.written(), (std::vector<std::string>{"1.00 press 0.5 0.2", "1.10 release 0.5 0.2"}));
  // The clock has reached 1.1, so a line dated 0.90 could no longer play in its turn.
  EXPECT_FALSE(p.add("0.90 key escape", err)) << "before what has been played";
  EXPECT_NE(err.find("time order"), std::string::npos) << err;
  EXPECT_FALSE(p.finished()) << "a writer may still add lines";
  p.apply(2.0, raw, engine);
  EXPECT_TRUE(engine.quitRequested);
}

}  // namespace
}  // namespace tt
