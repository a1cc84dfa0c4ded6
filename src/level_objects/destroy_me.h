#pragma once
// A short-lived object: its collider goes off 0.2 s of game time after it is created, and the
// object removes itself DestroyTimeRat seconds of game time after its first frame. Below 0.2 s
// it is gone before the collider would have been switched off.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tt {
class Collider;
}

class DestroyMe : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<DestroyMe>& b);  // its fields for scene files and scripts
  float DestroyTimeRat = 0;        // level editor: seconds the object lives after its first frame
  tt::Ref<tt::Collider> myCollider;  // level editor, or the object's own collider

  void Awake() override;
  void Start() override;
  void DisableCollider();
};
