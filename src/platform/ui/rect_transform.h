#pragma once
// The layout rectangle of a UI object, placed relative to its parent's rectangle:
//
//   anchorMin/anchorMax  fractions of the parent's rectangle (0,0 its bottom-left, 1,1 its
//                        top-right) that the corners of this rectangle hang from;
//   sizeDelta            this rectangle's size minus the distance between its anchors (with
//                        both anchors at one point it is simply the size), in canvas units;
//   pivot                the point of this rectangle (fractions of its size) that sits on the
//                        anchor point and about which it scales and turns;
//   anchoredPosition     the pivot's offset from the anchor point, in canvas units.
//
// Scale and rotation are the object's Transform local scale and rotation (a turn about z, the
// axis into the screen, is positive counter-clockwise on screen). Under a Canvas the
// Transform's position is not used: the RectTransform alone places the object.
//
// An object under a Canvas that has no RectTransform fills its parent's rectangle.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

#include <array>

namespace tt {

class Canvas;

// Where a UI object's rectangle is: `local` is in the object's own units with the pivot at the
// origin, `toScreen` maps those units to screen pixels (bottom-left origin), honouring every
// parent's placement, scale and rotation and the canvas scale.
struct UIRect {
  Rect local;
  Mat4 toScreen{1};

  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  std::array<Vec2, 4> screenCorners() const;
  // The axis-aligned bounds of the corners (the exact rectangle when nothing is turned).
  Rect screenBounds() const;
  // A screen point in local units (the inverse of toScreen in the screen plane; z is ignored,
  // so a z scale of 0 is harmless); false when x or y is scaled to nothing.
  bool screenToLocal(Vec2 screen, Vec2& local) const;
  bool containsScreenPoint(Vec2 screen) const;
};

class RectTransform : public Component {
 public:
  static void reflect(tt::TypeBuilder<RectTransform>& b);  // its fields for scene files and scripts
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rectangle in its own units, relative to the pivot (size follows the parent's size
  // where the anchors are apart).
  Rect rect() const;
  UIRect uiRect() const;
  // The screen-pixel rectangle (bottom-left origin): exact while nothing is turned, the bounds
  // of the turned rectangle otherwise.
  Rect screenRect() const;
  std::array<Vec2, 4> screenCorners() const { return uiRect().screenCorners(); }
};

// Another placement of the same object for a screen taller than wide (a phone held upright, a
// window dragged narrow): while the root canvas is taller than wide these five fields stand in
// for the RectTransform's, so a row of wide cards can become a column. Without it an object is
// placed alike on every screen.
class TallLayout : public Component {
 public:
  static void reflect(tt::TypeBuilder<TallLayout>& b);  // its fields for scene files and scripts
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
};

// The rectangle of any object under a Canvas (with or without a RectTransform; the canvas's
// own object is the whole screen). An object outside every canvas gets an empty rectangle.
UIRect uiRectOf(const GameObject& o);

}  // namespace tt
