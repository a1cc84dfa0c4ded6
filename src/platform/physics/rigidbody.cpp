/*
 * Keeps a body's settings, and passes motion requests on to Bullet. A setting is stored in its
 * field first and then, if a body exists, handed to the physics world through changed().
 * Velocities, forces and torques are checked for non-finite values, then act directly on a dynamic
 * body; while no body exists they collect in pending_, and a kinematic body ignores them.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_settings.h"

#include <cstdio>

namespace tt {

using detail::BodyKind;

namespace {

// Forces come from touch positions and frame steps; a NaN reaching Bullet spreads through the
// whole island and then the broadphase. Drop it here and say so once.
bool acceptable(const Vec3& v, const char* what) {
  if (isFinite(v)) return true;
  // One flag shared by all bodies and all kinds of value: after the first warning, later bad
  // values are dropped silently.
  static bool told = false;
  if (!told) {
    told = true;
    tt::log::warn("physics: ignored a %s that is not a number\n", what);
  }
  return false;
}

}  // namespace

// Copies settings only. pending_ and link_ start fresh, so the copy neither refers to the
// original's Bullet body nor repeats the forces waiting on it.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      freezePositionX_(o.freezePositionX_),
      freezePositionY_(o.freezePositionY_),
      freezePositionZ_(o.freezePositionZ_),
      freezeRotationX_(o.freezeRotationX_),
      freezeRotationY_(o.freezeRotationY_),
      freezeRotationZ_(o.freezeRotationZ_) {}

void Rigidbody::OnEnable() { gameObject().engine().subsystem<PhysicsWorld>().attach(*this); }
void Rigidbody::OnDisable() { gameObject().engine().subsystem<PhysicsWorld>().detach(*this); }

// The Bullet body when it is simulated (not kinematic, already made).
static btRigidBody* simulated(const detail::BodyLink& link) {
  // Null has two meanings, no body yet or a body that is not dynamic; callers tell them apart by
  // checking link_.body.
  return link.body && link.body->kind == BodyKind::Dynamic ? link.body->rb.get() : nullptr;
}

// The world gets only the component, not the new value, so setters must write their field before
// calling this.
static void changed(Rigidbody& r, bool rebuild) {
  if (!r.gameObject().engine().findSubsystem<PhysicsWorld>()) return;
  auto& w = r.gameObject().engine().subsystem<PhysicsWorld>();
  if (rebuild) w.rebuild(r);
  else w.settingsChanged(r);
}

void Rigidbody::setMass(float kg) {
  mass_ = kg;
  if (link_.body) changed(*this, false);
}
void Rigidbody::setDrag(float d) {
  drag_ = d;
  if (link_.body) changed(*this, false);
}
void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d;
  if (link_.body) changed(*this, false);
}
void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (link_.body) changed(*this, false);
}
void Rigidbody::setIsKinematic(bool on) {
  // Setting the same value again must not cost a rebuild.
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (link_.body) changed(*this, true);
}

int Rigidbody::constraints() const {
  return (freezePositionX_ ? FreezePositionX : 0) | (freezePositionY_ ? FreezePositionY : 0) |
         (freezePositionZ_ ? FreezePositionZ : 0) | (freezeRotationX_ ? FreezeRotationX : 0) |
         (freezeRotationY_ ? FreezeRotationY : 0) | (freezeRotationZ_ ? FreezeRotationZ : 0);
}
// Replaces all six locks: 20 (4 + 16) freezes position Y and rotation X and releases the other
// four.
void Rigidbody::setConstraints(int bits) {
  freezePositionX_ = bits & FreezePositionX;
  freezePositionY_ = bits & FreezePositionY;
  freezePositionZ_ = bits & FreezePositionZ;
  freezeRotationX_ = bits & FreezeRotationX;
  freezeRotationY_ = bits & FreezeRotationY;
  freezeRotationZ_ = bits & FreezeRotationZ;
  if (link_.body) changed(*this, false);
}
void Rigidbody::setFreezeRotation(bool on) {
  // Position locks survive: from 4, switching on gives 4 | 112 = 116, and switching off masks that
  // back to 4.
  setConstraints(on ? constraints() | FreezeRotation : constraints() & ~FreezeRotation);
}

Vec3 Rigidbody::velocity() const {
  if (link_.body) return detail::toVec3(link_.body->rb ? link_.body->rb->getLinearVelocity() : btVector3(0, 0, 0));
  return pending_.velocity;
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (!acceptable(v, "velocity")) return;
  if (btRigidBody* rb = simulated(link_)) {
    rb->setLinearVelocity(detail::toBt(v));
    rb->activate(true);
  } else if (!link_.body) {
    // Overwrites the waiting velocity, including what earlier impulses added to it.
    pending_.velocity = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (link_.body) return detail::toVec3(link_.body->rb ? link_.body->rb->getAngularVelocity() : btVector3(0, 0, 0));
  return pending_.angularVelocity;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!acceptable(w, "angular velocity")) return;
  if (btRigidBody* rb = simulated(link_)) {
    rb->setAngularVelocity(detail::toBt(w));
    rb->activate(true);
  } else if (!link_.body) {
    pending_.angularVelocity = w;
  }
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (!acceptable(f, "force")) return;
  btRigidBody* rb = simulated(link_);
  if (link_.body && !rb) return;  // kinematic: forces do nothing
  // A zero, negative or NaN mass counts as a tiny positive one, so the division for an impulse
  // stays finite.
  const float m = mass_ > 0 ? mass_ : 1e-7f;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      // Bullet divides the force by mass, so an acceleration is multiplied by it first: 3 m/s² on
      // 2 kg becomes 6 N.
      const Vec3 force = mode == ForceMode::Force ? f : f * m;
      if (rb) {
        // A sleeping body would drop the force: Bullet clears forces of every body each step
        // but integrates only awake ones.
        rb->activate(true);
        rb->applyCentralForce(detail::toBt(force));
      } else {
        pending_.force += force;
      }
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // An impulse of 6 N·s on 2 kg changes the velocity by 3 m/s.
      const Vec3 dv = mode == ForceMode::Impulse ? f / m : f;
      if (rb) {
        rb->activate(true);
        // setLinearVelocity does not apply the linear factor itself; without it here, a push could
        // move the body along a frozen axis.
        rb->setLinearVelocity(rb->getLinearVelocity() + detail::toBt(dv) * rb->getLinearFactor());
      } else {
        pending_.velocity += dv;
      }
      break;
    }
  }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (!acceptable(t, "torque")) return;
  btRigidBody* rb = simulated(link_);
  if (link_.body && !rb) return;
  if (rb) rb->activate(true);
  switch (mode) {
    case ForceMode::Force:
      if (rb) rb->applyTorque(detail::toBt(t));
      else pending_.torque += t;
      break;
    case ForceMode::Acceleration:
      // applyTorque expects a torque, so the angular acceleration is multiplied by the inertia in
      // the body's current orientation.
      if (rb) rb->applyTorque(physics::inertiaTimes(*rb, detail::toBt(t)));
      else pending_.angularAcceleration += t;
      break;
    case ForceMode::Impulse:
      if (rb) rb->applyTorqueImpulse(detail::toBt(t));
      else pending_.torqueImpulse += t;
      break;
    case ForceMode::VelocityChange:
      // Bullet's torque calls apply the angular factor themselves; setting the velocity directly
      // does not, so it is applied here.
      if (rb) rb->setAngularVelocity(rb->getAngularVelocity() + detail::toBt(t) * rb->getAngularFactor());
      else pending_.angularVelocity += t;
      break;
  }
}

bool Rigidbody::IsSleeping() const {
  // Without a body the answer is false.
  return link_.body && link_.body->rb && !link_.body->rb->isActive();
}

void Rigidbody::WakeUp() {
  // Before the body exists this does nothing, and the request is not remembered.
  if (link_.body && link_.body->rb) link_.body->rb->activate(true);
}

}  // namespace tt

void tt::Rigidbody::reflect(tt::TypeBuilder<Rigidbody>& b) {
  // These names bind to the fields, not the setters, so a write through them skips changed().
  // Scene files use the names, so renaming one breaks those that set it.
  b.field("mass", &Rigidbody::mass_)
      .field("drag", &Rigidbody::drag_)
      .field("angularDrag", &Rigidbody::angularDrag_)
      .field("useGravity", &Rigidbody::useGravity_)
      .field("isKinematic", &Rigidbody::isKinematic_)
      .field("freezePositionX", &Rigidbody::freezePositionX_)
      .field("freezePositionY", &Rigidbody::freezePositionY_)
      .field("freezePositionZ", &Rigidbody::freezePositionZ_)
      .field("freezeRotationX", &Rigidbody::freezeRotationX_)
      .field("freezeRotationY", &Rigidbody::freezeRotationY_)
      .field("freezeRotationZ", &Rigidbody::freezeRotationZ_);
}
