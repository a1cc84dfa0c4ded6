/*
 * Moves a platform along a straight line by setting its position on each fixed step. Start fixes
 * both end points, and after that nextPos alone decides the heading: move steps toward it and
 * FlipDistance swaps it for the other end. Distances are compared squared and in double precision,
 * so a root is taken only where a real length is needed.
 */
#include "level_objects/point_to_point.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>

namespace {

double squaredDistance(const tt::Vec3& a, const tt::Vec3& b) {
  const double x = double(a.x) - b.x, y = double(a.y) - b.y, z = double(a.z) - b.z;
  return x * x + y * y + z * z;
}

}  // namespace

bool PointToPoint::same(const tt::Vec3& a, const tt::Vec3& b) {
  return squaredDistance(a, b) < kSameSquared;
}

void PointToPoint::Start() {
  if (platFormTran) posA = platFormTran->transform().position();
  if (targetTran) posB = targetTran->transform().position();
  // Replaces a nextPos loaded from a scene file, so the first trip is toward B.
  nextPos = posB;
}

void PointToPoint::FixedUpdate() {
  if (!moveIs || !platFormTran) return;
  move();
  // Runs before the turn-back test, so an override still sees the end just approached in nextPos.
  afterMove();
  if (flipMove) FlipDistance();
}

void PointToPoint::move() {
  tt::Transform& t = platFormTran->transform();
  const tt::Vec3 from = t.position();
  // A negative speed is taken as standing still, never as running away from the destination.
  const double step = std::max(0.0, double(moveSpeed) * tt::Time::deltaTime());
  const double d2 = squaredDistance(from, nextPos);
  // Already there: the next test would also hold and set the same position again on every step.
  if (d2 == 0) return;
  if (d2 <= step * step) {
    t.setPosition(nextPos);
    return;
  }
  if (step == 0) return;
  // The remaining distance exceeds the step here, so k stays below 1 and cannot overshoot. With 5
  // units to go and a step of 0.02, k is 0.004.
  const double k = step / std::sqrt(d2);
  t.setPosition(tt::Vec3(float(from.x + (double(nextPos.x) - from.x) * k),
                         float(from.y + (double(nextPos.y) - from.y) * k),
                         float(from.z + (double(nextPos.z) - from.z) * k)));
}

void PointToPoint::FlipDistance() {
  const tt::Vec3 at = platFormTran->transform().position();
  // With B at x = 5, a platform at 4.95 already turns back, so it need not touch the end point.
  if (std::sqrt(squaredDistance(at, nextPos)) > kTurnBackDistance) return;
  // A nextPos that matches neither end is left as it is.
  if (same(nextPos, posB)) nextPos = posA;
  else if (same(nextPos, posA)) nextPos = posB;
}

void PointToPoint::reflect(tt::TypeBuilder<PointToPoint>& b) {
  b.field("platFormTran", &PointToPoint::platFormTran)
      .field("targetTran", &PointToPoint::targetTran)
      .field("moveSpeed", &PointToPoint::moveSpeed)
      .field("flipMove", &PointToPoint::flipMove)
      .field("moveIs", &PointToPoint::moveIs)
      .field("posA", &PointToPoint::posA)
      .field("posB", &PointToPoint::posB)
      .field("nextPos", &PointToPoint::nextPos);
}

// The platform is set in place each frame from where it stands, so a body that gravity or hits
// move falls off its track; a missing far end sends it to the world's origin.
void PointToPoint::validate(const PointToPoint& self, tt::ComponentReport& r) {
  if (const tt::GameObject* moved = self.platFormTran.get(); !moved)
    r.field("platFormTran", "is not set, so nothing moves");
  else if (const auto* body = moved->getComponent<tt::Rigidbody>(); body && !body->isKinematic())
    r.field("platFormTran", moved->path() + " has a Rigidbody that is not kinematic, so gravity and hits carry it off "
                                            "its track (set isKinematic)");
  if (!self.targetTran) r.field("targetTran", "is not set, so the platform would travel to the world's origin");
}
