/*
 * Turns anchors, pivots, sizes and transforms into rectangles and a matrix to screen pixels.
 * uiRectOf climbs to the root canvas, then builds each rectangle from its parent's on the way back
 * down. Nothing is cached, so every query walks the parents again and sees the current fields. The
 * UIRect methods then use the finished matrix in either direction, for drawing bounds and for
 * pointer hits.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tt {

namespace {

Vec2 apply(const Mat4& m, Vec2 p) {
  const Vec4 r = m * Vec4(p.x, p.y, 0, 1);
  return {r.x, r.y};
}

// A root canvas: no Canvas above this one.
bool isRootCanvas(const GameObject& o) {
  if (!o.getComponent<Canvas>()) return false;
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return false;
  return true;
}

}  // namespace

std::array<Vec2, 4> UIRect::screenCorners() const {
  return {apply(toScreen, {local.x, local.y}), apply(toScreen, {local.x, local.y + local.height}),
          apply(toScreen, {local.x + local.width, local.y + local.height}),
          apply(toScreen, {local.x + local.width, local.y})};
}

Rect UIRect::screenBounds() const {
  const auto c = screenCorners();
  Vec2 lo = c[0], hi = c[0];
  // A turned rectangle can have its extremes at any corner, so all four are compared.
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UIRect::screenToLocal(Vec2 screen, Vec2& out) const {
  // Only the screen plane matters: a z scale of 0 (a flat pulse) must not make this fail.
  const float a = toScreen[0][0], b = toScreen[0][1], c = toScreen[1][0], d = toScreen[1][1];
  // Determinant of the 2 by 2 part that maps local x and y to the screen; it is zero when the
  // rectangle collapses to a line or a point.
  const float det = a * d - b * c;
  // Written as a negated comparison so that a NaN determinant is refused too.
  if (!(std::abs(det) > 1e-12f)) return false;
  const float x = screen.x - toScreen[3][0], y = screen.y - toScreen[3][1];
  // Inverse of the 2 by 2 part, after the translation was taken off. With a plain scale of 2, det
  // is 4 and a screen offset of 10 gives 2 * 10 / 4 = 5 units.
  out = Vec2((d * x - c * y) / det, (a * y - b * x) / det);
  return true;
}

bool UIRect::containsScreenPoint(Vec2 screen) const {
  Vec2 p;
  return screenToLocal(screen, p) && local.contains(p);
}

UIRect uiRectOf(const GameObject& o) {
  // End of the recursion: the canvas scale enters the matrix here once, and every descendant
  // inherits it through p.toScreen.
  if (isRootCanvas(o)) {
    const Canvas* c = o.getComponent<Canvas>();
    const float s = c->scaleFactor();
    return UIRect{c->rect(), glm::scale(Mat4(1), Vec3(s, s, 1))};
  }
  const Transform* parent = o.transform().parent();
  const UIRect p = parent ? uiRectOf(parent->gameObject()) : UIRect{};

  // Without a RectTransform an object fills its parent.
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, offset{0, 0}, sizeDelta{0, 0};
  if (const auto* rt = o.getComponent<RectTransform>()) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    offset = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
  }
  if (const auto* tall = o.getComponent<TallLayout>()) {
    const Canvas* root = Canvas::rootOf(o);
    const Rect r = root ? root->rect() : Rect{};
    // Strictly taller, so a square canvas keeps the normal placement, as does an object with no
    // root canvas, whose empty rectangle compares 0 > 0.
    if (r.height > r.width) {
      anchorMin = tall->anchorMin;
      anchorMax = tall->anchorMax;
      pivot = tall->pivot;
      offset = tall->anchoredPosition;
      sizeDelta = tall->sizeDelta;
    }
  }
  const Vec2 pmin = p.local.min(), psize = p.local.size();
  const Vec2 aMin = pmin + anchorMin * psize;
  const Vec2 aMax = pmin + anchorMax * psize;
  // For a parent spanning x from -200 to 200, anchors 0 and 1 with sizeDelta -20 give a width of
  // 380; a centred pivot then sits at 0, leaving 10 units free on each side.
  const Vec2 size = (aMax - aMin) + sizeDelta;
  const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + offset;

  const Transform& t = o.transform();
  // Read right to left: scale, then turn, both about the pivot at the origin, then move to the
  // pivot's place in the parent. Another order would make the object swing or drift as it turns or
  // scales.
  const Mat4 local = glm::translate(Mat4(1), Vec3(pivotAt, 0)) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1), t.localScale());
  return UIRect{Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}, p.toScreen * local};
}

Rect RectTransform::rect() const { return uiRectOf(gameObject()).local; }
UIRect RectTransform::uiRect() const { return uiRectOf(gameObject()); }
Rect RectTransform::screenRect() const { return uiRectOf(gameObject()).screenBounds(); }

}  // namespace tt

void tt::RectTransform::reflect(tt::TypeBuilder<RectTransform>& b) {
  b.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

void tt::TallLayout::reflect(tt::TypeBuilder<TallLayout>& b) {
  b.field("anchorMin", &TallLayout::anchorMin)
      .field("anchorMax", &TallLayout::anchorMax)
      .field("pivot", &TallLayout::pivot)
      .field("anchoredPosition", &TallLayout::anchoredPosition)
      .field("sizeDelta", &TallLayout::sizeDelta);
}
