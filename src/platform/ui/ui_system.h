#pragma once
// The logical UI of one engine: which canvases are up and in what order, what lies under the
// pointer, and the routing of a press to the widget it began on. It installs itself as the
// input system's UI hook when the first Canvas comes alive, so a press reaches the UI before
// the 3D scene.
//
// Order, shared with the renderer: canvases by sortOrder (ties: the one made first is drawn
// first); inside a canvas, depth first in sibling order, a parent before its children. Later
// in that order is on top and takes a press first.
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace tt {

class UISystem : public Subsystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem() override;

  // Root screen canvases that are active and enabled, bottom first (world canvases are drawn
  // by the 3D pass and take no presses).
  std::vector<Canvas*> canvasesInDrawOrder() const;
  // The active objects of a canvas tree in draw order, the canvas's own object first.
  std::vector<GameObject*> drawList(const Canvas& canvas) const;

  // Applies every active GridLayout, outer containers before inner ones.
  void applyLayouts();

  // The topmost raycast-target graphic under a screen point (pixels, bottom-left), or null.
  Graphic* raycast(Vec2 screen) const;
  // The widget a press at that point would go to: the nearest enabled Selectable at or above
  // the topmost graphic, or null (also null when a plain image is on top).
  Selectable* selectableAt(Vec2 screen) const;

  // The pointer hooks. pointerDown is true when the UI takes the press: any raycast-target
  // graphic under the pointer takes it, whether or not a widget does anything with it.
  bool pointerDown(Vec2 screen);
  void pointerDrag(Vec2 screen);
  void pointerUp(Vec2 screen);
  // The widget the current press went to, while it is held.
  Selectable* pressed() const { return pressed_.get(); }

 private:
  Engine& engine_;
  Ref<Selectable> pressed_;
};

}  // namespace tt
