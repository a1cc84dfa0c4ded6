#pragma once
// A turntable: turns 10 degrees per second of game time about the world's vertical axis, +z
// toward +x (clockwise seen from above), and stays where it stood on its first frame. It turns
// on the fixed steps, so what it carries meets the same shelf at every frame rate.
#include "platform/core/component.h"

class liftRound : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<liftRound>& b);  // its fields for scene files and scripts
  static constexpr float kDegreesPerSecond = 10;

  float x = 0, y = 0, z = 0;  // world position on the first frame

  void Start() override;
  void FixedUpdate() override;
};
