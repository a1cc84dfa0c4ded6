#pragma once
// The root of a screen-space UI tree. Everything under a Canvas is laid out in canvas units:
// the canvas is `referenceResolution` units at that screen size and scales with the screen, so
// a layout authored for 1920x1080 keeps its proportions on any phone.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace tt {

class Canvas : public Component {
 public:
  static void reflect(tt::TypeBuilder<Canvas>& b);  // its fields for scene files and scripts
  Vec2 referenceResolution{1920, 1080};
  // 0 follows the screen width, 1 the height, between blends them logarithmically, so a wider
  // phone gets some of the extra width as extra room rather than all of it as bigger widgets.
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in increasing order and the highest takes presses first.
  int sortOrder = 0;
  // A canvas that stands in the 3D scene (a poster on a wall) instead of over the screen: its
  // rectangle is referenceResolution units centred on its object, one unit one metre of the
  // object's scale (scale 0.001 makes 1920 units 1.92 m), x to the object's right, y up, seen
  // from its -z side. It takes no presses and is not drawn over the screen; the 3D pass draws
  // its active Images as flat pictures (a sprite that is also a texture, else plain colour).
  // Its texts are not drawn.
  bool worldSpace = false;

  void Awake() override;

  // Screen pixels per canvas unit for the engine's current screen size (1 for a world canvas).
  float scaleFactor() const;
  // The canvas's own rectangle in canvas units, its origin at the screen's bottom-left: the
  // screen within the engine's safe area (Engine::safeArea; all of it where there is none).
  Rect rect() const;
  // The topmost Canvas above `o`, or on it; null when `o` is not in a UI tree.
  static Canvas* rootOf(const GameObject& o);
};

}  // namespace tt
