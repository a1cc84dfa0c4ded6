#pragma once
// A ball for the practice scene and for replays of the engine: press on it, drag to aim and let
// go. The release adds one force toward the point under the pointer, `Distance` metres in front of
// the camera, plus a push forward; the next physics step applies it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tt {
class Registry;
class Rigidbody;
}  // namespace tt

class PracticeThrow : public tt::Component {
 public:
  float Distance = 6;       // metres in front of the camera of the aim point
  float aimForce = 40;      // N per metre between the ball and the aim point
  float forwardForce = 350; // N along +z
  float spin = 360;         // degrees per second about the ball's own vertical axis after the throw

  bool thrown() const { return thrown_; }

  void Start() override;
  void Update() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  tt::Ref<tt::Rigidbody> body_;
  tt::Vec3 aim_{0};
  bool aimed_ = false;
  bool thrown_ = false;
};

void registerMatchComponents(tt::Registry& r);
