/*
 * Moves a UI hand after a can seen by the main camera. The Animator's integers choose the can, its
 * world position becomes a canvas position, and LateUpdate eases at_ towards that. The tap is
 * added to the result and never stored in at_, so it does not disturb the glide.
 */
#include "menus/hand_pointer.h"

#include "platform/core/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <cmath>

int HandPointer::pointedCan() const {
  if (!anim_) return 0;
  // The highest can wins when several parameters are 1.
  if (anim_->GetInteger("can4") == 1) return 3;
  if (anim_->GetInteger("can3") == 1) return 2;
  if (anim_->GetInteger("can2") == 1) return 1;
  return 0;
}

void HandPointer::Start() {
  anim_ = gameObject().getComponent<tt::Animator>();
  rect_ = gameObject().getComponent<tt::RectTransform>();
}

void HandPointer::LateUpdate() {
  const int k = pointedCan();
  tt::Camera* cam = tt::Camera::main();
  tt::Canvas* canvas = tt::Canvas::rootOf(gameObject());
  if (!rect_ || !cam || !canvas || k >= static_cast<int>(cans.size()) || !cans[static_cast<size_t>(k)]) return;
  // The can's centre in canvas units from the canvas's bottom-left; the hand hangs from there.
  const tt::Vec3 screen = cam->worldToScreenPoint(cans[static_cast<size_t>(k)]->transform().position());
  // A can that is not in front of the camera has no usable screen point; the hand holds still.
  if (!(screen.z > 0)) return;
  const tt::Vec2 target = tt::Vec2(screen.x, screen.y) / canvas->scaleFactor() + offset;
  const float dt = tt::Time::unscaledDeltaTime();
  // The first placement jumps; later at 60 frames a second each covers 8/60, about 13%, of the
  // gap. The cap at 1 prevents overshoot on a long frame.
  if (!placed_) at_ = target;
  else at_ += (target - at_) * std::min(1.0f, glide * dt);
  placed_ = true;
  clock_ = std::fmod(clock_ + dt, period > 0 ? period : 1.0f);
  // Runs smoothly from 0 to 1 at half the period and back to 0.
  const float phase = 0.5f - 0.5f * std::cos(clock_ / (period > 0 ? period : 1.0f) * 6.2831853f);
  rect_->anchorMin = rect_->anchorMax = tt::Vec2(0, 0);
  // Each tap moves the hand a little way towards the can and back.
  const float len = std::hypot(offset.x, offset.y);
  // With offset (40, -70) this is about (-0.50, 0.87), up and left; a zero offset taps straight
  // up.
  const tt::Vec2 towards = len > 0 ? -offset / len : tt::Vec2(0, 1);
  rect_->anchoredPosition = at_ + towards * (tap * phase);
}

void HandPointer::reflect(tt::TypeBuilder<HandPointer>& b) {
  b.field("cans", &HandPointer::cans)
      .field("offset", &HandPointer::offset)
      .field("tap", &HandPointer::tap)
      .field("period", &HandPointer::period)
      .field("glide", &HandPointer::glide);
}
