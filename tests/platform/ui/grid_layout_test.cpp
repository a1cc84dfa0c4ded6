// The grid that holds the level buttons: cells row by row from the top-left, aligned inside
// the container, inactive children skipped.
#include "platform/ui/grid_layout.h"
#include "ui_fixture.h"

#include <vector>

namespace tt::test {
namespace {

class GridLayoutTest : public UIFixture {
 protected:
  GridLayoutTest() {
    Canvas& c = makeCanvas();
    container = &makeRect(c.gameObject(), "Levels", {0, 0}, {500, 400});  // x 710..1210, y 340..740
    grid = container->addComponent<GridLayout>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    for (int i = 0; i < 5; ++i) cells.push_back(&makeImage(*container, "Level", {0, 0}, {1, 1}));
  }
  Vec2 topLeftOf(int i) const {
    const Rect r = uiRectOf(*cells[static_cast<size_t>(i)]).screenBounds();
    return {r.x, r.y + r.height};
  }
  GameObject* container;
  GridLayout* grid;
  std::vector<GameObject*> cells;
};

TEST_F(GridLayoutTest, PlacesCellsRowByRow) {
  struct Case {
    const char* name;
    int columns;
    TextAnchor alignment;
    std::vector<Vec2> topLefts;  // screen pixels of cells 0, 1, 3
  };
  const Case cases[] = {
      {"two fixed columns from the top-left", 2, TextAnchor::UpperLeft, {{710, 740}, {820, 740}, {820, 670}}},
      {"as many columns as fit (4)", 0, TextAnchor::UpperLeft, {{710, 740}, {820, 740}, {1040, 740}}},
      // Two columns are 210 wide and three rows 190 tall: centred, the block starts 145 in and 105 down.
      {"two columns centred", 2, TextAnchor::MiddleCenter, {{855, 635}, {965, 635}, {965, 565}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->constraintCount = c.columns;
    grid->childAlignment = c.alignment;
    grid->apply();
    const int probes[] = {0, 1, 3};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(topLeftOf(probes[k]).x, c.topLefts[static_cast<size_t>(k)].x, 1e-3) << "cell " << probes[k];
      EXPECT_NEAR(topLeftOf(probes[k]).y, c.topLefts[static_cast<size_t>(k)].y, 1e-3) << "cell " << probes[k];
    }
    EXPECT_EQ(uiRectOf(*cells[0]).screenBounds().size(), Vec2(100, 50));
  }
}

TEST_F(GridLayoutTest, InactiveChildrenLeaveNoGap) {
  grid->constraintCount = 2;
  cells[1]->setActive(false);
  grid->apply();
  EXPECT_EQ(topLeftOf(2), Vec2(820, 740));
}

TEST_F(GridLayoutTest, CopiesAddedDuringAFrameAreInPlaceByItsEnd) {
  grid->constraintCount = 2;
  GameObject* extra = &makeImage(*container, "Level", {0, 0}, {1, 1});
  step({0, 0}, false);
  const Rect r = uiRectOf(*extra).screenBounds();
  EXPECT_EQ(Vec2(r.x, r.y + r.height), Vec2(820, 600));  // the sixth cell: row 3, column 2
}

}  // namespace
}  // namespace tt::test
