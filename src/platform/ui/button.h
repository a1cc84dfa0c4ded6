#pragma once
// A push button. A press that began on it fires onClick when it is released over it again
// (sliding off before letting go cancels, as players expect of a touch screen), and only
// while it is interactable, active and enabled at the moment of release.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tt {

class Button : public Selectable {
 public:
  UIEvent<> onClick;
  std::vector<Ref<GameObject>> onClickTargets;
  std::vector<std::string> onClickMethods;

  // What a tap on it does: the scene-set calls, then onClick's handlers, when it accepts
  // presses. True when it fired. Input scripts ("click PATH") press buttons through this.
  bool click();

  void listBindings(std::vector<std::pair<std::string, Bindings>>& out) const override {
    out.push_back({"onClick", {&onClickTargets, &onClickMethods}});
  }

 protected:
  void pointerUp(Vec2, bool inside) override {
    if (inside) click();
  }
};

}  // namespace tt
