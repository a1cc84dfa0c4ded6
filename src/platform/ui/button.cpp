#include "platform/ui/button.h"

namespace tt {

bool Button::click() {
  if (!accepts()) return false;
  invokeBindings({&onClickTargets, &onClickMethods});
  onClick.invoke();
  return true;
}

}  // namespace tt
