// The event a component subscribes to (subscriptions end with their receivers) and the log
// channel (warn, warn once, error; captured here instead of going to stderr).
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::test {
namespace {

// Empty on purpose: the event tests only need a receiver whose lifetime the engine controls.
class Listener : public Component {};

class EventTest : public ::testing::Test {
 protected:
  Listener* listener(const std::string& name) {
    return engine.createObject(name)->addComponent<Listener>();
  }
  Engine engine;
  Event<int> event;
  std::vector<std::string> heard;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithTheRaisedValue) {
  Listener* a = listener("a");
  Listener* b = listener("b");
  // Both handlers write into one shared list, so the expected value fixes the order across
  // receivers as well as the argument each raise passes on.
  event.subscribe(*a, [&](int v) { heard.push_back("a" + std::to_string(v)); });
  event.subscribe(*b, [&](int v) { heard.push_back("b" + std::to_string(v)); });
  event.raise(4);
  event.raise(5);
  EXPECT_EQ(heard, (std::vector<std::string>{"a4", "b4", "a5", "b5"}));
}

TEST_F(EventTest, AReceiverDestroyedBeforeTheRaiseIsNotCalledAndItsSubscriptionEnds) {
  Listener* gone = listener("gone");
  Listener* kept = listener("kept");
  event.subscribe(*gone, [&](int) { heard.push_back("gone"); });
  event.subscribe(*kept, [&](int) { heard.push_back("kept"); });
  engine.destroy(&gone->gameObject());
  // The frame is ended before the raise so that the destroy asked for above has taken effect. The
  // size is read after the raise and must be 1: the dead receiver's entry is dropped, not merely
  // skipped.
  engine.endFrame();
  event.raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(event.size(), 1u);
  // A component removed from a living object counts as gone too.
  Listener* second = kept->gameObject().addComponent<Listener>();
  event.subscribe(*second, [&](int) { heard.push_back("second"); });
  engine.destroy(second);
  engine.endFrame();
  event.raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"kept", "kept"}));
}

TEST_F(EventTest, AHandlerMaySubscribeOrUnsubscribeWhileTheEventIsRaised) {
  Listener* a = listener("a");
  Listener* b = listener("b");
  Listener* late = listener("late");
  // Changes the list while it is being walked. The first raise still gives "a" and "b" and does
  // not reach the new handler; the second finds "a" gone and gives "b" and "late", because the new
  // entry stands at the end.
  event.subscribe(*a, [&](int) {
    heard.push_back("a");
    event.unsubscribe(*a);
    event.subscribe(*late, [&](int) { heard.push_back("late"); });
  });
  event.subscribe(*b, [&](int) { heard.push_back("b"); });
  event.raise(0);  // the list as it was when raised
  event.raise(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b", "late"}));
}

// What the channel said, captured for one test.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setSink([this](log::Level level, const std::string& text) {
      said.push_back((level == log::Level::Error ? "error: " : "warn: ") + text);
    });
  }
  // The sink holds a pointer to this fixture, which is destroyed after the test, so it must be
  // taken out before then.
  void TearDown() override { log::setSink(nullptr); }
  std::vector<std::string> said;
};

TEST_F(LogTest, WarnAndErrorSayEveryTimeWarnOnceSaysEachTextOnce) {
  for (int frame = 0; frame < 3; ++frame) {
    // Sameness is judged on the formatted text, not on the format string: 7 and 8 both appear, in
    // the first round only, while the plain warning below appears in all three.
    log::warnOnce("scene.json: can %d has no body\n", 7);
    log::warnOnce("scene.json: can %d has no body\n", 8);  // another text: said once too
    log::warn("frame %d\n", frame);
  }
  log::error("%s: cannot be read\n", "save.dat");
  EXPECT_EQ(said, (std::vector<std::string>{"warn: scene.json: can 7 has no body\n", "warn: scene.json: can 8 has no body\n",
                                            "warn: frame 0\n", "warn: frame 1\n", "warn: frame 2\n",
                                            "error: save.dat: cannot be read\n"}));
}

TEST_F(LogTest, ALongMessageIsWrittenWhole) {
  // Long enough to overrun a modest fixed buffer; the text must also reach the sink as one
  // message, not in pieces.
  const std::string path(5000, 'x');
  log::warn("%s: too long\n", path.c_str());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "warn: " + path + ": too long\n");
}

TEST(LogChannel, WritesToStderrAsWrittenWithoutASink) {
  ::testing::internal::CaptureStderr();
  // The "warn: " and "error: " prefixes come from the fixture's sink, so none are expected here.
  log::warn("level %d: %s\n", 3, "no cans");
  log::error("bad option \"%s\"\n", "--x");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "level 3: no cans\nbad option \"--x\"\n");
}

}  // namespace
}  // namespace tt::test
