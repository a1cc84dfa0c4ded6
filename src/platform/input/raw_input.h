#pragma once
// What a backend reports of the devices at the start of a frame: the pointer (mouse or the
// first touch), the held keys and gamepad buttons, the gamepad's stick and the window's loss of
// focus. platform/input turns two of these into per-frame edges.
#include "platform/core/math.h"

#include <vector>

namespace tt {

// Escape is the back key: the keyboard's Escape, Android's back and the gamepad's B and Start
// all arrive as it. The other gamepad buttons (SDL's game controller layout: A at the bottom,
// the D-pad, the shoulders; a trigger pulled past half way counts as held) are keys of their own.
enum class Key {
  Escape, Space, Enter, F11, Left, Right, Up, Down,
  Tab, Shift, W, S, Plus, Minus,
  PadA, PadX, PadY, PadUp, PadDown, PadLeft, PadRight,
  PadLeftShoulder, PadRightShoulder, PadLeftTrigger, PadRightTrigger,
};

struct RawInput {
  bool pointerPresent = false;  // a mouse is there or a finger is on the screen
  Vec2 pointer{0, 0};           // pixels from the bottom-left corner of the drawable
  bool pointerHeld = false;     // left button or a touch
  std::vector<Key> keysHeld;
  // Keys that went down and up again between two frames still count as pressed this frame.
  std::vector<Key> keysTapped;
  bool pointerTapped = false;   // pressed and released between two frames
  // Where the press of this frame touched down, when the device says so: a finger that moves
  // on in the frame it lands is pressed where it landed, not where the frame finds it.
  bool pressPointKnown = false;
  Vec2 pressPoint{0, 0};
  // How long before this snapshot the newest press or release happened, in seconds of real
  // time, when the device says so (0: at the snapshot). A throw is timed from that moment.
  double pointerEventAge = 0;
  // The window lost the keyboard focus, or was minimised or hidden (in the browser: the tab
  // went to the background), since the last snapshot. The game decides what that means.
  bool focusLost = false;
  // The gamepads' left stick, each axis -1..1 (x to the right, y up), the dead zone around the
  // centre already taken out; the one pushed furthest when several pads are plugged in.
  Vec2 padStick{0, 0};
  // The pointer is not a device's: a level aims a throw with keys or a gamepad by pressing,
  // moving and letting go of it (set by InputSystem's pointer source; the focus ring's renderer
  // draws a cross hair there).
  bool pointerFromKeys = false;
  // The press that ended since the last snapshot was taken away, not let go: the system took
  // the touch (a browser's touchcancel: a system gesture, a call coming in).
  bool pointerCancelled = false;
};

}  // namespace tt
