#pragma once
// A text label laid out inside its RectTransform.
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

#include <string>

namespace tt {

class Text : public Graphic {
 public:
  static void reflect(tt::TypeBuilder<Text>& b);  // its fields for scene files and scripts
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

  std::string text;
  int fontSize = 14;  // canvas units, so it scales with the canvas
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
};

}  // namespace tt
