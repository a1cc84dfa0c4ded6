// Making, placing and rebuilding the world's bodies for the physics components switched on,
// changed or switched off since the last step. Bodies are made in the order their components
// came (rigid bodies first, then colliders): Bullet's results depend on that order.
#include "platform/physics/world_impl.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cassert>
#include <cmath>

namespace tt {

using detail::Body;
using detail::BodyKind;

namespace {

// Scale is left out, because a Bullet pose holds only rotation and position; makeShape puts the
// scale into the shape's size.
btTransform poseOf(const Transform& t) {
  return btTransform(detail::toBt(t.rotation()), detail::toBt(t.position()));
}

// The caller owns the shape. Sizes are full lengths, scaled without their sign and then halved for
// Bullet: a box 2 wide under scale -3 becomes 6 wide, with a half extent of 3.
std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, const Vec3& lossy) {
  // A zero or negative size would make a degenerate shape that Bullet cannot collide.
  constexpr float kMin = 1e-4f;
  const Vec3 s = glm::abs(lossy);
  auto pos = [&](float v) { return std::max(std::fabs(v), kMin); };
  switch (d.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(pos(d.size.x * s.x) / 2, pos(d.size.y * s.y) / 2, pos(d.size.z * s.z) / 2));
    case ShapeKind::Sphere:
      // A sphere cannot stretch, so the largest scale decides: radius 0.5 under scale (1, 2, 1)
      // gives radius 1.
      return std::make_unique<btSphereShape>(pos(d.radius * std::max({s.x, s.y, s.z})));
    case ShapeKind::Cylinder: {
      const float r = pos(d.radius * std::max(s.x, s.z));
      return std::make_unique<btCylinderShape>(btVector3(r, pos(d.height * s.y) / 2, r));
    }
    case ShapeKind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float along = s[axis];
      // The radius follows the larger scale of the two axes across the capsule; the scale along it
      // changes only the height.
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z)
                                                                      : std::max(s.x, s.y);
      const float r = pos(d.radius * across);
      // Bullet's height is the straight part between the two half spheres.
      const float straight = std::max(std::fabs(d.height * along) - 2 * r, 0.0f);
      // Height 2 with radius 0.5 leaves a straight part of 1. Height 0.8 would leave -0.2, which
      // is held at 0, so the capsule becomes a sphere.
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------ bookkeeping

Body* PhysicsWorld::Impl::newBody(BodyKind kind, GameObject& object) {
  // The new body has no btRigidBody until build runs. The returned pointer stays good while the
  // list grows or is reordered, since the list holds unique_ptrs and only those move.
  auto b = std::make_unique<Body>();
  b->id = nextId++;
  b->kind = kind;
  b->object = &object;
  b->index = static_cast<uint32_t>(bodies.size());
  bodies.push_back(std::move(b));
  return bodies.back().get();
}

// The flag keeps a body from being queued twice, so several changes between two steps cost one
// rebuild.
void PhysicsWorld::Impl::markDirty(Body* b) {
  if (b->dirty) return;
  b->dirty = true;
  dirty.push_back(b);
}

// While events are being delivered the Bullet world is left as it is and the removal is queued.
// inWorld drops at once either way, so a second call does nothing.
void PhysicsWorld::Impl::removeFromBullet(Body* b) {
  if (!b->inWorld) return;
  b->inWorld = false;
  if (delivering)
    deferredRemovals.push_back(b->rb.get());
  else
    world.removeRigidBody(b->rb.get());
}

void PhysicsWorld::Impl::removeBody(Body* b) {
  removeFromBullet(b);
  contacts.endPairsOf(b);
  b->alive = false;
  // flush empties the graveyard before it walks the dirty list, so a pointer left here would
  // dangle.
  if (b->dirty) eraseValue(dirty, b);
  const uint32_t i = b->index;
  std::unique_ptr<Body> keep = std::move(bodies[i]);
  // The last body fills the gap: removing index 1 of 4 moves body 3 into slot 1, and its index has
  // to follow. This changes the order of the list, so loops that remove bodies must look at the
  // same slot again.
  if (i + 1 != bodies.size()) {
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  // Kept alive instead of freed, because a deferred removal may still point at its btRigidBody.
  graveyard.push_back(std::move(keep));
}

// ------------------------------------------------------------------------ components coming and going

void PhysicsWorld::Impl::attach(Rigidbody& r) {
  // Only queues; the body is made in the next flush. A component that is already queued or has a
  // body is left alone, so repeated calls do no harm.
  if (bodyOf(r.handle()) || queued(r.handle())) return;
  queued(r.handle()) = true;
  pendingRigidbodies.push_back(&r);
}

void PhysicsWorld::Impl::attach(Collider& c) {
  if (bodyOf(c.handle()) || queued(c.handle())) return;
  queued(c.handle()) = true;
  pendingColliders.push_back(&c);
}

// The collider may be waiting in the queue, placed in a body, or neither; each case is undone
// here, and a later attach starts afresh.
void PhysicsWorld::Impl::detach(Collider& c) {
  if (queued(c.handle())) {
    queued(c.handle()) = false;
    eraseValue(pendingColliders, &c);
  }
  Body* b = bodyOf(c.handle());
  if (!b) return;
  bodyOf(c.handle()) = nullptr;
  // Static and trigger bodies hold exactly one collider, so they go with it. A rigid body's own
  // body outlives its colliders and is rebuilt without this one.
  if (b->kind == BodyKind::Static || b->kind == BodyKind::Trigger) {
    removeBody(b);
  } else {
    // Keep the other children's indexes until the rebuild.
    b->colliders[size_t(childOf(c.handle()))] = nullptr;
    markDirty(b);
  }
  childOf(c.handle()) = -1;
}

void PhysicsWorld::Impl::detach(Rigidbody& r) {
  if (queued(r.handle())) {
    queued(r.handle()) = false;
    eraseValue(pendingRigidbodies, &r);
  }
  Body* b = bodyOf(r.handle());
  if (!b) return;
  // Cleared before the next flush places the colliders again, since nearestRigidbody accepts only
  // a Rigidbody that has a body and must pass over this one.
  bodyOf(r.handle()) = nullptr;
  std::vector<Collider*> colliders;
  colliders.swap(b->colliders);
  for (Collider* c : colliders)
    if (c) b->colliders.push_back(c);  // still named in the exits owed to its partners
  removeBody(b);
  // Its colliders stay in the scene: they find another rigid body above them or turn static.
  for (Collider* c : colliders) {
    if (!c) continue;
    // attach turns away a collider that still has a body, so the link has to go first.
    bodyOf(c->handle()) = nullptr;
    childOf(c->handle()) = -1;
    if (usable(*c)) attach(*c);
  }
  // Triggers that rode with it: placed again (as plain static triggers, or under another).
  for (size_t i = 0; i < bodies.size(); ++i) {
    Body* t = bodies[i].get();
    if (t->kind != BodyKind::Trigger || t->rigidbody != &r) continue;
    Collider* c = t->colliders.empty() ? nullptr : t->colliders[0];
    t->rigidbody = nullptr;
    if (c) {
      detach(*c);  // removes t: bodies[i] now holds another body
      // At i = 0 this wraps round to the largest size_t, and the loop's ++i brings it back to 0.
      // attach only queues, so the list does not grow during the loop.
      --i;
      if (usable(*c)) attach(*c);
    }
  }
}

// ------------------------------------------------------------------------ building bodies

Rigidbody* PhysicsWorld::Impl::nearestRigidbody(Collider& c) {
  // Starts at the collider's own object and climbs through the parents. A Rigidbody without a body
  // is passed over, which is why flush creates the rigid bodies before it places colliders.
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (auto* r = t->gameObject().getComponent<Rigidbody>())
      if (bodyOf(r->handle())) return r;
  return nullptr;
}

void PhysicsWorld::Impl::createRigidbodyBody(Rigidbody& r) {
  // Checked again here, because the component may have changed between being queued and this
  // flush.
  if (!usable(r)) return;
  Body* b = newBody(r.isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic, r.gameObject());
  b->rigidbody = &r;
  bodyOf(r.handle()) = b;
  // Colliders that were static until now (a Rigidbody added at run time) join this body.
  adoptColliders(r, r.gameObject());
  markDirty(b);
}

void PhysicsWorld::Impl::adoptColliders(Rigidbody& r, GameObject& o) {
  for (auto& comp : o.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || !bodyOf(c->handle())) continue;
    Body* cb = bodyOf(c->handle());
    const bool riding = cb->kind == BodyKind::Trigger && cb->rigidbody == nullptr;
    if (cb->kind == BodyKind::Static || riding) {
      // Detaching first is what lets attach queue the collider again; its old body goes, and
      // placeCollider then looks for the nearest rigid body anew.
      detach(*c);
      attach(*c);  // placed in this flush, after the rigid bodies
    }
  }
  for (Transform* ch : o.transform().children()) {
    GameObject& g = ch->gameObject();
    if (auto* other = g.getComponent<Rigidbody>(); other && other != &r) continue;
    adoptColliders(r, g);
  }
}

void PhysicsWorld::Impl::placeCollider(Collider& c) {
  if (!usable(c) || bodyOf(c.handle())) return;
  Rigidbody* r = nearestRigidbody(c);
  Body* b;
  // A trigger gets a body of its own even under a Rigidbody and only notes which one it rides
  // with: Bullet's no-contact-response flag covers a whole body, so sharing would make the solid
  // colliders pass through things too.
  if (c.isTrigger()) {
    b = newBody(BodyKind::Trigger, c.gameObject());
    b->rigidbody = r;
    b->colliders.push_back(&c);
  } else if (r) {
    b = bodyOf(r->handle());
    b->colliders.push_back(&c);
  } else {
    b = newBody(BodyKind::Static, c.gameObject());
    b->colliders.push_back(&c);
  }
  bodyOf(c.handle()) = b;
  // The index counts slots emptied by detach as well: after three slots with one null, the new
  // collider is child 3. build closes the gaps and numbers them again.
  childOf(c.handle()) = int(b->colliders.size()) - 1;
  markDirty(b);
}

// The order matters: rigid bodies first, then the colliders that look for them, and last one build
// for each body that changed.
void PhysicsWorld::Impl::flush() {
  // Frees bodies removed before this flush. Those removed during it, as when adoptColliders moves
  // a collider, stay until the next one.
  graveyard.clear();
  if (!pendingRigidbodies.empty()) {
    // Swapped out: creating a body may queue colliders again, never rigid bodies.
    std::vector<Rigidbody*> list;
    list.swap(pendingRigidbodies);
    for (Rigidbody* r : list) {
      queued(r->handle()) = false;
      createRigidbodyBody(*r);
    }
  }
  if (!pendingColliders.empty()) {
    std::vector<Collider*> list;
    list.swap(pendingColliders);
    for (Collider* c : list) {
      queued(c->handle()) = false;
      placeCollider(*c);
    }
  }
  if (!dirty.empty()) {
    for (Body* b : dirty) {
      b->dirty = false;
      if (b->alive) build(*b);
    }
    dirty.clear();
  }
}

btTransform PhysicsWorld::Impl::colliderFrame(const Body& b, Collider& c, Vec3& scaleOut) const {
  const Transform& ct = c.transform();
  scaleOut = ct.lossyScale();
  // The centre is scaled by hand because the poses used below carry no scale.
  const Vec3 offset = c.center() * scaleOut;
  if (&ct == &b.object->transform()) return btTransform(btQuaternion::getIdentity(), detail::toBt(offset));
  const Transform& bt = b.object->transform();
  const Quat inv = glm::inverse(bt.rotation());
  // Through world space and back into the body's frame: with no rotation, a collider object at x =
  // 5 with offset 0.5 under a body at x = 2 lands at 3.5.
  const Vec3 world = ct.position() + ct.rotation() * offset;
  return btTransform(detail::toBt(inv * ct.rotation()), detail::toBt(inv * (world - bt.position())));
}

// Serves both the first build and each rebuild. Run during delivery, it would queue the body's
// removal and still add it again, and the late removal would then take out the rebuilt body.
void PhysicsWorld::Impl::build(Body& b) {
  assert(b.alive);
  assert(!delivering && "bodies are rebuilt between steps, never while events go out");
  if (b.inWorld) contacts.wakePartners(b);
  // Out of the world before shape, mass and flags change, because Bullet files a body by its
  // group, mask and flags when it is added.
  removeFromBullet(&b);
  if (b.kind == BodyKind::Dynamic || b.kind == BodyKind::Kinematic)
    b.kind = b.rigidbody->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;

  // Compact the colliders that left since the last build.
  b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), nullptr), b.colliders.end());
  // Each childOf has to equal the child's index in the compound, since colliderOf finds the
  // collider of a contact by that number.
  for (size_t i = 0; i < b.colliders.size(); ++i) childOf(b.colliders[i]->handle()) = int(i);

  // Shapes.
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  // A single collider needs no compound: its offset moves the body frame instead, so Bullet's
  // centre of mass lies at the collider's centre. With several colliders local stays the identity
  // and each child carries its own frame.
  btTransform local = btTransform::getIdentity();
  float friction = 0, bounce = 0;
  if (b.colliders.empty()) {
    shape = std::make_unique<btEmptyShape>();
  } else if (b.colliders.size() == 1) {
    Collider& c = *b.colliders[0];
    Vec3 s;
    local = colliderFrame(b, c, s);
    shape = makeShape(c.shape(), s);
    friction = c.friction();
    bounce = c.bounciness();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
    for (Collider* c : b.colliders) {
      Vec3 s;
      const btTransform f = colliderFrame(b, *c, s);
      parts.push_back(makeShape(c->shape(), s));
      compound->addChildShape(f, parts.back().get());
      friction += c->friction();
      bounce += c->bounciness();
    }
    // A Bullet body has one friction and one restitution, so the colliders share the mean: 0.2 and
    // 0.6 give 0.4.
    friction /= float(b.colliders.size());
    bounce /= float(b.colliders.size());
    shape = std::move(compound);
  }
  b.local = local;
  b.localInverse = local.inverse();
  b.hasLocal = !(local.getOrigin().isZero() && local.getRotation() == btQuaternion::getIdentity());

  const btTransform pose = poseOf(b.object->transform()) * local;
  // A rebuild keeps the btRigidBody, and with it the velocity of a body in flight; only its shape
  // is exchanged.
  const bool fresh = !b.rb;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
  } else {
    b.rb->setCollisionShape(shape.get());
  }
  b.parts.swap(parts);
  b.shape.swap(shape);  // the old shapes go now that nothing uses them

  btRigidBody& rb = *b.rb;
  rb.setWorldTransform(pose);
  // Set together with the world transform, or Bullet would read the difference between the two as
  // motion of a kinematic body.
  rb.setInterpolationWorldTransform(pose);
  rb.setFriction(friction);
  rb.setRestitution(bounce);
  applyDynamics(b);
  physics::sweepFastMotion(rb, b.kind == BodyKind::Dynamic);
  // After applyDynamics, because the stored impulses and torques need the mass and inertia it
  // sets.
  if (fresh && b.kind == BodyKind::Dynamic) takeWishes(b);

  // Read after applyDynamics, since setMassProps with mass 0 sets the static flag itself. The
  // three kind flags are cleared so that none stays from an earlier kind.
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  using namespace detail;
  // Two bodies pair only if each one's mask holds the other's group. A plain trigger's mask is 1 +
  // 16 + 8 = 25, which lacks kFixed (2), so shelves stay unnoticed; a trigger riding with a rigid
  // body has 31 and does meet them.
  switch (b.kind) {
    case BodyKind::Dynamic:
      b.group = kDynamic;
      b.mask = b.colliders.empty() ? 0 : kAllGroups;
      break;
    case BodyKind::Kinematic:
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.group = kKinematic;
      b.mask = kDynamic | kTrigger | kTriggerRb;
      break;
    case BodyKind::Static:
      flags |= b.moved ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      b.group = kFixed;
      b.mask = kDynamic | kTriggerRb;
      break;
    case BodyKind::Trigger:
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE |
               (b.moved ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
      b.group = b.rigidbody ? kTriggerRb : kTrigger;
      b.mask = b.rigidbody ? kAllGroups : kDynamic | kKinematic | kTriggerRb;
      break;
  }
  rb.setCollisionFlags(flags);
  // The btRigidBody may have been dynamic before this build and would keep its old speed.
  if (b.kind != BodyKind::Dynamic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  if (b.kind == BodyKind::Dynamic) b.moved = false;  // animated no more, once simulated
  // The flags have to be final by now: Bullet reads them here to put statics to sleep and to hand
  // out gravity.
  world.addRigidBody(&rb, b.group, b.mask);
  b.inWorld = true;
  // addRigidBody gives every non-static body the world's gravity.
  applyGravity(b);
  if (b.moved) rb.forceActivationState(DISABLE_DEACTIVATION);
  // Bullet skips pairs of two inactive objects, so a new static trigger (asleep from the
  // start, as statics are) would not notice a sleeping body already inside it.
  else if (b.kind == BodyKind::Trigger) rb.forceActivationState(ACTIVE_TAG);
  else if (b.kind == BodyKind::Dynamic) {
    rb.forceActivationState(ACTIVE_TAG);  // over DISABLE_DEACTIVATION from kinematic days
    rb.activate(true);
  }
  b.preVelocity = rb.getLinearVelocity();
  // Records the transform this build matched, so that a later change of version or scale can be
  // told from it.
  b.version = b.object->transform().version();
  b.scale = b.object->transform().lossyScale();
}

// Hands over the velocities and forces stored on the handle. The velocities come first, because
// setting them after the torque impulse would wipe out what it added.
void PhysicsWorld::Impl::takeWishes(Body& b) {
  detail::RigidbodyHandle::Wishes& p = wishesOf(b.rigidbody->handle());
  btRigidBody& rb = *b.rb;
  rb.setLinearVelocity(detail::toBt(p.velocity));
  rb.setAngularVelocity(detail::toBt(p.angularVelocity));
  rb.applyTorqueImpulse(detail::toBt(p.torqueImpulse));
  rb.applyCentralForce(detail::toBt(p.force));
  rb.applyTorque(detail::toBt(p.torque) + physics::inertiaTimes(rb, detail::toBt(p.angularAcceleration)));
  // Emptied so that the same wishes are not applied a second time.
  p = detail::RigidbodyHandle::Wishes{};
}

void PhysicsWorld::Impl::applyDynamics(Body& b) {
  btRigidBody& rb = *b.rb;
  if (b.kind != BodyKind::Dynamic) {
    // Mass 0 is Bullet's sign for a body that forces cannot move.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    return;
  }
  Rigidbody& r = *b.rigidbody;
  float mass = r.mass();
  // Written as !(mass > 0) so that NaN is caught as well; infinity needs the second test.
  if (!(mass > 0) || !std::isfinite(mass)) {
    detail::warnOnce(b.warned, "Rigidbody on '" + b.object->path() + "': mass " + std::to_string(mass) +
                           " is not a positive number; using 1e-7 kg");
    mass = 1e-7f;
  }
  // Without colliders there is no shape to measure, and zero inertia would keep torque from
  // turning the body. A solid ball has 2/5 of mass times radius squared, so radius 0.5 gives 0.1
  // times the mass.
  btVector3 inertia(0, 0, 0);
  if (b.colliders.empty())
    inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of 0.5 m radius
  else
    rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
  rb.setMassProps(mass, inertia);
  // Refreshes the world-space inertia that takeWishes relies on when it applies torque.
  rb.updateInertiaTensor();
  rb.setDamping(physics::damping(r.drag(), stepSeconds), physics::damping(r.angularDrag(), stepSeconds));
  const int c = r.constraints();
  // A factor of 0 blocks motion along that world axis: FreezePositionY alone gives (1, 0, 1).
  rb.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1,
                               c & FreezePositionZ ? 0 : 1));
  rb.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1,
                                c & FreezeRotationZ ? 0 : 1));
}

void PhysicsWorld::Impl::applyGravity(Body& b) {
  btRigidBody& rb = *b.rb;
  if (b.kind != BodyKind::Dynamic) return;
  const bool on = b.rigidbody->useGravity();
  int flags = rb.getFlags();
  // The flag keeps Bullet from giving the body world gravity again, but does not clear what it
  // already has, so the gravity is also set outright below.
  rb.setFlags(on ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(on ? world.getGravity() : btVector3(0, 0, 0));
}

}  // namespace tt
