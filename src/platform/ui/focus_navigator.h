#pragma once
// The keyboard and gamepad focus over every widget (Button, Toggle, Slider: any Selectable),
// with nothing to set up in a scene: a widget the pointer could press now is one the keys can
// reach.
//
//   reachable   accepts presses and is on top at its centre (UISystem::selectableAt), so the
//               widgets under a pop-up's backdrop are out of reach while it is up
//   arrows, D-pad, stick   the nearest reachable widget in that direction on the screen,
//               first among those straight that way (overlapping the focused one across the
//               direction), else among all, the sideways gap counting three times; on a
//               focused slider left and right change its value a step instead (Slider::step)
//   Tab, Shift+Tab   the next or previous one in reading order (rows from the top, each from
//               the left), round at the ends
//   Enter, Space, A  a tap on the focused widget: a button fires, a toggle flips
//
// The focus ring shows from the first key or pad button on and hides when the player's own
// pointer presses or moves: the first key after a pointer only shows the ring again. When the
// focused widget goes out of reach (its panel closed, a pop-up came over it, the scene
// changed), the screen's first choice takes the focus: the first entry of a list (the cells
// of a GridLayout), else its biggest widget (PLAY), the last in reading order among widgets of
// about one size, where a panel puts the way on (NEXT, RESUME) and a question its safe answer
// (NO).
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/rect.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace tt {

class FocusNavigator : public Subsystem {
 public:
  explicit FocusNavigator(Engine& engine) : engine_(engine) {}

  // Once a frame, before the pointer (the UI system calls it from the input system's hook).
  void update();

  // The focused widget while it is still reachable, else null.
  Selectable* focused() const;
  bool ringVisible() const { return visible_ && !yielded_ && focused(); }
  // Gives the focus to a widget (shown when `show`), as if the keys had walked to it.
  void focus(Selectable* s, bool show = true);

  // Something else has the navigation keys this frame (a level in play aims a throw with
  // them): nothing moves or is pressed, and no ring shows until a frame that does not say so.
  void yieldThisFrame() { yield_ = true; }

  // The widgets the keys reach now, in reading order.
  std::vector<Selectable*> reachable() const;
  bool isReachable(const Selectable& s) const;
  // The widget's rectangle on the screen (pixels from the bottom-left).
  static Rect screenRectOf(const Selectable& s);
  // The one a move from `from` in that direction goes to, among `among`; null when none lies
  // that way.
  static Selectable* firstChoice(const std::vector<Selectable*>& among);
  static Selectable* nearest(const Selectable& from, NavAction direction, const std::vector<Selectable*>& among);

 private:
  void act(NavAction a, const std::vector<Selectable*>& among);

  Engine& engine_;
  Ref<Selectable> focus_;
  bool visible_ = false;
  bool yield_ = false;
  bool yielded_ = false;  // the last update gave the keys away
};

}  // namespace tt
