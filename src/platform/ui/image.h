#pragma once
// A picture or a plain coloured rectangle filling its RectTransform.
#include "platform/ui/graphic.h"

#include <string>

namespace tt {

class Image : public Graphic {
 public:
  static void reflect(tt::TypeBuilder<Image>& b);  // its fields for scene files and scripts
  // A named sprite the renderer knows ("star", "lock", "panel"...); empty draws a plain
  // rectangle in `color`.
  std::string sprite;
  // Fit the sprite inside the rectangle keeping its proportions instead of stretching it.
  bool preserveAspect = false;
};

}  // namespace tt
