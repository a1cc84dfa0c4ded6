#pragma once
// Position, rotation and scale of a GameObject relative to its parent. World values are
// derived from the parent chain on request; hierarchies in this game are shallow.
#include "platform/core/math.h"

#include <cstdint>
#include <vector>

namespace tt {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerDegrees(degrees)); }
  Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees)); }
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  // Rotates by Euler degrees about the object's own axes (self) or the world axes.
  void rotate(const Vec3& degrees, bool worldSpace = false);
  void translate(const Vec3& delta, bool worldSpace = true);

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;

  Transform* parent() const { return parent_; }
  // Reparents; with worldPositionStays the world pose is kept and the local pose recomputed.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  bool isChildOf(const Transform* other) const;
  Transform& root();

  // Bumped on every change of this transform or of one above it; physics compares it with the
  // value it last wrote to notice a teleport (a lift carrying a can, a level script moving it).
  uint64_t version() const;

 private:
  friend class GameObject;
  void touched() { ++localVersion_; }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint64_t localVersion_ = 0;
};

}  // namespace tt
