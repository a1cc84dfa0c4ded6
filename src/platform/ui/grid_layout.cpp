/*
 * Places a grid's active children by writing their anchors, size and anchored position, from which
 * uiRectOf works out where they are. A pass gathers the cells, fixes the column count, aligns the
 * block inside the padding and then places each cell by its index. Nothing is kept between passes.
 */
#include "platform/ui/grid_layout.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/field_traits.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace tt {

void GridLayout::apply() {
  std::vector<RectTransform*> cells;
  for (Transform* ch : transform().children()) {
    GameObject& g = ch->gameObject();
    // A child waiting to be destroyed gives up its cell at once, so the ones after it close the
    // gap.
    if (!g.activeSelf() || g.destroyRequested()) continue;
    if (auto* rt = g.getComponent<RectTransform>()) cells.push_back(rt);
  }
  if (cells.empty()) return;

  const Rect box = uiRectOf(gameObject()).local;
  const float innerW = box.width - paddingLeft - paddingRight;
  const float innerH = box.height - paddingTop - paddingBottom;
  const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
  int columns = constraintCount;
  if (columns <= 0) {
    // n columns have only n - 1 gaps, so one spacing is added before dividing: width 320, cells of
    // 100 and spacing 10 give 330 / 110 = 3.
    columns = stepX > 0 ? static_cast<int>(std::floor((innerW + spacing.x) / stepX)) : 1;
    columns = std::max(columns, 1);
  }
  const int n = static_cast<int>(cells.size());
  // With fewer cells than columns, the block is only as wide as the cells present, so centring
  // works on what is there.
  const int usedColumns = std::min(columns, n);
  const int rows = (n + columns - 1) / columns;
  const float blockW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const Vec2 align = anchorFraction(childAlignment);
  // Offsets of the block's top-left from the container's top-left, x right, y down.
  const float left = paddingLeft + (innerW - blockW) * align.x;
  const float top = paddingTop + (innerH - blockH) * (1 - align.y);

  for (int i = 0; i < n; ++i) {
    RectTransform* rt = cells[static_cast<size_t>(i)];
    const float x = left + static_cast<float>(i % columns) * stepX;
    const float y = top + static_cast<float>(i / columns) * stepY;
    rt->anchorMin = rt->anchorMax = Vec2(0, 1);
    rt->sizeDelta = cellSize;
    // Anchored y grows upwards while y here grows downwards, hence the minus. The first 100 by 100
    // cell with a centred pivot and no offset lands at (50, -50).
    rt->anchoredPosition = Vec2(x + rt->pivot.x * cellSize.x, -(y + (1 - rt->pivot.y) * cellSize.y));
  }
}

}  // namespace tt

void tt::GridLayout::reflect(tt::TypeBuilder<GridLayout>& b) {
  b.field("cellSize", &GridLayout::cellSize)
      .field("spacing", &GridLayout::spacing)
      .field("constraintCount", &GridLayout::constraintCount)
      .field("childAlignment", &GridLayout::childAlignment)
      .field("paddingLeft", &GridLayout::paddingLeft)
      .field("paddingRight", &GridLayout::paddingRight)
      .field("paddingTop", &GridLayout::paddingTop)
      .field("paddingBottom", &GridLayout::paddingBottom);
}
