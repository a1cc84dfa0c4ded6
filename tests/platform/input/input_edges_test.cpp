// Two snapshots per frame and the edges between them, as the game's Input façade reads them.
#include "platform/input/input.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tt
