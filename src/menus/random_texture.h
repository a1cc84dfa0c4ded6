#pragma once
// A wall poster with a random look each time its scene loads: shown or not (one in two), which
// picture, where, how large and how turned. Every draw is made whether it is shown or not, so
// the same seed gives the same room.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

namespace tt {
class Image;
class RectTransform;
}  // namespace tt

class RandomTexture : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<RandomTexture>& b);  // its fields for scene files and scripts
  std::vector<std::string> wallPosters;  // sprite names to choose from; at least one
  tt::Ref<tt::Image> renderers;          // the image that shows the poster
  tt::Ref<tt::RectTransform> transfom;   // its layout, found when the poster is created

  void Awake() override;
};
