/*
 * Flips a toggle and keeps its check mark matching. Taps and code both reach setIsOn, which stores
 * the state through setIsOnWithoutNotify before it notifies.
 */
#include "platform/ui/toggle.h"
#include "platform/core/registry.h"

namespace tt {

void Toggle::Awake() {
  Selectable::Awake();
  showGraphic();
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::setIsOn(bool on) {
  // Stops a handler that sets the same value again from notifying without end.
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  invokeBindings({&onValueChangedTargets, &onValueChangedMethods, this});
  onValueChanged.invoke(on);
}

bool Toggle::tap() {
  if (!accepts()) return false;
  setIsOn(!isOn_);
  return true;
}

// Acts on release, so sliding off the widget before letting go cancels the press.
void Toggle::pointerUp(Vec2, bool inside) {
  if (inside) tap();
}

}  // namespace tt

void tt::Toggle::reflect(tt::TypeBuilder<Toggle>& b) {
  b.field<bool>("interactable", &Toggle::interactable)
      .field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field<std::vector<Ref<GameObject>>>("onValueChangedTargets", &Toggle::onValueChangedTargets)
      .field<std::vector<std::string>>("onValueChangedMethods", &Toggle::onValueChangedMethods);
}
