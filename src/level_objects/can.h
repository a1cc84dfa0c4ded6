#pragma once
// An ordinary can. It rides on moving shelves: touching an object tagged "lift" makes the can
// its child (world pose kept), so it moves and turns with the shelf; when a contact with a lift
// ends the can becomes a top-level object again where it is, and falls from there.
//
// What the player sees and hears of it, none of which changes how it moves or counts:
//  - knocking into another can clatters ("canClatter"), landing on a table, a wall or the floor
//    thuds ("canFloor"), each as loud as the impact (AudioManager::PlayImpact), once per pair;
//  - a ball striking it throws sparks where they meet (HitFeedback);
//  - lying on its side and at rest (tipped more than kLyingTilt degrees, slower than
//    kStillSpeed for kStillSeconds) it dims to kDimmed of its colour: it counts for nothing
//    where it lies, only a fall to the floor counts. Moving again, it brightens.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tt {
class MeshRenderer;
class Rigidbody;
}  // namespace tt

class can : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<can>& b);  // its fields for scene files and scripts
  static void validate(const can& self, tt::ComponentReport& r);  // check-scenes: its tag
  static constexpr float kLyingTilt = 60.0f;    // degrees from upright
  static constexpr float kStillSpeed = 0.15f;   // m/s
  static constexpr float kStillSeconds = 0.4f;  // of game time
  static constexpr float kDimmed = 0.45f;       // the colour's share kept when dimmed

  bool dimmed = false;  // lying still on its side: shown dimmed

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const tt::Collision& other) override;
  void OnCollisionExit(const tt::Collision& other) override;

 private:
  tt::Ref<tt::MeshRenderer> render_;
  tt::Ref<tt::Rigidbody> body_;
  tt::Color color_{1, 1, 1, 1};  // as the scene set it
  float still_ = 0;              // seconds lying still so far
  float shade_ = 1;              // the colour's share shown now, easing towards its target
};
