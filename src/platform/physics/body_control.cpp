// The changes the physics components ask of their bodies. A component whose body is not
// built yet keeps what it asks for in its handle; the world applies it when it builds the
// body (body_builder.cpp) and from then on makes each change on the body itself.
#include "platform/physics/world_impl.h"

#include "platform/core/log.h"

namespace tt {

using detail::Body;
using detail::BodyKind;

namespace {

// Forces come from touch positions and frame steps; a NaN reaching Bullet spreads through the
// whole island and then the broadphase. Drop it here and say so once.
bool acceptable(const Vec3& v, const char* what) {
  if (isFinite(v)) return true;
  static bool told = false;
  if (!told) {
    told = true;
    tt::log::warn("physics: ignored a %s that is not a number\n", what);
  }
  return false;
}

// The Bullet body when it is simulated (not kinematic, already made).
btRigidBody* simulated(const Rigidbody& r) {
  Body* b = PhysicsWorld::Impl::bodyOf(r.handle());
  return b && b->kind == BodyKind::Dynamic ? b->rb.get() : nullptr;
}

}  // namespace

PhysicsWorld::Impl& PhysicsWorld::implOf(Component& c) {
  return *c.gameObject().engine().subsystem<PhysicsWorld>().impl_;
}

// ------------------------------------------------------------------------ rigid bodies

void PhysicsWorld::kindChanged(Rigidbody& r) {
  if (Body* b = Impl::bodyOf(r.handle())) implOf(r).markDirty(b);
}

void PhysicsWorld::settingsChanged(Rigidbody& r) {
  Body* b = Impl::bodyOf(r.handle());
  if (!b || !b->rb || b->kind != BodyKind::Dynamic) return;
  Impl& w = implOf(r);
  w.applyDynamics(*b);
  w.applyGravity(*b);
  b->rb->activate(true);
}

Vec3 PhysicsWorld::velocity(const Rigidbody& r) {
  if (Body* b = Impl::bodyOf(r.handle()))
    return detail::toVec3(b->rb ? b->rb->getLinearVelocity() : btVector3(0, 0, 0));
  return Impl::wishesOf(r.handle()).velocity;
}

void PhysicsWorld::setVelocity(Rigidbody& r, const Vec3& v) {
  if (!acceptable(v, "velocity")) return;
  if (btRigidBody* rb = simulated(r)) {
    rb->setLinearVelocity(detail::toBt(v));
    rb->activate(true);
  } else if (!Impl::bodyOf(r.handle())) {
    Impl::wishesOf(r.handle()).velocity = v;
  }
}

Vec3 PhysicsWorld::angularVelocity(const Rigidbody& r) {
  if (Body* b = Impl::bodyOf(r.handle()))
    return detail::toVec3(b->rb ? b->rb->getAngularVelocity() : btVector3(0, 0, 0));
  return Impl::wishesOf(r.handle()).angularVelocity;
}

void PhysicsWorld::setAngularVelocity(Rigidbody& r, const Vec3& w) {
  if (!acceptable(w, "angular velocity")) return;
  if (btRigidBody* rb = simulated(r)) {
    rb->setAngularVelocity(detail::toBt(w));
    rb->activate(true);
  } else if (!Impl::bodyOf(r.handle())) {
    Impl::wishesOf(r.handle()).angularVelocity = w;
  }
}

void PhysicsWorld::addForce(Rigidbody& r, const Vec3& f, ForceMode mode) {
  if (!acceptable(f, "force")) return;
  btRigidBody* rb = simulated(r);
  if (Impl::bodyOf(r.handle()) && !rb) return;  // kinematic: forces do nothing
  detail::RigidbodyHandle::Wishes& wish = Impl::wishesOf(r.handle());
  const float m = r.mass() > 0 ? r.mass() : 1e-7f;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      const Vec3 force = mode == ForceMode::Force ? f : f * m;
      if (rb) {
        // A sleeping body would drop the force: Bullet clears forces of every body each step
        // but integrates only awake ones.
        rb->activate(true);
        rb->applyCentralForce(detail::toBt(force));
      } else {
        wish.force += force;
      }
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      const Vec3 dv = mode == ForceMode::Impulse ? f / m : f;
      if (rb) {
        rb->activate(true);
        rb->setLinearVelocity(rb->getLinearVelocity() + detail::toBt(dv) * rb->getLinearFactor());
      } else {
        wish.velocity += dv;
      }
      break;
    }
  }
}

void PhysicsWorld::addTorque(Rigidbody& r, const Vec3& t, ForceMode mode) {
  if (!acceptable(t, "torque")) return;
  btRigidBody* rb = simulated(r);
  if (Impl::bodyOf(r.handle()) && !rb) return;
  detail::RigidbodyHandle::Wishes& wish = Impl::wishesOf(r.handle());
  if (rb) rb->activate(true);
  switch (mode) {
    case ForceMode::Force:
      if (rb) rb->applyTorque(detail::toBt(t));
      else wish.torque += t;
      break;
    case ForceMode::Acceleration:
      if (rb) rb->applyTorque(physics::inertiaTimes(*rb, detail::toBt(t)));
      else wish.angularAcceleration += t;
      break;
    case ForceMode::Impulse:
      if (rb) rb->applyTorqueImpulse(detail::toBt(t));
      else wish.torqueImpulse += t;
      break;
    case ForceMode::VelocityChange:
      if (rb) rb->setAngularVelocity(rb->getAngularVelocity() + detail::toBt(t) * rb->getAngularFactor());
      else wish.angularVelocity += t;
      break;
  }
}

bool PhysicsWorld::isSleeping(const Rigidbody& r) {
  Body* b = Impl::bodyOf(r.handle());
  return b && b->rb && !b->rb->isActive();
}

void PhysicsWorld::wakeUp(Rigidbody& r) {
  Body* b = Impl::bodyOf(r.handle());
  if (b && b->rb) b->rb->activate(true);
}

// ------------------------------------------------------------------------ colliders

void PhysicsWorld::shapeChanged(Collider& c) {
  Body* b = Impl::bodyOf(c.handle());
  if (!b) return;
  Impl& w = implOf(c);
  const bool trigger = b->kind == BodyKind::Trigger;
  if (trigger != c.isTrigger()) {
    // Solid and trigger colliders live in different bodies: place it again.
    w.detach(c);
    w.attach(c);
  } else {
    w.markDirty(b);
  }
}

void PhysicsWorld::materialChanged(Collider& c) {
  if (Body* b = Impl::bodyOf(c.handle())) implOf(c).markDirty(b);
}

Rigidbody* PhysicsWorld::attachedRigidbody(const Collider& c) {
  if (Body* b = Impl::bodyOf(c.handle())) {
    return b->kind == BodyKind::Dynamic || b->kind == BodyKind::Kinematic || b->kind == BodyKind::Trigger
               ? b->rigidbody
               : nullptr;
  }
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (auto* r = t->gameObject().getComponent<Rigidbody>()) return r;
  return nullptr;
}

}  // namespace tt
