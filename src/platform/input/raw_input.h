#pragma once
// What a backend reports of the devices at the start of a frame: the pointer (mouse or the
// first touch), the held keys and the window's loss of focus. platform/input turns two of these into per-frame edges.
#include "platform/core/math.h"

#include <vector>

namespace tt {

enum class Key { Escape, Space, Enter, F11, Left, Right, Up, Down };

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
  // The press that ended since the last snapshot was taken away, not let go: the system took
  // the touch (a browser's touchcancel: a system gesture, a call coming in).
  bool pointerCancelled = false;
};

}  // namespace tt
