#pragma once
// Internal to platform/physics: the world's record of one Bullet body. Game code never sees it.
#include "platform/core/game_object.h"
#include "platform/core/math.h"

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tt {
class Collider;
class Rigidbody;
}  // namespace tt

namespace tt::detail {

enum class BodyKind : uint8_t {
  Dynamic,    // a Rigidbody, simulated
  Kinematic,  // a kinematic Rigidbody, follows its transform
  Static,     // colliders without a Rigidbody; follows its transform when someone moves it
  Trigger,    // one trigger collider; reports entries, never pushes
};

// Broadphase groups. Solid statics and kinematics never pair with each other; a trigger
// without a rigid body only notices bodies that have one (so a shelf never "enters" a volume).
enum Group : int {
  kDynamic = 1,
  kFixed = 2,       // static solid
  kTrigger = 4,     // trigger without a rigid body
  kTriggerRb = 8,   // trigger riding with a rigid body
  kKinematic = 16,  // kinematic Rigidbody, solid
  kAllGroups = 31,
};

struct Body {
  uint32_t id = 0;     // never reused: pairs are keyed by it
  uint32_t index = 0;  // position in the world's list of live bodies
  BodyKind kind = BodyKind::Static;
  bool alive = true;
  bool inWorld = false;
  bool dirty = false;     // queued for a rebuild before the next step
  bool moved = false;     // a static or kinematic body that has been teleported: animated now
  bool hasLocal = false;  // `local` is not the identity
  bool awake = false;     // active after the last step (its pose needs one more write-back)
  bool warned = false;    // bad settings reported once

  GameObject* object = nullptr;     // receives the events; its transform drives the body
  Rigidbody* rigidbody = nullptr;   // the owner (Dynamic, Kinematic) or the one it rides with
  std::vector<Collider*> colliders;  // in shape order; null for one removed since the build

  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCollisionShape> shape;               // what rb uses
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a compound shape
  btTransform local = btTransform::getIdentity();        // body frame in the object's frame
  btTransform localInverse = btTransform::getIdentity();

  // Whether the object has components other than physics ones (only those hear contacts),
  // cached against its component count.
  size_t componentsSeen = SIZE_MAX;
  bool listens = true;

  uint64_t version = 0;  // the transform's version when we last matched it
  Vec3 scale{1, 1, 1};   // lossy scale the shapes were built with
  btVector3 preVelocity{0, 0, 0};  // linear velocity before the current step
  int group = 0, mask = 0;

  bool solid() const { return kind != BodyKind::Trigger; }
  bool simulated() const { return kind == BodyKind::Dynamic; }

  Collider* firstCollider() const {
    for (Collider* c : colliders)
      if (c) return c;
    return nullptr;
  }
  // The collider of shape `child`, or the first one when that is not known.
  Collider* colliderOf(int child) const {
    if (child >= 0 && child < int(colliders.size()) && colliders[size_t(child)])
      return colliders[size_t(child)];
    return firstCollider();
  }
  // The rigid body a contact names: the owner; none for a static collider or a trigger.
  Rigidbody* owner() const {
    return kind == BodyKind::Dynamic || kind == BodyKind::Kinematic ? rigidbody : nullptr;
  }
};

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace tt::detail
