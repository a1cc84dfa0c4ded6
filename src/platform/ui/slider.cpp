/*
 * Keeps a slider's value within its limits and its parts in step with it. Changes from code, keys
 * and the pointer all go through set, which clamps, stores, moves the parts and then notifies.
 * Pointer positions become fractions of the track first, and grip_ carries the offset taken at the
 * press through the drag that follows.
 */
#include "platform/ui/slider.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tt {

float Slider::clampValue(float v) const {
  // A designer may run a slider backwards (min above max); clamp into the range either way.
  v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers ? std::round(v) : v;
}

// Dividing by the signed span also serves a backwards range: from 10 to 0, a value of 7 gives -3 /
// -10 = 0.3.
float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  if (std::abs(span) < 1e-12f) return 0;
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::set(float v, bool notify) {
  assert(std::isfinite(v) && "slider values must be finite");
  v = clampValue(v);
  const bool changed = v != value_;
  value_ = v;
  // Done even when the value is unchanged, because a moved limit changes the fraction shown.
  updateVisuals();
  if (changed && notify) {
    // The value is stored and the parts are moved before this, so handlers that read the slider
    // see the new state. Scene bindings run before code listeners.
    invokeBindings({&onValueChangedTargets, &onValueChangedMethods, this});
    onValueChanged.invoke(v);
  }
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }
void Slider::setNormalizedValue(float t) {
  set(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f), true);
}

void Slider::step(int steps) {
  const float span = maxValue_ - minValue_;
  // The step takes the sign of the span, so positive steps head for maxValue even on a backwards
  // range. A range of 0 to 1 steps by 0.05.
  const float one = wholeNumbers ? (span < 0 ? -1.0f : 1.0f) : span / 20.0f;
  set(value_ + one * static_cast<float>(steps), true);
}

void Slider::setMinValue(float v) {
  assert(std::isfinite(v) && "slider limits must be finite");
  minValue_ = v;
  set(value_, true);
}

void Slider::setMaxValue(float v) {
  assert(std::isfinite(v) && "slider limits must be finite");
  maxValue_ = v;
  set(value_, true);
}

void Slider::Awake() {
  Selectable::Awake();
  // The scene file sets the fields directly; bring the value into range without an event.
  value_ = clampValue(value_);
  updateVisuals();
}

// Only the x anchors are written; the vertical placement of the parts stays as the scene set it.
void Slider::updateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin.x = 0;
    f->anchorMax.x = t;
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin.x = t;
    h->anchorMax.x = t;
  }
}

UIRect Slider::track() const {
  for (RectTransform* part : {handleRect.get(), fillRect.get()})
    if (part)
      if (Transform* p = part->transform().parent()) return uiRectOf(p->gameObject());
  return uiRectOf(gameObject());
}

bool Slider::trackFraction(Vec2 screen, float& t) const {
  const UIRect r = track();
  Vec2 p;
  if (!(r.local.width > 0) || !r.screenToLocal(screen, p)) return false;
  // Local x is measured from the pivot, so the left edge is subtracted. The result may fall
  // outside 0 to 1 when the pointer leaves the track; setNormalizedValue clamps it.
  t = (p.x - r.local.x) / r.local.width;
  return std::isfinite(t);
}

void Slider::pointerDown(Vec2 screen) {
  float t;
  // Cleared before any early return, so an old grip never leaks into a new press.
  grip_ = 0;
  if (!accepts() || !trackFraction(screen, t)) return;
  RectTransform* h = handleRect.get();
  // A press on the handle leaves the value alone. With the value at 0.5 and the press at 0.52 the
  // grip is 0.02, so dragging to 0.72 sets 0.70.
  if (h && h->uiRect().containsScreenPoint(screen))
    grip_ = t - normalizedValue();
  else
    setNormalizedValue(t);
}

void Slider::pointerDrag(Vec2 screen) {
  float t;
  if (!accepts() || !trackFraction(screen, t)) return;
  setNormalizedValue(t - grip_);
}

}  // namespace tt

void tt::Slider::reflect(tt::TypeBuilder<Slider>& b) {
  b.field<bool>("interactable", &Slider::interactable)
      .field("minValue", &Slider::minValue_)
      .field("maxValue", &Slider::maxValue_)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field<std::vector<Ref<GameObject>>>("onValueChangedTargets", &Slider::onValueChangedTargets)
      .field<std::vector<std::string>>("onValueChangedMethods", &Slider::onValueChangedMethods);
}
