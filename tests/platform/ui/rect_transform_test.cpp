// Where a RectTransform lands on screen: anchors, pivot, parents' placement, scale and turn,
// and the canvas scaling from its reference resolution.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tt {
namespace {

// One object in a parent chain, described by plain values that the test copies into a
// RectTransform and a transform. The defaults give an unturned 100 x 100 square in the middle of
// its parent.
struct Layer {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  // The size is a sizeDelta: it is added to the span between the anchors, so it is the real size
  // only where both anchors are the same point.
  Vec2 position{0, 0}, size{100, 100};
  Vec3 scale{1, 1, 1};
  float turnDegrees = 0;  // about z
  bool hasRectTransform = true;
};

// One placement to check: a screen, a canvas and the layers nested in it. A match of 0 scales the
// canvas by the width ratio and 1 by the height ratio.
struct Case {
  const char* name;
  Vec2 screen;
  float match;
  std::vector<Layer> chain;  // outermost first; the last is the one measured
  Rect expected;             // screen pixels from the bottom-left
};

Layer centred(Vec2 pos, Vec2 size) {
  Layer l;
  l.position = pos;
  l.size = size;
  return l;
}
// With both anchors on one point, the position runs from that point to the pivot. Anchor and pivot
// (0, 1) with position (10, -20) put the top-left corner of a 100 x 50 piece at (10, 1060) on a
// 1080 high screen, so its bottom edge is at 1010.
Layer at(Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  Layer l;
  l.anchorMin = l.anchorMax = anchor;
  l.pivot = pivot;
  l.position = pos;
  l.size = size;
  return l;
}
// Anchors on opposite corners make the size a difference from the parent's. With (-100, -50) on
// 1920 x 1080 the result is 1820 x 1030, and the centred pivot splits the margin evenly into 50 at
// each side and 25 above and below.
Layer stretched(Vec2 sizeDelta) {
  Layer l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  l.size = sizeDelta;
  return l;
}

TEST(RectTransformRect, LandsWhereAnchorsPivotParentsAndCanvasScalePutIt) {
  // Doubled about its centre, this parent covers 200 x 200 and has its top-right corner at (1060,
  // 640). A 10 x 10 child centred there is doubled as well, so it starts at (1050, 630) and is 20
  // wide.
  Layer scaledParent = centred({0, 0}, {100, 100});
  scaledParent.scale = {2, 2, 1};
  Layer turned = centred({0, 0}, {200, 100});
  turned.turnDegrees = 90;
  Layer plain;
  plain.hasRectTransform = false;
  Layer flat = centred({0, 0}, {200, 100});
  flat.scale = {1.1f, 1.1f, 0};  // a pulse tween's target: z scale 0 must not break anything

  // The expected numbers rest on the canvas's default reference resolution of 1920 x 1080. On the
  // 2400 x 1080 screen, matching the width scales by 2400 / 1920 = 1.25, so a 100 unit corner
  // piece is 125 pixels and starts at 2400 - 125 = 2275. Matching the height scales by 1, so it
  // starts at 2300.
  const std::vector<Case> cases = {
      {"centred at reference size", {1920, 1080}, 0.5f, {centred({0, 0}, {200, 100})}, {860, 490, 200, 100}},
      {"offset from the centre", {1920, 1080}, 0.5f, {centred({100, -40}, {200, 100})}, {960, 450, 200, 100}},
      {"half-size screen halves everything", {960, 540}, 0.5f, {centred({100, 0}, {200, 100})}, {480, 245, 100, 50}},
      {"stretched with a margin", {1920, 1080}, 0.5f, {stretched({-100, -50})}, {50, 25, 1820, 1030}},
      {"top-left corner, pivot top-left", {1920, 1080}, 0.5f, {at({0, 1}, {0, 1}, {10, -20}, {100, 50})}, {10, 1010, 100, 50}},
      {"bottom-right corner, pivot bottom-right", {1920, 1080}, 0.5f, {at({1, 0}, {1, 0}, {-5, 5}, {40, 30})}, {1875, 5, 40, 30}},
      {"wide phone, match height", {2400, 1080}, 1.0f, {at({1, 1}, {1, 1}, {0, 0}, {100, 100})}, {2300, 980, 100, 100}},
      {"wide phone, match width", {2400, 1080}, 0.0f, {at({1, 1}, {1, 1}, {0, 0}, {100, 100})}, {2275, 955, 125, 125}},
      {"child on the corner of a parent scaled 2x", {1920, 1080}, 0.5f,
       {scaledParent, at({1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10})}, {1050, 630, 20, 20}},
      {"turned a quarter", {1920, 1080}, 0.5f, {turned}, {910, 440, 100, 200}},
      {"no RectTransform fills its parent", {1920, 1080}, 0.5f, {centred({0, 0}, {300, 200}), plain}, {810, 440, 300, 200}},
      {"stretched inside a sized parent", {1920, 1080}, 0.5f, {centred({0, 0}, {300, 200}), stretched({-20, -20})}, {820, 450, 280, 180}},
      {"flat z scale", {1920, 1080}, 0.5f, {flat}, {850, 485, 220, 110}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.screenSize = c.screen;
    GameObject* parent = engine.createObject("Canvas");
    parent->addComponent<Canvas>()->matchWidthOrHeight = c.match;
    for (const Layer& l : c.chain) {
      GameObject* g = engine.createObject("Layer", parent);
      if (l.hasRectTransform) {
        auto* rt = g->addComponent<RectTransform>();
        rt->anchorMin = l.anchorMin;
        rt->anchorMax = l.anchorMax;
        rt->pivot = l.pivot;
        rt->anchoredPosition = l.position;
        rt->sizeDelta = l.size;
      }
      g->transform().setLocalScale(l.scale);
      g->transform().setLocalEulerAngles({0, 0, l.turnDegrees});
      // The next layer hangs under this one, so after the loop parent is the innermost object, the
      // one measured.
      parent = g;
    }
    // These are upright bounds around the shape, which is why a 200 x 100 piece turned by 90
    // degrees is expected as 100 x 200.
    const Rect r = uiRectOf(*parent).screenBounds();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f);
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
  }
}

TEST(RectTransformRect, ScreenCanvasesKeepInsideTheSafeArea) {
  // A phone's notch on the left and a home bar below, at 1 pixel per unit; corner pieces must
  // move in by the insets, a stretched panel shrink by them, and bad insets change nothing
  // beyond a third of the screen.
  struct InsetCase {
    const char* name;
    SafeArea insets;
    Layer layer;
    Rect expected;
  };
  const Layer topLeft = at({0, 1}, {0, 1}, {10, -20}, {100, 50});
  const Layer bottomRight = at({1, 0}, {1, 0}, {-5, 5}, {40, 30});
  // The insets are given as left, right, bottom, top. With {90, 60, 40, 30} a stretched panel
  // starts at (90, 40) and is 1920 - 90 - 60 = 1770 wide and 1080 - 40 - 30 = 1010 high. The inset
  // of 5000 is held at 1920 / 3 = 640, leaving 1280.
  const std::vector<InsetCase> cases = {
      {"no insets", {}, topLeft, {10, 1010, 100, 50}},
      {"top-left piece moves right of the notch", {90, 0, 40, 0}, topLeft, {100, 1010, 100, 50}},
      {"top inset moves it down", {0, 0, 0, 30}, topLeft, {10, 980, 100, 50}},
      {"bottom-right piece keeps off the right and the home bar", {90, 60, 40, 0}, bottomRight, {1815, 45, 40, 30}},
      {"stretched panel shrinks to the safe area", {90, 60, 40, 30}, stretched({0, 0}), {90, 40, 1770, 1010}},
      {"insets past a third of the screen are held there", {5000, 0, 0, 0}, stretched({0, 0}), {640, 0, 1280, 1080}},
      {"negative and NaN insets count as none", {-50, std::nanf(""), -1, 0}, stretched({0, 0}), {0, 0, 1920, 1080}},
  };
  for (const InsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.screenSize = {1920, 1080};
    engine.safeArea = c.insets;
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* g = engine.createObject("Piece", canvas);
    auto* rt = g->addComponent<RectTransform>();
    rt->anchorMin = c.layer.anchorMin;
    rt->anchorMax = c.layer.anchorMax;
    rt->pivot = c.layer.pivot;
    rt->anchoredPosition = c.layer.position;
    rt->sizeDelta = c.layer.size;
    const Rect r = uiRectOf(*g).screenBounds();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f);
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
  }
}

// The bar's bounds reach about 148 pixels from the centre each way, so both points lie inside
// them. The first is about 141 along the bar, within its half length of 200; the second is as far
// off to the side, where the bar reaches 10. A turn in the wrong direction would swap the two
// answers.
TEST(RectTransformRect, TurnedRectangleHitsItsOwnShapeNotItsBounds) {
  Engine engine;
  engine.screenSize = {1920, 1080};
  GameObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* g = engine.createObject("Bar", canvas);
  g->addComponent<RectTransform>()->sizeDelta = {400, 20};
  g->transform().setLocalEulerAngles({0, 0, 45});
  const UIRect r = uiRectOf(*g);
  EXPECT_TRUE(r.containsScreenPoint({960 + 100, 540 + 100}));   // along the turned bar
  EXPECT_FALSE(r.containsScreenPoint({960 + 100, 540 - 100}));  // inside the bounds, off the bar
  const auto corners = r.screenCorners();                      // counter-clockwise turn
  EXPECT_GT(corners[2].y, corners[0].y);
}

// At scale 0 the popup shrinks to the single point (960, 540), and that very point is the one
// tested. A scale of 0 cannot be inverted to map the point back into the rectangle, so this case
// needs an answer of its own.
TEST(RectTransformRect, ScaledToNothingContainsNoPoint) {
  Engine engine;
  engine.screenSize = {1920, 1080};
  GameObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* g = engine.createObject("Popup", canvas);
  g->addComponent<RectTransform>()->sizeDelta = {400, 300};
  g->transform().setLocalScale(Vec3(0));
  EXPECT_FALSE(uiRectOf(*g).containsScreenPoint({960, 540}));
}

}  // namespace
}  // namespace tt
