#pragma once
// A ball that splits in flight. Added beside ballThrow on a throwable ball: releasTimeRat
// seconds of game time after the touch on it is released, a left and a right part are copied
// at the current positions of their markers, from rest and unturned. The ball itself flies
// on; the parts are no balls of the level's supply (see magic_ball_part.h). The split happens
// once; a further release before it postpones it by the full delay. A release that the ball's
// throw turned down (let go on the ball itself) splits nothing. The split is timed on the fixed
// steps, from the moment the release was seen, so it happens at the same point of the flight
// at every frame rate.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"  // tt::Prefab

namespace tt {
class GameObject;
}

class magicBall : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<magicBall>& b);  // its fields for scene files and scripts
  static void validate(const magicBall& self, tt::ComponentReport& r);  // check-scenes: both parts and where they appear
  tt::Prefab magicBallLeft;
  tt::Prefab magicBallRight;
  tt::Ref<tt::GameObject> leftPos;   // where the left part is created, read at the split
  tt::Ref<tt::GameObject> rightPos;
  float releasTimeRat = 0.3f;  // s from the release to the split
  float releaseTime = 0;       // game time (of the fixed steps) at which the split is due
  bool isThrow = false;        // the touch has been released
  int i = 0;                   // splits asked for; the split happens when it leaves 0

  void FixedUpdate() override;
  void OnMouseUp() override;

 private:
  double releasedAt_ = 0;  // fixed-step game time of the last release
};
