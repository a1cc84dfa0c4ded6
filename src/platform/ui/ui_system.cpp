/*
 * Turns pointer positions into widget presses by walking the draw order backwards, so hit testing
 * and drawing share one ordering. The constructor hooks the pointer calls into the input system; a
 * press then runs layouts, raycast and the climb to a widget. That widget is held in pressed_ from
 * pointerDown to pointerUp, and its own pressed_ flag must also still be set for drags and the
 * release to reach it.
 */
#include "platform/ui/ui_system.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace tt {

UISystem::UISystem(Engine& engine) : engine_(engine) {
  engine.subsystem<InputSystem>().setUIHooks({
      [this](Vec2 p) { return pointerDown(p); },
      [this](Vec2 p) { pointerDrag(p); },
      [this](Vec2 p) { pointerUp(p); },
      [this] { engine_.subsystem<FocusNavigator>().update(); },
  });
}

UISystem::~UISystem() {
  // The input system outlives us (it was made first); leave it no hook into a dead object.
  if (auto* in = engine_.findSubsystem<InputSystem>()) in->setUIHooks({});
}

std::vector<Canvas*> UISystem::canvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  engine_.forEach<Canvas>([&](Canvas& c) {
    // A canvas that is not its own root gets no entry here; collect still reaches its objects
    // through the root's tree.
    if (Canvas::rootOf(c.gameObject()) == &c && !c.worldSpace) out.push_back(&c);
  });
  // forEach goes in creation order; stable keeps it for equal sort orders.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

namespace {
void collect(GameObject& o, std::vector<GameObject*>& out) {
  // Returning here drops the whole subtree, so children of an inactive or dying object are neither
  // drawn nor hit.
  if (!o.activeSelf() || o.destroyRequested()) return;
  out.push_back(&o);
  for (Transform* ch : o.transform().children()) collect(ch->gameObject(), out);
}

int depthOf(const GameObject& o) {
  int d = 0;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) ++d;
  return d;
}
}  // namespace

std::vector<GameObject*> UISystem::drawList(const Canvas& canvas) const {
  std::vector<GameObject*> out;
  if (canvas.isActiveAndEnabled()) collect(canvas.gameObject(), out);
  return out;
}

void UISystem::applyLayouts() {
  std::vector<GridLayout*> grids;
  engine_.forEach<GridLayout>([&](GridLayout& g) { grids.push_back(&g); });
  std::stable_sort(grids.begin(), grids.end(), [](const GridLayout* a, const GridLayout* b) {
    return depthOf(a->gameObject()) < depthOf(b->gameObject());
  });
  for (GridLayout* g : grids) g->apply();
}

Graphic* UISystem::raycast(Vec2 screen) const {
  const std::vector<Canvas*> canvases = canvasesInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const std::vector<GameObject*> list = drawList(**c);
    for (auto o = list.rbegin(); o != list.rend(); ++o)
      for (Graphic* g : (*o)->getComponents<Graphic>())
        if (g->raycastTarget && g->isActiveAndEnabled() && uiRectOf(**o).containsScreenPoint(screen))
          return g;
  }
  return nullptr;
}

Selectable* UISystem::selectableAt(Vec2 screen) const {
  Graphic* g = raycast(screen);
  if (!g) return nullptr;
  // A disabled Selectable does not stop the climb; an enabled one further up can still take the
  // press.
  for (Transform* t = &g->transform(); t; t = t->parent())
    for (Selectable* s : t->gameObject().getComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

bool UISystem::pointerDown(Vec2 screen) {
  applyLayouts();
  // Cleared before the hit test, so a press that misses the UI leaves no earlier widget to receive
  // drags.
  pressed_.reset();
  if (!raycast(screen)) return false;
  Selectable* s = selectableAt(screen);
  if (s && s->accepts()) {
    pressed_ = s;
    s->pressed_ = true;
    s->pointerDown(screen);
  }
  return true;
}

void UISystem::pointerDrag(Vec2 screen) {
  if (Selectable* s = pressed_.get(); s && s->pressed_) s->pointerDrag(screen);
}

void UISystem::pointerUp(Vec2 screen) {
  Selectable* s = pressed_.get();
  pressed_.reset();
  // A widget switched off mid-press has forgotten it (OnDisable) and gets no release.
  if (!s || !s->pressed_) return;
  s->pressed_ = false;
  applyLayouts();
  // A release over a child graphic, such as a label, still counts as on the widget, since
  // selectableAt climbs from it.
  s->pointerUp(screen, selectableAt(screen) == s);
}

}  // namespace tt
