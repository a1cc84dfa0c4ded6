#pragma once
// One part of a split ball (tag "subPlayer"). On its first frame it takes one push of
// (xVelocity, yVelocity, zVelocity) newtons in world axes as a plain force, so it acts over the
// next physics step, and one small turn of Yrotate degrees per second for that frame. It plays
// the ball's contact sounds on cans and walls. Bombs take it for a ball; switches and stoppers
// do not.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tt {
class Rigidbody;
}

class magicBallPart : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<magicBallPart>& b);  // its fields for scene files and scripts
  float zVelocity = 2;
  float yVelocity = 2;
  float xVelocity = 2;
  float Yrotate = -250;  // degrees per second about the vertical axis, for the first frame only
  tt::Ref<tt::Rigidbody> myRb;

  void Start() override;
  void OnCollisionEnter(const tt::Collision& c) override;
};
