#pragma once
// The frame-rate overlay: a small box in the top-left corner with the frames per second,
// measured over at least half a second of game time and sized to the screen's longer side.
// It stays for the rest of the run once created (each one made stays; there is no single
// instance). `tintoss --fps` makes one before the first scene.
#include "platform/core/component.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect.h"

#include <string>

class Fps : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<Fps>& b);  // its fields for scene files and scripts
  int screenLongSide = 0;  // pixels, the longer side the layout was computed for
  tt::Rect boxRect;        // pixels from the top-left
  tt::GUIStyle style;
  int frameCount = 0;      // frames since the rate was last computed
  float elapsedTime = 0;   // game seconds since then (nothing adds up while paused)
  double frameRate = 0;    // shown, one decimal

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  void UpdateUISize();
  // " 58.8fps": the rate in plain decimal (a whole rate has no decimal part).
  std::string label() const;
};
