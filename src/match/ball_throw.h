#pragma once
// One per ball. The player presses on the ball, drags and lets go; the release turns the point
// under the pointer (projected Distance units in front of the camera) and the level's speed
// setting into one force on the ball, starts the spin and asks the tracker for the next ball.
// The ball does not follow the finger while dragged; the aim preview (aimPath) shows where the
// release would send it.
//
// Speed bands of the setting s: above 3.0 the aim's x is doubled and the lift factor grows by
// s - 3; below 1.5 the sideways factor is one lower. Both change only this ball.
//
// So that one gesture gives one throw at every frame rate:
//  - the release takes its aim from where the pointer is at the release itself, as if it were
//    a last drag frame, not from the drag frame before it (a finger lifted while still moving
//    would otherwise throw low, by an amount that depends on the frame step);
//  - the force goes into the first physics step that begins at or after the moment the release
//    was seen, whatever the frame step;
//  - the spin is the ball's angular velocity, Yrotate degrees a second about its own vertical
//    axis, given with the force, rather than a turn of its transform every drawn frame.
// A release that ends on the ball itself (within its circle on the screen) is a change of mind:
// the ball stays ready and no ball is used.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <vector>

namespace tt {
class GameObject;
class Rigidbody;
}
class GameManager;

class ballThrow : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<ballThrow>& b);  // its fields for scene files and scripts
  float zVelocity = 2.0f;  // forward force factor, times the speed setting
  float yVelocity = 2.0f;  // vertical force factor
  float xVelocity = 2.0f;  // sideways force factor
  float Yrotate = -250.0f; // spin after the throw, degrees per second about the ball's own y
  float Distance = 10.0f;  // depth in front of the camera at which the pointer is projected
  tt::Vec3 mousePosition{0};  // pointer x, y in pixels; z = Distance
  tt::Vec3 objPosition{0};    // world point under the pointer at that depth
  bool isThrow = false;
  tt::Ref<tt::Rigidbody> myRb;
  tt::Ref<GameManager> theManager;
  bool canThrow = true;

  // The aim preview while a drag is held: the ball's predicted centre from its spot along the
  // flight a release now would give, up to the first surface it meets (empty otherwise).
  std::vector<tt::Vec3> aimPath;
  bool aimHits = false;        // the path ends on a surface (not out of range)
  tt::Vec3 aimHitPoint{0};     // where the ball's surface meets it
  tt::Vec3 aimHitNormal{0, 1, 0};
  tt::Ref<tt::GameObject> aimHitObject;  // what it meets there

  void Start() override;
  void FixedUpdate() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnCollisionEnter(const tt::Collision& other) override;
  // The haptic pulse of a hit on a can (platform/input/haptics.h): strength 0..1, seconds.
  static constexpr float kCanHitPulse = 0.35f, kCanHitSeconds = 0.06f;

  // The drag step for a pointer at `screen` (pixels from the bottom-left).
  void aimAt(tt::Vec2 screen);
  // The force a release at speed setting s would add with the aim as it is now, by the band
  // rules, without changing the ball.
  tt::Vec3 throwForce(float s) const;
  // The release with the aim as it is: the bands, the force (on the coming physics step), the
  // spin and the next ball. Does nothing on a ball already thrown.
  void release();
  // True when `screen` lies within the ball's outline as the main camera shows it.
  bool onBall(tt::Vec2 screen) const;
  // The ball's sphere: its collider's radius at the object's scale, 0 when it has none.
  float sphereRadius() const;
  // Refreshes aimPath for the aim as it is now (ball_throw_preview.cpp), and the dotted guide
  // that shows it (a PathGuide on the ball). Nothing while the pointer is on the ball, once the
  // ball is thrown, or with the setting "aimPreview" at 0 (persistence/setting_keys.h).
  void updateAimPath();
  // Empties aimPath and the guide.
  void clearAimPath();
  // The player's setting: the preview shown (the default) or not.
  static bool aimPreviewOn();

 private:
  bool pushPending_ = false;
  tt::Vec3 push_{0};
  double pushAt_ = 0;  // fixed-step game time from which the push may go in
};
