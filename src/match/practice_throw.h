#pragma once
// A ball for the practice scene and for replays of the engine: press on it, drag to aim and let
// go. The release adds one force toward the point under the pointer, `Distance` metres in front of
// the camera, plus a push forward; the next physics step applies it. The back key restarts the
// room; with resetAfter set the ball comes back to its spot for another throw.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace tt {
class Rigidbody;
}  // namespace tt

class PracticeThrow : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<PracticeThrow>& b);  // its fields for scene files and scripts
  float Distance = 6;       // metres in front of the camera of the aim point
  float aimForce = 40;      // N per metre between the ball and the aim point
  float forwardForce = 350; // N along +z
  float spin = 360;         // degrees per second about the ball's own vertical axis after the throw
  float resetAfter = 0;     // seconds after a throw until the ball is back on its spot (0: never)

  bool thrown() const { return thrown_; }

  void Start() override;
  void Update() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  tt::Routine ReturnToSpot();

  tt::Ref<tt::Rigidbody> body_;
  tt::Vec3 spot_{0};
  tt::Quat spotRotation_{1, 0, 0, 0};
  tt::Vec3 aim_{0};
  bool aimed_ = false;
  bool thrown_ = false;
};
