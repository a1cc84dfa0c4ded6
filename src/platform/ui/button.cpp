/*
 * Runs a press on a button and lists the calls it makes, both from the scene-set methods and the
 * handlers added by name.
 */
#include "platform/ui/button.h"
#include "platform/core/registry.h"

namespace tt {

void Button::addOnClick(std::string operation, std::function<void()> handler) {
  named_.push_back({std::move(operation), std::move(handler)});
}

std::vector<std::string> Button::operations() const {
  std::vector<std::string> out = onClickMethods;
  for (const Named& n : named_) out.push_back(n.operation);
  return out;
}

bool Button::click() {
  // Tested once, before anything runs: a handler that makes the button stop accepting presses does
  // not hold back the later handlers of this press.
  if (!accepts()) return false;
  invokeBindings({&onClickTargets, &onClickMethods, this});
  // A copy: a handler may add handlers or clear them.
  const std::vector<Named> named = named_;
  for (const Named& n : named)
    if (n.handler) n.handler();
  onClick.invoke();
  return true;
}

}  // namespace tt

void tt::Button::reflect(tt::TypeBuilder<Button>& b) {
  b.field<bool>("interactable", &Button::interactable)
      .field("onClickTargets", &Button::onClickTargets)
      .field("onClickMethods", &Button::onClickMethods);
}
