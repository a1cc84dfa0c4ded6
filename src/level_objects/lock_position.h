#pragma once
// Pins one coordinate of an object's world position to its value on the first frame. Only the
// first flag set, in the order x, y, z, is held: with lockX and lockY both set, only x is.
// Held before each physics step, so the steps see it pinned at any frame rate, and again
// before the frame is drawn.
#include "platform/core/component.h"

class lockPosition : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<lockPosition>& b);  // its fields for scene files and scripts
  bool lockX = false, lockY = false, lockZ = false;
  float x = 0, y = 0, z = 0;  // world position on the first frame

  void Start() override;
  void FixedUpdate() override { hold(); }
  void Update() override { hold(); }

 private:
  void hold();
};
