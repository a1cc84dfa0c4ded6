// The fields of the two graphics: a colour and whether it takes the pointer, then their own.
#include "platform/ui/graphic.h"

#include "platform/core/registry.h"
#include "platform/ui/field_traits.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void tt::Image::reflect(tt::TypeBuilder<Image>& b) {
  b.field<Color>("color", &Image::color)
      .field<bool>("raycastTarget", &Image::raycastTarget)
      .field("sprite", &Image::sprite)
      .field("preserveAspect", &Image::preserveAspect);
}

void tt::Text::reflect(tt::TypeBuilder<Text>& b) {
  b.field<Color>("color", &Text::color)
      .field<bool>("raycastTarget", &Text::raycastTarget)
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold);
}
