/*
 * Deactivates the hint on a drag callback, skipping an unset reference.
 */
#include "menus/hand_help.h"

#include "platform/core/game_object.h"

void handHelp::OnMouseDrag() {
  if (handHelper) handHelper->setActive(false);
}
