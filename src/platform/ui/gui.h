#pragma once
// The immediate GUI: components draw a box or a styled text from OnGUI; the calls are recorded
// as commands that the renderer draws over everything else, in call order. Rectangles are in
// screen pixels from the TOP-left corner, as this API has always measured them (the rest of
// the engine counts from the bottom-left; guiToScreen converts).
//
// The renderer, in its GUI pass:   for (auto& c : tt::GUI::record(engine)) draw(c);
#include "platform/core/math.h"
#include "platform/ui/rect.h"

#include <string>
#include <vector>

namespace tt {

class Engine;

struct GUIStyle {
  int fontSize = 0;  // pixels; 0 = defaultFontSize
  Color textColor{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;

  static constexpr int defaultFontSize = 14;
  int effectiveFontSize() const { return fontSize > 0 ? fontSize : defaultFontSize; }
};

struct GUICommand {
  enum class Kind {
    Box,    // the default box look (a dark translucent rounded panel) with its text centred at the top
    Label,  // text only, no background
  };
  Kind kind;
  Rect rect;  // pixels from the top-left
  std::string text;
  GUIStyle style;
};

class GUI {
 public:
  static void box(const Rect& rect, const std::string& text);
  static void label(const Rect& rect, const std::string& text, const GUIStyle& style);
  static void label(const Rect& rect, const std::string& text) { label(rect, text, GUIStyle{}); }

  // The style a box's text is drawn in.
  static GUIStyle boxStyle();

  // Clears the previous frame's commands, runs every component's OnGUI and returns what they
  // drew. Calls to box/label made outside it are dropped.
  static const std::vector<GUICommand>& record(Engine& engine);
  // The commands of the last record (for tests and screenshots).
  static const std::vector<GUICommand>& commands(Engine& engine);
};

// A rectangle from the top-left convention to pixels from the bottom-left.
inline Rect guiToScreen(const Rect& r, float screenHeight) {
  return Rect{r.x, screenHeight - r.y - r.height, r.width, r.height};
}

}  // namespace tt
