/*
 * Holds a collider's settings and tells the physics world when they change. Switching the
 * component on or off attaches or detaches it; in between, setters store the new value first and
 * then notify the world, which can read geometry back through the virtual shape(). Geometry and
 * trigger changes go through shapeChanged(), while friction and bounciness take the lighter
 * materialChanged() route. The link to the body is only read here, never written.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace tt {

void Collider::OnEnable() { gameObject().engine().subsystem<PhysicsWorld>().attach(*this); }
void Collider::OnDisable() { gameObject().engine().subsystem<PhysicsWorld>().detach(*this); }

void Collider::shapeChanged() {
  // A collider that is neither built nor queued has nothing to rebuild; the stored value simply
  // waits in its field.
  if (link_.body || link_.pending) gameObject().engine().subsystem<PhysicsWorld>().rebuild(*this);
}

void Collider::setIsTrigger(bool on) {
  // Setting the same value again must not cost a rebuild; the other setters make no such check.
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  shapeChanged();
}

void Collider::setFriction(float f) {
  friction_ = f;
  if (link_.body) gameObject().engine().subsystem<PhysicsWorld>().materialChanged(*this);
}

void Collider::setBounciness(float b) {
  bounciness_ = b;
  if (link_.body) gameObject().engine().subsystem<PhysicsWorld>().materialChanged(*this);
}

void Collider::setCenter(const Vec3& c) {
  center_ = c;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once built, the answer is the rigidbody recorded in the body, not a fresh look at the
  // hierarchy. Other body kinds give null.
  if (link_.body) {
    detail::Body* b = link_.body;
    return b->kind == detail::BodyKind::Dynamic || b->kind == detail::BodyKind::Kinematic ||
                   b->kind == detail::BodyKind::Trigger
               ? b->rigidbody
               : nullptr;
  }
  // Without a body, search from this object upwards: the nearest Rigidbody wins, so one on the
  // object itself hides one on its parent.
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* r = t->gameObject().getComponent<Rigidbody>()) return r;
  return nullptr;
}

void BoxCollider::setSize(const Vec3& s) {
  size_ = s;
  shapeChanged();
}
ShapeDesc BoxCollider::shape() const {
  // Only the box's own field is filled in; radius, height and direction keep their defaults, so
  // kind must be checked before reading them.
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.size = size_;
  return d;
}

void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}
ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius_;
  return d;
}

void CylinderCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}
void CylinderCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}
ShapeDesc CylinderCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Cylinder;
  d.radius = radius_;
  d.height = height_;
  return d;
}

void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
  height_ = h;
  shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
  direction_ = axis;
  shapeChanged();
}
ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

// Fields are bound as member pointers, so a write through one does not run the setter or its
// shapeChanged().
void Collider::reflect(TypeBuilder<Collider>& b) {
  b.field("center", &Collider::center_)
      .field("isTrigger", &Collider::isTrigger_)
      .field("friction", &Collider::friction_)
      .field("bounciness", &Collider::bounciness_);
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& b) {
  b.inherit<Collider>().field("size", &BoxCollider::size_);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& b) {
  b.inherit<Collider>().field("radius", &SphereCollider::radius_);
}

void CylinderCollider::reflect(TypeBuilder<CylinderCollider>& b) {
  b.inherit<Collider>().field("radius", &CylinderCollider::radius_).field("height", &CylinderCollider::height_);
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& b) {
  b.inherit<Collider>().field("radius", &CapsuleCollider::radius_)
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);
}

}  // namespace tt
