#pragma once
// An on/off switch. A tap flips it. onValueChanged fires whenever the value changes, whether
// by a tap or by setIsOn from code (so code that sets it during set-up must expect its own
// handler to run); setting the value it already has fires nothing.
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tt {

class Registry;
void registerUIComponents(Registry& registry);

class Toggle : public Selectable {
 public:
  static void reflect(tt::TypeBuilder<Toggle>& b);  // its fields for scene files and scripts
  UIEvent<bool> onValueChanged;
  std::vector<Ref<GameObject>> onValueChangedTargets;
  std::vector<std::string> onValueChangedMethods;
  // The check mark: enabled exactly while the toggle is on.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void Awake() override;
  // A tap flips it (with its change event) when it accepts presses.
  bool tap() override;
  void listBindings(std::vector<std::pair<std::string, Bindings>>& out) const override {
    out.push_back({"onValueChanged", {&onValueChangedTargets, &onValueChangedMethods}});
  }

 protected:
  void pointerUp(Vec2, bool inside) override;

 private:
  void showGraphic();
  bool isOn_ = true;
};

}  // namespace tt
