#pragma once
// The one animation of every panel and pop-up (win, game over, pause, time over, exit
// confirmation, how to play). A panel is an object with a background Image and a first child
// that holds its content.
//
// popIn:  activates the panel; the background's opacity goes from 0 to 0.7 and the first
//         child's scale from (0, 0, 0) to targetScale, each over 1 s, both start values applied
//         at once.
// popOut: the background's opacity goes from 0.7 to 0 and the first child's scale from
//         (1, 1, 1) to (0, 0, 0), each over 1 s, start values applied at once; the panel is
//         deactivated when the tween named by `completeOn` completes.
//
// Both use the default easing, on game time, or on real time when `realtime` is set (the
// pause panel, which plays while the game stands).
//
// A new pop of a panel first stops the pop still running on it, so a panel closed and
// reopened within the second is not switched off by the closing's late completion.
//
// A panel without a background Image or without a child is a scene set-up error: that tween
// is left out (with a message); when it is the one named by completeOn, the panel is
// deactivated at once.
#include "platform/core/math.h"

namespace tt {

class GameObject;

enum class PopTween { Fade, Scale };

void popIn(GameObject& panel, const Vec3& targetScale, bool realtime);
void popOut(GameObject& panel, bool realtime, PopTween completeOn);

}  // namespace tt
