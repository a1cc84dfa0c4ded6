#pragma once
// The common part of the widgets that take presses (Button, Toggle, Slider). The UI system
// hands a press to the nearest Selectable at or above the topmost graphic under the pointer,
// then the drag frames and the release of that same press.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/actions.h"

#include <string>
#include <vector>

namespace tt {

class Selectable : public Component {
 public:
  Selectable() = default;
  // A copy is never mid-press, whatever the original was.
  Selectable(const Selectable& o) : Component(o), interactable(o.interactable) {}

  // The accept-presses switch. A widget that does not accept presses still takes them from
  // the 3D scene behind it; it just does nothing with them.
  bool interactable = true;

  enum class State { Normal, Pressed, Disabled };
  // For the renderer's tint.
  State state() const;
  bool isPressed() const { return pressed_; }

  // The scene-set calls of each event this widget has, for checkUIBindings.
  virtual void listBindings(std::vector<std::pair<std::string, Bindings>>& out) const = 0;

  // A player's tap, for input scripts: what a press released over the widget does (a button
  // fires, a toggle flips) when it accepts presses. False when nothing happened. A slider's
  // tap depends on where it lands, so it has none.
  virtual bool tap() { return false; }
  // The calls its taps make, as written ("Type.Operation(ARG)"): the scene-set methods.
  virtual std::vector<std::string> operations() const {
    std::vector<std::pair<std::string, Bindings>> events;
    listBindings(events);
    std::vector<std::string> out;
    for (auto& [field, b] : events) out.insert(out.end(), b.methods->begin(), b.methods->end());
    return out;
  }

  void Awake() override;
  void OnDisable() override { pressed_ = false; }

  // Takes presses now: interactable, active and enabled.
  bool accepts() const { return interactable && isActiveAndEnabled(); }

 protected:
  friend class UISystem;
  // Screen pixels, bottom-left origin. `inside`: the release is over this same widget.
  virtual void pointerDown(Vec2) {}
  virtual void pointerDrag(Vec2) {}
  virtual void pointerUp(Vec2, bool /*inside*/) {}

 private:
  bool pressed_ = false;
};

}  // namespace tt
