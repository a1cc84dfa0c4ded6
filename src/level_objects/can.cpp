/*
 * Reparents the can as lift contacts begin and end, keeping its world pose so that it does not
 * jump.
 */
#include "level_objects/can.h"

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"

void can::OnCollisionEnter(const tt::Collision& other) {
  if (other.compareTag("lift")) transform().setParent(other.transform(), true);
}

void can::OnCollisionExit(const tt::Collision& other) {
  if (other.compareTag("lift")) transform().setParent(nullptr, true);
}
