#pragma once
// What the UI draws: the common part of Image and Text. Opacity is color.a, which is what the
// fade tweens animate.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tt {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Takes presses (and so hides what is behind it from the pointer); switch it off for
  // decorations laid over controls.
  bool raycastTarget = true;

  float opacity() const { return color.a; }
  void setOpacity(float a) { color.a = a; }
};

}  // namespace tt
