/*
 * Counts contact steps in i and clears the count on switching off, so a barrier switched on again
 * takes seven more.
 */
#include "level_objects/ball_stoper.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collision.h"

void ballStoper::OnCollisionStay(const tt::Collision& other) {
  if (!other.compareTag("Player")) return;
  i += 1;
  if (i >= 7) {
    gameObject().setActive(false);
    i = 0;
  }
}

void ballStoper::reflect(tt::TypeBuilder<ballStoper>& b) {
  b.field("i", &ballStoper::i);
}
