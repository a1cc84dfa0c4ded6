#pragma once
// What the desktop's stand-in services draw with: small builders for UI trees made in code
// (cards, strips, lists), and the cover that a full-screen card puts over the game. Everything
// is kept across scene loads and lives under canvases above every scene's own.
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

#include <functional>
#include <string>

namespace tt {
class Button;
class Image;
class Text;
}  // namespace tt

namespace svc::ui {

// Canvas order: the banner above every scene's UI, full-screen cards above the banner.
constexpr int kBannerOrder = 900;
constexpr int kCardOrder = 1000;

// A root canvas at the 1920x1080 reference, kept across loads, inactive until shown.
tt::GameObject& canvas(tt::Engine& engine, const std::string& name, int sortOrder);
// An object with a RectTransform: anchors (fractions of the parent), pivot, position, size.
tt::GameObject& rect(tt::GameObject& parent, const std::string& name, tt::Vec2 anchorMin,
                     tt::Vec2 anchorMax, tt::Vec2 pos, tt::Vec2 size, tt::Vec2 pivot = {0.5f, 0.5f});
// The same, centred on a point of the parent's rectangle.
tt::GameObject& at(tt::GameObject& parent, const std::string& name, tt::Vec2 anchor, tt::Vec2 pos,
                   tt::Vec2 size);
tt::Image& image(tt::GameObject& o, const std::string& sprite, tt::Color color);
tt::Text& text(tt::GameObject& o, const std::string& s, int size, tt::Color color,
               tt::TextAnchor align = tt::TextAnchor::MiddleCenter, bool bold = false);
// A raised button with a label; onClick runs on a tap (or a script's click "LABEL").
tt::Button& button(tt::GameObject& parent, const std::string& name, const std::string& label,
                   tt::Vec2 anchor, tt::Vec2 pos, tt::Vec2 size, tt::Color color,
                   std::function<void()> onClick);

// While any full-screen card is up the game below hears nothing and gets no keys (the back key
// closes nothing of the game, nor does one still held as the card goes); presses go to the card,
// whose backdrop covers the whole screen.
// Sound comes back as it was: a game that was muted stays muted.
class Cover {
 public:
  explicit Cover(tt::Engine& engine) : engine_(engine) {}
  void raise();
  void lower();
  bool up() const { return count_ > 0; }
  // The back key went down this frame while covered (the leaderboard screen closes on it).
  bool backPressed() const { return back_; }

 private:
  tt::Engine& engine_;
  int count_ = 0;
  bool soundWasPaused_ = false;
  bool back_ = false;
  bool escapeHeld_ = false;
};

}  // namespace svc::ui
