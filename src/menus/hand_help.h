#pragma once
// On the tutorial's ball: the drag hint goes as soon as the player drags the ball, for good.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tt {
class GameObject;
}

class handHelp : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<handHelp>& b);  // its fields for scene files and scripts
  tt::Ref<tt::GameObject> handHelper;

  void OnMouseDrag() override;
};
