#pragma once
// A barrier that gives way to the ball: after seven physics steps of contact with the thrown
// ball ("Player") it switches its own object off. The steps add up over separate touches.
#include "platform/core/component.h"

class ballStoper : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<ballStoper>& b);  // its fields for scene files and scripts
  int i = 0;  // contact steps with the ball so far

  void OnCollisionStay(const tt::Collision& other) override;
};
