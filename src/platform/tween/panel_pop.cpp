/*
 * Shows and hides a panel by running two tweens side by side, a fade on its background Image and a
 * scale on its first child. Both are tagged with the panel as their group, so a new pop can kill
 * those of an earlier one before it starts. A missing part is logged and its tween skipped.
 */
#include "platform/tween/panel_pop.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

#include <cstdio>

namespace tt {

namespace {

// popIn fades up to this and popOut starts from it, so both must use the same value.
constexpr float kShownOpacity = 0.7f;
constexpr double kPopSeconds = 1.0;

Image* background(GameObject& panel) {
  Image* img = panel.getComponent<Image>();
  if (!img) tt::log::warn("%s: a panel needs a background Image\n", panel.path().c_str());
  return img;
}

Transform* content(GameObject& panel) {
  if (panel.transform().childCount() > 0) return panel.transform().child(0);
  tt::log::warn("%s: a panel needs a first child with its content\n", panel.path().c_str());
  return nullptr;
}

// Tags the tween for killGroup and returns the handle so that from() can be chained.
TweenHandle grouped(TweenSystem& sys, TweenHandle h, const GameObject& panel, bool realtime) {
  if (auto* s = sys.find(h.id())) s->group = &panel;
  h.setRealtime(realtime);
  return h;
}

}  // namespace

void popIn(GameObject& panel, const Vec3& targetScale, bool realtime) {
  TweenSystem& sys = panel.engine().subsystem<TweenSystem>();
  sys.killGroup(&panel);
  panel.setActive(true);
  if (Image* img = background(panel))
    grouped(sys, sys.fade(*img, kShownOpacity, kPopSeconds), panel, realtime).from(0.0f);
  if (Transform* child = content(panel))
    grouped(sys, sys.scale(*child, targetScale, kPopSeconds), panel, realtime).from(0.0f);
}

void popOut(GameObject& panel, bool realtime, PopTween completeOn) {
  TweenSystem& sys = panel.engine().subsystem<TweenSystem>();
  sys.killGroup(&panel);
  // The callback runs later, so it holds a Ref and checks it instead of using the panel reference.
  Ref<GameObject> self(&panel);
  auto hide = [self] {
    if (GameObject* p = self.get()) p->setActive(false);
  };
  bool named = false;
  if (Image* img = background(panel)) {
    TweenHandle h = grouped(sys, sys.fade(*img, 0, kPopSeconds), panel, realtime).from(kShownOpacity);
    if (completeOn == PopTween::Fade) {
      h.onComplete(hide);
      named = true;
    }
  }
  if (Transform* child = content(panel)) {
    TweenHandle h = grouped(sys, sys.scale(*child, Vec3(0), kPopSeconds), panel, realtime).from(1.0f);
    if (completeOn == PopTween::Scale) {
      h.onComplete(hide);
      named = true;
    }
  }
  // No tween took the callback, for instance when completeOn is Fade but there is no Image, so the
  // panel is hidden at once.
  if (!named) hide();
}

}  // namespace tt
