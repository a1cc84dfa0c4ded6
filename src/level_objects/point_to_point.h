#pragma once
// What a lift and a cage share: a platform that travels in a straight line between two end
// points, moved on each fixed step (so a ball meets it where it would at any frame rate), once
// to B or back and forth for ever. A is where
// platFormTran stands on the first frame, B where targetTran stands then; moving the marker
// later changes nothing.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tt {
class GameObject;
}

class PointToPoint : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<PointToPoint>& b);  // its fields for scene files and scripts
  static void validate(const PointToPoint& self, tt::ComponentReport& r);  // check-scenes: what moves, and to where
  tt::Ref<tt::GameObject> platFormTran;  // the object that moves
  tt::Ref<tt::GameObject> targetTran;    // the marker of end point B
  float moveSpeed = 1;                   // world units per second
  bool flipMove = false;                 // back and forth for ever; else once to B and stay
  bool moveIs = true;                    // moves while true
  tt::Vec3 posA{0};
  tt::Vec3 posB{0};
  tt::Vec3 nextPos{0};  // the current destination

  // Within this of an end point a flipping platform turns back (compared in double precision).
  static constexpr double kTurnBackDistance = 0.1;
  // Two points are the same when their squared distance is below this (about 1e-5 apart).
  static constexpr double kSameSquared = 1e-10;

  // The equality of positions used throughout: squared distance below kSameSquared.
  static bool same(const tt::Vec3& a, const tt::Vec3& b);

  void Start() override;
  void FixedUpdate() override;

 protected:
  // Between the step and the turn-back test, with the platform where the step left it.
  virtual void afterMove() {}

 private:
  // Toward nextPos by at most moveSpeed x the frame's game step; lands exactly on a nearer one.
  void move();
  // A flipping platform within the turn-back distance of nextPos heads for the other end.
  void FlipDistance();
};
