// Two snapshots per frame and the edges between them, as the game's Input façade reads them.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tt {
namespace {

// A tap is separate from held: it reports a press that began and ended between two snapshots, so
// held may be false.
RawInput pointer(bool held, bool tapped = false) {
  RawInput r;
  r.pointerPresent = true;
  r.pointerHeld = held;
  r.pointerTapped = tapped;
  return r;
}

TEST(InputEdges, PointerEdgesBetweenTwoSnapshots) {
  struct Case {
    const char* name;
    bool before, now, tapped;
    bool down, held, up;
  };
  // The rows follow three rules: down is (now or tapped) and not before, held is now or tapped, up
  // is (before or tapped) and not now. For "released, tapped again" that gives no down, because
  // the button was already held in the previous snapshot, but held and up are both true.
  const Case cases[] = {
      {"pressed", false, true, false, true, true, false},
      {"still held", true, true, false, false, true, false},
      {"released", true, false, false, false, false, true},
      {"idle", false, false, false, false, false, false},
      {"tapped between frames", false, false, true, true, true, true},
      {"tapped, then pressed again", false, true, true, true, true, false},
      {"released, tapped again", true, false, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    InputSystem& in = engine.subsystem<InputSystem>();
    // The first snapshot only sets the earlier state; the edges checked below come from the
    // second.
    in.beginFrame(pointer(c.before));
    in.beginFrame(pointer(c.now, c.tapped));
    EXPECT_EQ(Input::getMouseButtonDown(0), c.down);
    EXPECT_EQ(Input::getMouseButton(0), c.held);
    EXPECT_EQ(Input::getMouseButtonUp(0), c.up);
    EXPECT_FALSE(Input::getMouseButtonDown(1)) << "only the primary button exists";
  }
}

TEST(InputEdges, BackKeyWentDownOnceAndCountsAsHeldWhileDown) {
  Engine engine;
  InputSystem& in = engine.subsystem<InputSystem>();
  RawInput held;
  held.keysHeld = {Key::Escape};
  RawInput tapped;
  tapped.keysTapped = {Key::Escape};

  in.beginFrame(held);
  EXPECT_TRUE(Input::getKeyDown(Key::Escape));
  EXPECT_TRUE(Input::getKey(Key::Escape));
  in.beginFrame(held);
  EXPECT_FALSE(Input::getKeyDown(Key::Escape)) << "one edge per press";
  EXPECT_TRUE(Input::getKey(Key::Escape));
  // An empty snapshot is the release: the key is missing from both lists after being held. It also
  // clears the state, so the tap that follows counts as a new press.
  in.beginFrame(RawInput{});
  EXPECT_TRUE(Input::getKeyUp(Key::Escape));
  EXPECT_FALSE(Input::getKey(Key::Escape));
  // A press shorter than a frame is not lost: it went down and is held for that frame.
  in.beginFrame(tapped);
  EXPECT_TRUE(Input::getKeyDown(Key::Escape));
  EXPECT_TRUE(Input::getKey(Key::Escape));
  EXPECT_FALSE(Input::getKeyDown(Key::Space));
}

TEST(InputEdges, PositionIsInPixelsAndStaysWhenTheFingerLifts) {
  Engine engine;
  InputSystem& in = engine.subsystem<InputSystem>();
  RawInput r = pointer(true);
  r.pointer = {300, 200};
  in.beginFrame(r);
  EXPECT_EQ(Input::mousePosition(), Vec3(300, 200, 0));
  // With pointerPresent left false, the snapshot's default pointer must not replace the stored
  // (300, 200).
  in.beginFrame(RawInput{});  // touch screen: no pointer once the finger is up
  EXPECT_EQ(Input::mousePosition(), Vec3(300, 200, 0));
}

// The navigation actions from keys, the D-pad and the stick: one per press, Shift turning Tab
// round, the stick along its stronger axis past half way, a held direction repeating after the
// delay (Enter never), all read before the filter that keeps keys from the game.
TEST(InputEdges, NavigationActionsFromKeysPadAndStick) {
  struct Case {
    const char* name;
    std::vector<Key> held, tapped;
    Vec2 stick;
    std::vector<NavAction> fired;
  };
  const Case cases[] = {
      {"an arrow held", {Key::Left}, {}, {0, 0}, {NavAction::Left}},
      {"an arrow tapped between frames", {}, {Key::Down}, {0, 0}, {NavAction::Down}},
      {"the D-pad", {Key::PadUp}, {}, {0, 0}, {NavAction::Up}},
      {"Tab", {}, {Key::Tab}, {0, 0}, {NavAction::Next}},
      {"Shift+Tab", {Key::Shift}, {Key::Tab}, {0, 0}, {NavAction::Previous}},
      {"Enter, Space and A press", {Key::Enter, Key::Space, Key::PadA}, {}, {0, 0}, {NavAction::Press}},
      {"the stick to the right", {}, {}, {0.8f, 0.6f}, {NavAction::Right}},
      {"the stick down", {}, {}, {0.2f, -0.7f}, {NavAction::Down}},
      {"the stick not half way", {}, {}, {0.45f, 0.1f}, {}},
      {"the back key is no navigation", {Key::Escape}, {}, {0, 0}, {}},
  };
  const NavAction all[] = {NavAction::Up,   NavAction::Down,     NavAction::Left, NavAction::Right,
                           NavAction::Next, NavAction::Previous, NavAction::Press};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    InputSystem& in = engine.subsystem<InputSystem>();
    in.setFilter([](RawInput& r) {  // a card over the game: the game hears no keys
      r.keysHeld.clear();
      r.keysTapped.clear();
    });
    RawInput r;
    r.keysHeld = c.held;
    r.keysTapped = c.tapped;
    r.padStick = c.stick;
    in.beginFrame(r);
    for (NavAction a : all) {
      const bool want = std::find(c.fired.begin(), c.fired.end(), a) != c.fired.end();
      EXPECT_EQ(in.navigated(a), want) << static_cast<int>(a);
    }
    EXPECT_EQ(in.keysUsed(), !c.held.empty() || !c.tapped.empty() || glm::length(c.stick) > 0.5f);
    EXPECT_FALSE(Input::getKey(Key::Escape)) << "the game still hears nothing";
    // Held on: a direction repeats after the delay, then at the repeat rate; Enter does not.
    r.keysTapped.clear();
    in.beginFrame(r);
    for (NavAction a : all) EXPECT_FALSE(in.navigated(a)) << "one action per press";
    engine.clock.realtimeSinceStartup += InputSystem::kNavRepeatDelay;
    in.beginFrame(r);
    const bool repeats = c.tapped.empty() && !c.held.empty() && c.fired.size() == 1 && c.fired[0] != NavAction::Press;
    for (NavAction a : c.fired) EXPECT_EQ(in.navigated(a), repeats || glm::length(c.stick) > 0.5f);
  }
}

// A pointer source drives the pointer from what the game hears (after the filter), and the
// press it makes reaches the game as a finger's would; the player's own pointer use is told
// apart from it.
TEST(InputEdges, APointerSourceDrivesThePointerAfterTheFilter) {
  Engine engine;
  InputSystem& in = engine.subsystem<InputSystem>();
  bool keysSeen = true;
  in.setFilter([](RawInput& r) { std::erase(r.keysHeld, Key::Space); });
  in.setPointerSource([&](RawInput& r) {
    keysSeen = std::find(r.keysHeld.begin(), r.keysHeld.end(), Key::Space) != r.keysHeld.end();
    r.pointerHeld = true;
    r.pointerPresent = true;
    r.pointer = {40, 50};
    r.pointerFromKeys = true;
  });
  RawInput r;
  r.keysHeld = {Key::Space};
  in.beginFrame(r);
  EXPECT_FALSE(keysSeen) << "the filter came first";
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_EQ(in.pointerPosition(), Vec2(40, 50));
  EXPECT_TRUE(in.pointerFromKeys());
  EXPECT_FALSE(in.pointerUsed()) << "the keys' pointer is not the player's own";
  in.setPointerSource(nullptr);
  r.pointerPresent = true;
  r.pointerHeld = true;
  in.beginFrame(r);
  EXPECT_TRUE(in.pointerUsed());
  EXPECT_FALSE(in.pointerFromKeys());
}

}  // namespace
}  // namespace tt
