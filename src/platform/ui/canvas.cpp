/*
 * Converts the engine's screen size into canvas units: scaleFactor gives the pixels per unit, and
 * rect divides what the insets leave of the screen by it. Both work from the current size on each
 * call and keep nothing, so a resize shows at the next call. A world-space canvas bypasses both
 * calculations.
 */
#include "platform/ui/canvas.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tt {

void Canvas::Awake() {
  // The UI system puts itself in front of the 3D scene for presses once a canvas exists.
  gameObject().engine().subsystem<UISystem>();
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) {
    tt::log::warn("%s: Canvas.referenceResolution must be positive; using 1920x1080\n",
                 gameObject().path().c_str());
    referenceResolution = {1920, 1080};
  }
}

float Canvas::scaleFactor() const {
  if (worldSpace) return 1;
  const Vec2 screen = gameObject().engine().screenSize;
  // The logarithms below need positive ratios, and the public field can change after Awake has
  // checked it. Written as a negated test so that NaN also ends here.
  if (!(screen.x > 0 && screen.y > 0) || !(referenceResolution.x > 0 && referenceResolution.y > 0))
    return 1;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // On a 2400x1080 screen with a 1920x1080 reference, the ratios are 1.25 and 1; at m = 0.5 the
  // result is sqrt(1.25), about 1.118.
  const float lw = std::log2(screen.x / referenceResolution.x);
  const float lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * m);
}

Rect Canvas::rect() const {
  if (worldSpace) return Rect{0, 0, referenceResolution.x, referenceResolution.y};
  const Engine& engine = gameObject().engine();
  const Vec2 screen = engine.screenSize;
  const float s = scaleFactor();
  // Inside the safe area, each inset at most a third of the screen (a bad reading must not
  // squeeze the UI to nothing).
  const SafeArea& a = engine.safeArea;
  auto inset = [](float v, float most) { return std::isfinite(v) ? std::clamp(v, 0.0f, most / 3) : 0.0f; };
  const float l = inset(a.left, screen.x), r = inset(a.right, screen.x);
  const float b = inset(a.bottom, screen.y), t = inset(a.top, screen.y);
  return Rect{l / s, b / s, (screen.x - l - r) / s, (screen.y - b - t) / s};
}

Canvas* Canvas::rootOf(const GameObject& o) {
  Canvas* root = nullptr;
  // Goes on past the first canvas found, so with nested canvases the outermost one wins.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>()) root = c;
  return root;
}

}  // namespace tt

void tt::Canvas::reflect(tt::TypeBuilder<Canvas>& b) {
  b.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder)
      .field("worldSpace", &Canvas::worldSpace);
}
