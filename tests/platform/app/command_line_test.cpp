/*
 * Exercises two text parsers, one turning command-line words into Options and one turning a script
 * into timed input events. Both report failure by returning false and filling an error string, so
 * the bad-input tests loop over tables and search that string for an expected fragment. The last
 * test parses a good script and then steps ScriptPlayer::apply by hand with rising times, reading
 * the effects from one shared RawInput and from the Engine.
 */
#include "platform/app/options.h"
#include "platform/app/script.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

TEST(OptionsTest, BadOptionsGiveOneClearLine) {
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  };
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
  };
  for (const Case& c : cases) {
    // Fresh per case, so nothing an earlier failed parse left in the options or the error can make
    // a later case pass.
    Options o;
    std::string err;
    // The failure message reads args[0], so each row needs at least one word.
    EXPECT_FALSE(parseOptions(c.args, o, err)) << c.args[0];
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
  Options o;
  std::string err;
  ASSERT_TRUE(parseOptions({"--headless", "--frames", "5", "--dt", "0.02", "--window", "640x360", "--seed", "9", "--fps"}, o, err)) << err;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.fps);
  EXPECT_EQ(o.frames, 5);
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  EXPECT_EQ(o.windowWidth, 640);
  EXPECT_EQ(*o.seed, 9u);
  // Every seed the game can take: the whole 64-bit range.
  ASSERT_TRUE(parseOptions({"--seed", "18446744073709551615"}, o, err)) << err;
  // This is 2^64 - 1. The table above refuses 18446744073709551616, one higher, so the two
  // together pin the upper limit. The parse also replaces the 9 left in the same Options.
  EXPECT_EQ(*o.seed, 18446744073709551615u);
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
  // Script coordinates are fractions of this size: 0.5 and 0.2 become 500 and 100 pixels, 0.6 and
  // 0.4 become 600 and 200. Unequal sides would expose swapped axes.
  engine.screenSize = Vec2(1000, 500);
  ScriptPlayer p;
  std::string err;
  ASSERT_TRUE(p.parse("0.1 press 0.5 0.2\n0.2 drag 0.6 0.4\n0.3 release 0.6 0.4\n0.3 key escape\n0.4 quit\n",
                      "s", err)) << err;
  // The same object goes through each call and is not reset here, so a held pointer or tapped key
  // carries over to the later checks.
  RawInput raw;
  p.apply(0.05, raw, engine);
  EXPECT_FALSE(raw.pointerHeld);
  // An event is due when the time equals its own, not only once it has passed.
  p.apply(0.1, raw, engine);
  EXPECT_TRUE(raw.pointerHeld);
  EXPECT_EQ(raw.pointer, Vec2(500, 100));
  p.apply(0.25, raw, engine);
  EXPECT_EQ(raw.pointer, Vec2(600, 200));
  // One call applies both events stamped 0.3, the release and the escape key, since equal times
  // are allowed.
  p.apply(0.35, raw, engine);
  EXPECT_FALSE(raw.pointerHeld);
  ASSERT_EQ(raw.keysTapped.size(), 1u);
  EXPECT_FALSE(engine.quitRequested);
  p.apply(0.4, raw, engine);
  EXPECT_TRUE(engine.quitRequested);
  EXPECT_TRUE(p.finished());
}

}  // namespace
}  // namespace tt
