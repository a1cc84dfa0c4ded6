/*
 * Measures the frame rate and draws it as text in a box. Awake keeps the object across scene loads
 * and computes the layout; Update gathers frames and time until a sample is complete, and OnGUI
 * draws the last finished result.
 */
#include "menus/fps.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void Fps::Awake() {
  gameObject().dontDestroyOnLoad();
  UpdateUISize();
}

void Fps::UpdateUISize() {
  const tt::Vec2 screen = gameObject().engine().screenSize;
  const int longSide = static_cast<int>(std::max(screen.x, screen.y));
  screenLongSide = longSide;
  // Integer division drops fractions: a longer side of 1920 gives a box of 192 by 64 and, below, a
  // font size of 52.
  boxRect = tt::Rect{1, 1, static_cast<float>(longSide / 10), static_cast<float>(longSide / 30)};
  style.fontSize = static_cast<int>(static_cast<double>(longSide) / 36.8);
  style.textColor = tt::Color{1, 1, 1, 1};
}

void Fps::Update() {
  ++frameCount;
  elapsedTime += tt::Time::deltaTime();
  if (elapsedTime > 0.5f) {
    // 30 frames in 0.51 s give 58.82, stored as 58.8.
    const float rate = static_cast<float>(frameCount) / elapsedTime;
    frameRate = std::round(static_cast<double>(rate) * 10.0) / 10.0;  // halves away from zero
    frameCount = 0;
    elapsedTime = 0;
    const tt::Vec2 screen = gameObject().engine().screenSize;
    // The size is compared once per sample, so a resized window keeps its old layout until the
    // next one.
    if (static_cast<int>(std::max(screen.x, screen.y)) != screenLongSide) UpdateUISize();
  }
}

std::string Fps::label() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", frameRate);
  std::string s = buf;
  // Turns "60.0" into "60" but leaves "58.8" alone.
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return " " + s + "fps";
}

void Fps::OnGUI() {
  tt::GUI::box(boxRect, "");
  tt::GUI::label(boxRect, label(), style);
}

void Fps::reflect(tt::TypeBuilder<Fps>& b) {
  b.field("screenLongSide", &Fps::screenLongSide)
      .field("boxRect.x", &Fps::boxRect, &tt::Rect::x)
      .field("boxRect.y", &Fps::boxRect, &tt::Rect::y)
      .field("boxRect.width", &Fps::boxRect, &tt::Rect::width)
      .field("boxRect.height", &Fps::boxRect, &tt::Rect::height)
      .field("style.fontSize", &Fps::style, &tt::GUIStyle::fontSize)
      .field("style.textColor", &Fps::style, &tt::GUIStyle::textColor)
      .field("frameCount", &Fps::frameCount)
      .field("elapsedTime", &Fps::elapsedTime)
      .field("frameRate", &Fps::frameRate);
}
