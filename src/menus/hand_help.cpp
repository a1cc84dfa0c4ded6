/*
 * Hides the linked object on a drag; an unset link is skipped.
 */
#include "menus/hand_help.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

void handHelp::OnMouseDrag() {
  if (handHelper) handHelper->setActive(false);
}

void handHelp::reflect(tt::TypeBuilder<handHelp>& b) {
  b.field("handHelper", &handHelp::handHelper);
}
