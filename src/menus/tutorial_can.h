#pragma once
// One of the tutorial's four cans. When it falls into the "NextCan" volume the pointing hand
// shows again and moves on to the next can, which appears; a ball hitting it hides the hand
// until then. Exactly one of the step flags is set on each can.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tt {
class Animator;
class GameObject;
class Image;
}  // namespace tt

class tutorialCan : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<tutorialCan>& b);  // its fields for scene files and scripts
  static void validate(const tutorialCan& self, tt::ComponentReport& r);  // check-scenes: one step, the cans it shows
  bool tutHand1 = false, tutHand2 = false, tutHand3 = false, tutHand4 = false;
  tt::Ref<tt::GameObject> can2, can3, can4;

  // Found on the can's first frame: the animation of the active object named "hand" and the
  // picture that draws the hand (on the same object; the hand is a UI image over the scene).
  tt::Ref<tt::Animator> handAnim;
  tt::Ref<tt::Image> handSprite;

  void Start() override;
  void OnTriggerEnter(tt::Collider& other) override;
  void OnCollisionEnter(const tt::Collision& c) override;
};
