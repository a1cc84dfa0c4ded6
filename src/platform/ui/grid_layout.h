#pragma once
// Lays out the active children of its object (those with a RectTransform) in a grid of equal
// cells, row by row from the top-left, in sibling order. The block of cells is aligned inside
// the padded rectangle by childAlignment. Each child's anchors go to the container's top-left
// corner, its size to cellSize; its pivot is kept.
//
// The layout is applied when the grid starts and every LateUpdate, and by the UI system before
// it hit-tests a press, so copies added as children during a frame are in place when drawn.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace tt {

class GridLayout : public Component {
 public:
  static void reflect(tt::TypeBuilder<GridLayout>& b);  // its fields for scene files and scripts
  Vec2 cellSize{100, 100};  // canvas units
  Vec2 spacing{0, 0};
  // Columns; 0 fits as many as the container's width allows (at least one).
  int constraintCount = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

  void Start() override { apply(); }
  void LateUpdate() override { apply(); }
  void apply();
};

}  // namespace tt
