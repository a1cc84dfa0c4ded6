#pragma once
// One per ball. The player presses on the ball, drags and lets go; the release turns the point
// under the pointer (projected Distance units in front of the camera) and the level's speed
// setting into one force on the ball, applied by the next physics step, starts the spin and
// asks the tracker for the next ball. The ball does not follow the finger while dragged.
//
// Speed bands of the setting s: above 3.0 the aim's x is doubled and the lift factor grows by
// s - 3; below 1.5 the sideways factor is one lower. Both change only this ball.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tt {
class Rigidbody;
}
class GameManager;

class ballThrow : public tt::Component {
 public:
  float zVelocity = 2.0f;  // forward force factor, times the speed setting
  float yVelocity = 2.0f;  // vertical force factor
  float xVelocity = 2.0f;  // sideways force factor
  float Yrotate = -250.0f; // spin after the throw, degrees per second about the ball's own y
  float Distance = 10.0f;  // depth in front of the camera at which the pointer is projected
  tt::Vec3 mousePosition{0};  // pointer x, y in pixels; z = Distance
  tt::Vec3 objPosition{0};    // world point under the pointer at that depth
  bool isThrow = false;
  tt::Ref<tt::Rigidbody> myRb;
  tt::Ref<GameManager> theManager;
  bool canThrow = true;

  void Start() override;
  void Update() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnCollisionEnter(const tt::Collision& other) override;
};
