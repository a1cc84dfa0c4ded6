#pragma once
// The tutorial hand's animation: the hand is a UI image that points at one of the four cans,
// chosen by its Animator's integer parameters ("can2", "can3", "can4" at 1; none set points at
// the first can). Each frame it glides to the chosen can's place on screen, its fingertip
// `offset` canvas units from the can's centre, and taps towards it, `tap` units every `period`
// seconds (real time, so it moves while the game stands).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <vector>

namespace tt {
class Animator;
class GameObject;
class RectTransform;
}  // namespace tt

class HandPointer : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<HandPointer>& b);  // its fields for scene files and scripts
  std::vector<tt::Ref<tt::GameObject>> cans;  // the first to the fourth can
  tt::Vec2 offset{40, -70};  // canvas units from the can's centre to the hand's pivot
  float tap = 18;            // canvas units
  float period = 0.9f;       // seconds per tap
  float glide = 8;           // per second: how fast it follows a new can

  // The can pointed at now: 0 for the first ... 3 for the fourth.
  int pointedCan() const;

  void Start() override;
  void LateUpdate() override;

 private:
  tt::Ref<tt::Animator> anim_;
  tt::Ref<tt::RectTransform> rect_;
  tt::Vec2 at_{0, 0};
  bool placed_ = false;
  float clock_ = 0;
};
