#pragma once
// A physics component's handle on its body in the world. The component owns the handle, the
// world owns what is behind it: only PhysicsWorld reads or changes it. Copying a component (a
// template copy) never copies the handle: the copy gets a body of its own when it comes alive.
#include "platform/core/math.h"

namespace tt {
class PhysicsWorld;
}

namespace tt::detail {

struct Body;

class BodyHandle {
 public:
  BodyHandle() = default;
  BodyHandle(const BodyHandle&) {}
  BodyHandle& operator=(const BodyHandle&) { return *this; }

  // Whether the world has made a body for it (at the first step after it was switched on).
  bool built() const { return body_ != nullptr; }

 private:
  friend class tt::PhysicsWorld;
  Body* body_ = nullptr;
  int child_ = -1;       // this collider's index among the body's shapes (colliders only)
  bool queued_ = false;  // waiting in the world's queue for its body
};

// A Rigidbody's handle also keeps what was asked of the body before it exists; the world
// applies it when it builds the body.
class RigidbodyHandle : public BodyHandle {
 public:
  RigidbodyHandle() = default;
  RigidbodyHandle(const RigidbodyHandle&) : BodyHandle() {}
  RigidbodyHandle& operator=(const RigidbodyHandle&) { return *this; }

 private:
  friend class tt::PhysicsWorld;
  struct Wishes {
    Vec3 force{0}, torque{0}, angularAcceleration{0};  // for the next step
    Vec3 velocity{0}, angularVelocity{0}, torqueImpulse{0};
  };
  Wishes wishes_;
};

}  // namespace tt::detail
