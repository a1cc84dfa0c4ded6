#pragma once
// What a contact callback is told about the other side of a touching pair. Built on the stack
// for the duration of one callback; keep a Ref, not a pointer, to anything in it.
#include "platform/core/math.h"

#include <array>
#include <string>

namespace tt {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vec3 point{0};       // world, midway between the two surfaces
  Vec3 normal{0, 1, 0};  // unit, pointing from the other object toward this one
  float separation = 0;  // metres; negative while the shapes overlap
};

struct Collision {
  // The other object, its collider in this contact and its rigid body (null for a static
  // collider). All three are null in an exit whose other side has been destroyed since.
  GameObject* gameObject = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // This body's velocity minus the other's, in m/s, as they were before the step that made the
  // contact (for an enter: the closing speed of the impact, not the rebound).
  Vec3 relativeVelocity{0};

  static constexpr int kMaxContacts = 4;  // a Bullet manifold keeps at most four points
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }

  Transform* transform() const;
  // False when the other object is gone; so an exit from a destroyed object reads as "no tag".
  bool compareTag(const std::string& tag) const;
};

}  // namespace tt
