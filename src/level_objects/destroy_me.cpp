/*
 * Awake schedules the collider's switch-off and Start the object's removal, so the two delays run
 * from different moments.
 */
#include "level_objects/destroy_me.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/time/routine.h"

void DestroyMe::Awake() {
  // A collider set in the scene is kept; the lookup may find none, hence the check in
  // DisableCollider.
  if (!myCollider) myCollider = gameObject().getComponent<tt::Collider>();
  tt::invoke(*this, [this] { DisableCollider(); }, 0.2);
}

void DestroyMe::Start() { gameObject().engine().destroy(&gameObject(), DestroyTimeRat); }

void DestroyMe::DisableCollider() {
  if (myCollider) myCollider->setEnabled(false);
}

void DestroyMe::reflect(tt::TypeBuilder<DestroyMe>& b) {
  b.field("DestroyTimeRat", &DestroyMe::DestroyTimeRat)
      .field("myCollider", &DestroyMe::myCollider);
}
