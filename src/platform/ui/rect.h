#pragma once
// A rectangle and the nine places text and cells can be aligned to. Used by the UI layout
// (screen pixels from the bottom-left, or canvas units) and by the immediate GUI (screen pixels
// from the TOP-left, as that API has always measured them).
#include "platform/core/math.h"

#include <string>

namespace tt {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a press on the border of two touching buttons lands on one of them
  // (the topmost) rather than on neither.
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

// Reading order: Upper* is the top row.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 along each axis, y measured upwards (LowerLeft is (0, 0)).
inline Vec2 anchorFraction(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

// The names scene files use ("UpperLeft" ... "LowerRight"); false for an unknown name.
const char* textAnchorName(TextAnchor a);
bool parseTextAnchor(const std::string& name, TextAnchor& out);

}  // namespace tt
