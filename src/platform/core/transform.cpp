/*
 * Keeps each pose relative to the parent and works out world values by walking up the parent chain
 * on each call, with no cache. The world setters convert into the parent's space and then use the
 * local setters, which stamp the change so that version() shows it.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

namespace tt {

namespace {
// One counter for all transforms, so the largest value along a chain changes whenever any
// link of it changes (see Transform::version).
uint64_t gStamp = 0;
}  // namespace

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  localVersion_ = ++gStamp;
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  localVersion_ = ++gStamp;
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  localVersion_ = ++gStamp;
}

// With a parent stamped 7 and a child stamped 5 the child's version is 7; moving the child next
// stamps it 8. Separate counters would hide a parent going from 2 to 3 above a child at 5.
uint64_t Transform::version() const {
  uint64_t v = localVersion_;
  for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->localVersion_);
  return v;
}

// Read right to left: a point is scaled, then rotated, then moved, and after that passes through
// the parents.
Mat4 Transform::localToWorld() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}
// Needs a non-zero scale on each axis along the whole chain, since a flattened matrix has no
// inverse. setPosition() under a parent relies on this too.
Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}
Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}
// Multiplies axis by axis and ignores rotation, so it is exact only while no rotated child sits
// below a non-uniform scale.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p);
}
void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::rotate(const Vec3& degrees, bool worldSpace) {
  const Quat d = eulerDegrees(degrees);
  // The side matters: multiplying on the left turns about the world axes, on the right about the
  // object's own.
  if (worldSpace)
    setRotation(d * rotation());
  else
    setLocalRotation(localRotation_ * d);
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
  // A local delta is rotated but not scaled, so a length of 1 moves one world unit at any scale.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1));
}
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  // Builds with NDEBUG drop this check, so callers must keep the rule themselves: in a cycle the
  // walks up the parents would not end.
  assert(parent != this && !(parent && parent->isChildOf(this)) && "reparenting would make a cycle");
  if (parent == parent_) return;
  // The world pose must be read before the links change, as it is derived from the old parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    // A world scale of 6 under a parent scale of 2 gives a local 3. Where the parent's is 0, the
    // world value is stored as it is to avoid dividing by zero.
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  // Needed when the local pose is kept: no setter has run, yet the world pose may have changed
  // with the parent.
  localVersion_ = ++gStamp;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Counts the transform itself as its own child, which lets setParent() reject both kinds of cycle;
// null gives false.
bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace tt
