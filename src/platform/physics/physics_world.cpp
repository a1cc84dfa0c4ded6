#include "platform/physics/physics_world.h"

#include "platform/core/log.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contacts.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_settings.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace tt {

using detail::Body;
using detail::BodyKind;

namespace {

bool finite(const Vec3& v) { return isFinite(v); }
bool finite(const Quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// World pose without scale: a Bullet transform carries none, so scale goes into the shapes and
// their offsets instead.
btTransform poseOf(const Transform& t) {
  return btTransform(detail::toBt(t.rotation()), detail::toBt(t.position()));
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, const Vec3& lossy) {
  // A zero or negative size would make a degenerate shape that Bullet cannot collide.
  constexpr float kMin = 1e-4f;
  // A mirrored object has a negative scale; the shape takes its magnitude.
  const Vec3 s = glm::abs(lossy);
  auto pos = [&](float v) { return std::max(std::fabs(v), kMin); };
  switch (d.kind) {
    case ShapeKind::Box:
      // Bullet takes half extents: a size of 2 at scale 3 is an edge of 6 and is passed as 3.
      return std::make_unique<btBoxShape>(
          btVector3(pos(d.size.x * s.x) / 2, pos(d.size.y * s.y) / 2, pos(d.size.z * s.z) / 2));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(pos(d.radius * std::max({s.x, s.y, s.z})));
    case ShapeKind::Cylinder: {
      const float r = pos(d.radius * std::max(s.x, s.z));
      return std::make_unique<btCylinderShape>(btVector3(r, pos(d.height * s.y) / 2, r));
    }
    case ShapeKind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float along = s[axis];
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z)
                                                                      : std::max(s.x, s.y);
      const float r = pos(d.radius * across);
      // Bullet's height is the straight part between the two half spheres.
      const float straight = std::max(std::fabs(d.height * along) - 2 * r, 0.0f);
      // With radius 0.5 and height 2 at scale 1 the straight part is 2 - 1 = 1. With the height
      // scaled by 0.4 it would be 0.8 - 1, so it is held at 0 and the capsule becomes a sphere.
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
  }
  return nullptr;
}

// What a ray or sphere cast met, as the game sees it: the collider (of a compound body, the
// child's), its body and object. False for a body part no collider stands for any more.
bool hitOf(const btCollisionObject* object, int child, const btVector3& point, const btVector3& normal,
           float distance, RaycastHit& hit) {
  auto* b = static_cast<Body*>(object->getUserPointer());
  hit.collider = b->colliderOf(b->colliders.size() > 1 ? child : -1);
  if (!hit.collider) return false;
  hit.rigidbody = b->owner();
  hit.gameObject = &hit.collider->gameObject();
  hit.point = detail::toVec3(point);
  hit.normal = detail::toVec3(normal.normalized());
  hit.distance = distance;
  return true;
}

void warnOnce(bool& flag, const std::string& what) {
  if (flag) return;
  flag = true;
  tt::log::warn("physics: %s\n", what.c_str());
}

}  // namespace

// ------------------------------------------------------------------------------------- Impl

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e)
      : engine(e),
        dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config) {
    physics::applyWorldSettings(world);
  }

  // The body lists are declared after the world and so are destroyed before it; taking the bodies
  // out first keeps Bullet from holding pointers to freed ones.
  ~Impl() {
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->rb.get());
    for (auto& b : graveyard)
      if (b->inWorld) world.removeRigidBody(b->rb.get());
  }

  Engine& engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics::World world;

  std::vector<std::unique_ptr<Body>> bodies;     // live, unordered
  std::vector<std::unique_ptr<Body>> graveyard;  // removed; freed at the next flush
  uint32_t nextId = 1;
  long long steps = 0;

  std::vector<Rigidbody*> pendingRigidbodies;
  std::vector<Collider*> pendingColliders;
  std::vector<Body*> dirty;

  detail::Contacts contacts;  // touching pairs and their events

  // While events are delivered, Bullet removals wait, so the manifolds being read stay valid.
  bool delivering = false;
  std::vector<btRigidBody*> deferredRemovals;

  // ---------------------------------------------------------------- bookkeeping

  Body* newBody(BodyKind kind, GameObject& object) {
    auto b = std::make_unique<Body>();
    // Ids keep counting up while indexes are reused, so a pair key made from two ids cannot match
    // a later body that took the same slot.
    b->id = nextId++;
    b->kind = kind;
    b->object = &object;
    b->index = static_cast<uint32_t>(bodies.size());
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }

  // The flag keeps a body in the queue once, however many of its settings change before the next
  // flush.
  void markDirty(Body* b) {
    if (b->dirty) return;
    b->dirty = true;
    dirty.push_back(b);
  }

  // inWorld drops at once even when Bullet's own removal has to wait, so a second call cannot
  // queue the same body twice.
  void removeFromBullet(Body* b) {
    if (!b->inWorld) return;
    b->inWorld = false;
    if (delivering)
      deferredRemovals.push_back(b->rb.get());
    else
      world.removeRigidBody(b->rb.get());
  }

  // The order matters: endPairsOf() still reads the body's object and colliders to fill in the
  // exits it owes. The Body itself is kept in the graveyard, since events being delivered and
  // deferredRemovals may name it.
  void removeBody(Body* b) {
    removeFromBullet(b);
    contacts.endPairsOf(b);
    b->alive = false;
    if (b->dirty) eraseValue(dirty, b);
    const uint32_t i = b->index;
    std::unique_ptr<Body> keep = std::move(bodies[i]);
    // The last body fills the gap and learns its new index. Removing index 1 of four moves body 3
    // to slot 1; when the removed body is itself the last, there is nothing to move.
    if (i + 1 != bodies.size()) {
      bodies[i] = std::move(bodies.back());
      bodies[i]->index = i;
    }
    bodies.pop_back();
    graveyard.push_back(std::move(keep));
  }

  static bool usable(const Component& c) {
    return c.isActiveAndEnabled() && !c.destroyRequested() && !c.gameObject().destroyRequested();
  }

  template <class T>
  static void eraseValue(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
  }

  // ---------------------------------------------------------------- components coming and going

  void attach(Rigidbody& r) {
    // A collider or Rigidbody is queued or linked, never both, so switching on twice makes no
    // second body. The body itself is made in flush().
    if (r.link_.body || r.link_.pending) return;
    r.link_.pending = true;
    pendingRigidbodies.push_back(&r);
  }

  void attach(Collider& c) {
    if (c.link_.body || c.link_.pending) return;
    c.link_.pending = true;
    pendingColliders.push_back(&c);
  }

  void detach(Collider& c) {
    if (c.link_.pending) {
      c.link_.pending = false;
      eraseValue(pendingColliders, &c);
    }
    Body* b = c.link_.body;
    if (!b) return;
    c.link_.body = nullptr;
    // These kinds hold exactly one collider, so the body goes with it. Its list is left as it is,
    // because removeBody() reads the collider from there for the owed exits.
    if (b->kind == BodyKind::Static || b->kind == BodyKind::Trigger) {
      removeBody(b);
    } else {
      // Keep the other children's indexes until the rebuild.
      b->colliders[size_t(c.link_.child)] = nullptr;
      // The shared body lives on without this shape; build() drops the null entry and renumbers
      // the rest.
      markDirty(b);
    }
    c.link_.child = -1;
  }

  void detach(Rigidbody& r) {
    if (r.link_.pending) {
      r.link_.pending = false;
      eraseValue(pendingRigidbodies, &r);
    }
    Body* b = r.link_.body;
    if (!b) return;
    r.link_.body = nullptr;
    std::vector<Collider*> colliders;
    // The full list is kept aside because the colliders must be queued again after the body is
    // gone, while the body gets back the entries that are not null.
    colliders.swap(b->colliders);
    for (Collider* c : colliders)
      if (c) b->colliders.push_back(c);  // still named in the exits owed to its partners
    removeBody(b);
    // Its colliders stay in the scene: they find another rigid body above them or turn static.
    for (Collider* c : colliders) {
      if (!c) continue;
      // The link must be cleared before attach(), which ignores a collider that still has a body.
      c->link_.body = nullptr;
      c->link_.child = -1;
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
        // Stepping back makes the loop look at the body swapped into this slot. At i = 0 the
        // unsigned index wraps round, and the loop's ++i brings it back to 0.
        --i;
        if (usable(*c)) attach(*c);
      }
    }
  }

  // ---------------------------------------------------------------- building bodies

  static Rigidbody* nearestRigidbody(Collider& c) {
    // A Rigidbody without a body, such as one that is switched off, is passed over and the search
    // goes on above it.
    for (Transform* t = &c.transform(); t; t = t->parent())
      if (auto* r = t->gameObject().getComponent<Rigidbody>())
        if (r->link_.body) return r;
    return nullptr;
  }

  void createRigidbodyBody(Rigidbody& r) {
    // It may have been marked for destruction while it waited in the queue.
    if (!usable(r)) return;
    Body* b = newBody(r.isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic, r.gameObject());
    b->rigidbody = &r;
    r.link_.body = b;
    // Colliders that were static until now (a Rigidbody added at run time) join this body.
    adoptColliders(r, r.gameObject());
    markDirty(b);
  }

  void adoptColliders(Rigidbody& r, GameObject& o) {
    for (auto& comp : o.components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (!c || !c->link_.body) continue;
      Body* cb = c->link_.body;
      // A free trigger has no rigid body yet and may gain this one. A trigger that already rides
      // with a body is left alone.
      const bool riding = cb->kind == BodyKind::Trigger && cb->rigidbody == nullptr;
      if (cb->kind == BodyKind::Static || riding) {
        detach(*c);
        attach(*c);  // placed in this flush, after the rigid bodies
      }
    }
    for (Transform* ch : o.transform().children()) {
      GameObject& g = ch->gameObject();
      // Another Rigidbody below owns its own part of the hierarchy, so the descent stops there.
      if (auto* other = g.getComponent<Rigidbody>(); other && other != &r) continue;
      adoptColliders(r, g);
    }
  }

  void placeCollider(Collider& c) {
    if (!usable(c) || c.link_.body) return;
    Rigidbody* r = nearestRigidbody(c);
    Body* b;
    // A trigger gets a body of its own even under a Rigidbody, because Bullet's no-contact flag
    // applies to a whole body and would stop the solid shapes from colliding too.
    if (c.isTrigger_) {
      b = newBody(BodyKind::Trigger, c.gameObject());
      b->rigidbody = r;
      b->colliders.push_back(&c);
    } else if (r) {
      b = r->link_.body;
      b->colliders.push_back(&c);
    } else {
      b = newBody(BodyKind::Static, c.gameObject());
      b->colliders.push_back(&c);
    }
    c.link_.body = b;
    // The index follows the order in the list, which build() also uses for the compound's
    // children.
    c.link_.child = int(b->colliders.size()) - 1;
    markDirty(b);
  }

  // Rigid bodies come before colliders because nearestRigidbody() accepts only those that already
  // have a body. Building comes last, so a Rigidbody with three new colliders is marked four times
  // but built once.
  void flush() {
    graveyard.clear();
    if (!pendingRigidbodies.empty()) {
      // Swapped out: creating a body may queue colliders again, never rigid bodies.
      std::vector<Rigidbody*> list;
      list.swap(pendingRigidbodies);
      for (Rigidbody* r : list) {
        r->link_.pending = false;
        createRigidbodyBody(*r);
      }
    }
    if (!pendingColliders.empty()) {
      std::vector<Collider*> list;
      list.swap(pendingColliders);
      for (Collider* c : list) {
        c->link_.pending = false;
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

  // The body frame of one collider relative to the body's object frame (unscaled).
  btTransform colliderFrame(const Body& b, Collider& c, Vec3& scaleOut) const {
    const Transform& ct = c.transform();
    scaleOut = ct.lossyScale();
    // The centre is in local units, so it is scaled here: (0, 1, 0) at a scale of 2 lies 2 m from
    // the origin along the object's y.
    const Vec3 offset = c.center_ * scaleOut;
    if (&ct == &b.object->transform()) return btTransform(btQuaternion::getIdentity(), detail::toBt(offset));
    const Transform& bt = b.object->transform();
    const Quat inv = glm::inverse(bt.rotation());
    // The collider's place is found in world space and then turned into the body's frame. With
    // neither object rotated and no centre offset, a collider at x = 3 under a body at x = 1 gets
    // x = 2.
    const Vec3 world = ct.position() + ct.rotation() * offset;
    return btTransform(detail::toBt(inv * ct.rotation()), detail::toBt(inv * (world - bt.position())));
  }

  // Makes the Bullet body, or refits the existing one, from the current settings. The body keeps
  // its id and its touching pairs, so a contact that survives the rebuild goes on as a stay
  // instead of ending and starting again.
  void build(Body& b) {
    assert(b.alive);
    assert(!delivering && "bodies are rebuilt between steps, never while events go out");
    if (b.inWorld) contacts.wakePartners(b);
    // Out of the world before its shape, flags or filter change; adding it again below gives
    // Bullet a new broadphase entry with the new bounds, group and mask.
    removeFromBullet(&b);
    if (b.kind == BodyKind::Dynamic || b.kind == BodyKind::Kinematic)
      b.kind = b.rigidbody->isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic;

    // Compact the colliders that left since the last build.
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), nullptr), b.colliders.end());
    // A hit or contact reports a child number, so the numbers must match the list: when child 1 of
    // three has left, the old child 2 becomes child 1.
    for (size_t i = 0; i < b.colliders.size(); ++i) b.colliders[i]->link_.child = int(i);

    // Shapes.
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    btTransform local = btTransform::getIdentity();
    float friction = 0, bounce = 0;
    if (b.colliders.empty()) {
      // Bullet needs some shape even for a Rigidbody without colliders, which still moves and
      // falls.
      shape = std::make_unique<btEmptyShape>();
    } else if (b.colliders.size() == 1) {
      Collider& c = *b.colliders[0];
      Vec3 s;
      // A lone collider needs no compound: its offset becomes the body frame, so Bullet's centre
      // of mass lies at the collider's centre. A compound keeps its offsets in the children, and
      // its centre of mass is the object's origin.
      local = colliderFrame(b, c, s);
      shape = makeShape(c.shape(), s);
      friction = c.friction_;
      bounce = c.bounciness_;
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
      for (Collider* c : b.colliders) {
        Vec3 s;
        const btTransform f = colliderFrame(b, *c, s);
        parts.push_back(makeShape(c->shape(), s));
        compound->addChildShape(f, parts.back().get());
        friction += c->friction_;
        bounce += c->bounciness_;
      }
      // A Bullet body has one friction and one bounciness, so a compound takes the plain average:
      // 0.2 and 0.6 give 0.4.
      friction /= float(b.colliders.size());
      bounce /= float(b.colliders.size());
      shape = std::move(compound);
    }
    b.local = local;
    b.localInverse = local.inverse();
    b.hasLocal = !(local.getOrigin().isZero() && local.getRotation() == btQuaternion::getIdentity());

    const btTransform pose = poseOf(b.object->transform()) * local;
    // Keeping the same btRigidBody through later rebuilds preserves the velocity of a moving body.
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
    rb.setInterpolationWorldTransform(pose);
    rb.setFriction(friction);
    rb.setRestitution(bounce);
    // Needs the new shape in place, because the inertia is calculated from it.
    applyDynamics(b);
    physics::sweepFastMotion(rb, b.kind == BodyKind::Dynamic);
    // Only after the mass and inertia are set, since the impulse and the angular acceleration
    // depend on them.
    if (fresh && b.kind == BodyKind::Dynamic) takePending(b);

    // Cleared after applyDynamics(), because setMassProps() marks a body of zero mass as static;
    // the switch then sets what the kind really needs.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    using namespace detail;
    // A pair needs each side's mask to contain the other's group. A free trigger's mask is 1 | 16
    // | 8 = 25, which leaves out group 2, so static solids never enter it.
    switch (b.kind) {
      case BodyKind::Dynamic:
        b.group = kDynamic;
        // With no shape to touch anything, the body is kept out of every pair.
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
    if (b.kind != BodyKind::Dynamic) {
      // A body that was dynamic until now would otherwise carry its last speed into its new kind.
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (b.kind == BodyKind::Dynamic) b.moved = false;  // animated no more, once simulated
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
    // Contacts report the velocity from before the step, so a body built between steps needs a
    // starting value.
    b.preVelocity = rb.getLinearVelocity();
    // Pose and scale are matched now; without this the next sync() would take the same transform
    // for a new move.
    b.version = b.object->transform().version();
    b.scale = b.object->transform().lossyScale();
  }

  // What was asked of the Rigidbody before its body existed (mass and inertia are set now).
  void takePending(Body& b) {
    Rigidbody::Pending& p = b.rigidbody->pending_;
    btRigidBody& rb = *b.rb;
    rb.setLinearVelocity(detail::toBt(p.velocity));
    rb.setAngularVelocity(detail::toBt(p.angularVelocity));
    // After the velocities, because this adds to the angular velocity and setting that later would
    // wipe it out.
    rb.applyTorqueImpulse(detail::toBt(p.torqueImpulse));
    rb.applyCentralForce(detail::toBt(p.force));
    // Bullet takes no angular acceleration, so it is turned into the torque that causes it:
    // inertia times acceleration.
    rb.applyTorque(detail::toBt(p.torque) + physics::inertiaTimes(rb, detail::toBt(p.angularAcceleration)));
    // Cleared so that a later body for the same Rigidbody does not get the same push again.
    p = Rigidbody::Pending{};
  }

  // Mass, inertia, drag and constraints of a Rigidbody's body; zero mass for everything else.
  void applyDynamics(Body& b) {
    btRigidBody& rb = *b.rb;
    if (b.kind != BodyKind::Dynamic) {
      rb.setMassProps(0, btVector3(0, 0, 0));
      rb.updateInertiaTensor();
      return;
    }
    Rigidbody& r = *b.rigidbody;
    float mass = r.mass_;
    // Written as a negation so that NaN fails too, as every comparison with it is false.
    if (!(mass > 0) || !std::isfinite(mass)) {
      warnOnce(b.warned, "Rigidbody on '" + b.object->path() + "': mass " + std::to_string(mass) +
                             " is not a positive number; using 1e-7 kg");
      mass = 1e-7f;
    }
    btVector3 inertia(0, 0, 0);
    if (b.colliders.empty())
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a solid ball of 0.5 m radius
    else
      rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.updateInertiaTensor();
    rb.setDamping(physics::damping(r.drag_), physics::damping(r.angularDrag_));
    const int c = r.constraints();
    // A factor of 0 blocks an axis and 1 leaves it free: FreezePositionY alone gives (1, 0, 1).
    rb.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1,
                                 c & FreezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1,
                                  c & FreezeRotationZ ? 0 : 1));
  }

  void applyGravity(Body& b) {
    btRigidBody& rb = *b.rb;
    if (b.kind != BodyKind::Dynamic) return;
    const bool on = b.rigidbody->useGravity_;
    int flags = rb.getFlags();
    // Both steps are needed: the flag stops Bullet from handing this body the world's gravity
    // later, and setGravity() replaces the value it has now.
    rb.setFlags(on ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(on ? world.getGravity() : btVector3(0, 0, 0));
  }

  // ---------------------------------------------------------------- the step

  // Transforms moved since we last matched them teleport their bodies. `query`: called outside
  // a step (a ray cast), so broadphase bounds are brought up to date here.
  void sync(bool query) {
    // Comparing versions keeps this cheap for bodies whose transforms have not changed. Velocities
    // are noted after the teleports and before Bullet changes them; contact events read them as
    // the closing speed.
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body& b = *bodies[i];
      const uint64_t v = b.object->transform().version();
      if (v != b.version) teleport(b, v, query);
      if (!query && b.kind == BodyKind::Dynamic) b.preVelocity = b.rb->getLinearVelocity();
    }
  }

  void teleport(Body& b, uint64_t version, bool query) {
    // Recorded before the checks, so a bad position is looked at once and not again until the
    // transform changes.
    b.version = version;
    const Transform& t = b.object->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!finite(p) || !finite(q)) {
      warnOnce(b.warned, "'" + b.object->path() + "' was moved to a position that is not a number; "
                         "its body stays where it was");
      return;
    }
    // Bullet shapes are made for one scale, so a new scale needs new shapes. A body without
    // colliders has none to resize and simply moves.
    if (t.lossyScale() != b.scale && !b.colliders.empty()) {
      build(b);  // new sizes, and the new pose with them
      if (query) world.updateSingleAabb(b.rb.get());
      return;
    }
    btTransform x(detail::toBt(q), detail::toBt(p));
    if (b.hasLocal) x = x * b.local;
    btRigidBody& rb = *b.rb;
    const btTransform& now = rb.getWorldTransform();
    // A version can change while the pose ends up the same. Stopping here keeps a sleeping body
    // asleep and a static one from being treated as animated.
    if (x.getOrigin() == now.getOrigin() && x.getRotation() == now.getRotation()) return;
    rb.setWorldTransform(x);
    // Interpolation frame = new frame: Bullet derives no velocity for a kinematic body from a
    // teleport (the carried can moves with its parent, not twice).
    rb.setInterpolationWorldTransform(x);
    if (b.kind == BodyKind::Dynamic) {
      rb.activate(true);
    } else if (!b.moved) {
      // A static body that moves is animated from now on; Bullet wants those flagged kinematic
      // and never deactivated, or bodies resting on it would sleep in mid-air.
      b.moved = true;
      if (b.kind != BodyKind::Kinematic) {
        // Bullet sorts bodies into static and non-static when they are added, so the changed flag
        // takes effect by removing and adding it again. A kinematic Rigidbody already has that
        // flag.
        world.removeRigidBody(&rb);
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        world.addRigidBody(&rb, b.group, b.mask);
      }
      rb.forceActivationState(DISABLE_DEACTIVATION);
    }
    // A step refreshes the bounds itself, but a ray cast would search the old ones and could miss
    // the body at its new place.
    if (query) world.updateSingleAabb(&rb);
  }

  void writeBack() {
    for (auto& bp : bodies) {
      Body& b = *bp;
      // The other kinds follow their transforms, so nothing is written to them.
      if (b.kind != BodyKind::Dynamic) continue;
      const bool active = b.rb->isActive();
      // One more write after falling asleep: the step that put it to sleep still moved it.
      if (active || b.awake) {
        const btTransform& x = b.rb->getWorldTransform();
        Transform& t = b.object->transform();
        if (b.hasLocal) {
          // Undoes the body frame: with a lone collider centred at (0, 1, 0) and no rotation or
          // scaling, a Bullet body at y = 5 puts the object at y = 4.
          const btTransform o = x * b.localInverse;
          t.setPositionAndRotation(detail::toVec3(o.getOrigin()), detail::toQuat(o.getRotation()));
        } else {
          t.setPositionAndRotation(detail::toVec3(x.getOrigin()), detail::toQuat(x.getRotation()));
        }
        // Marks the write as the world's own, or the next sync() would teleport the body to where
        // it already is.
        b.version = t.version();
      }
      b.awake = active;
    }
  }

  void deliver() {
    delivering = true;
    contacts.deliver();
    delivering = false;
    // The callbacks are done with the manifolds now. The pointers are still valid because their
    // bodies stay in the graveyard until the next flush.
    for (btRigidBody* rb : deferredRemovals) world.removeRigidBody(rb);
    deferredRemovals.clear();
  }

  // A body whose object is on its way out (a can in the clean-up volume, a spent ball) leaves
  // the simulation before the next step, though the object itself goes at the end of the frame:
  // with several steps in one frame it would otherwise go on colliding for those steps.
  void dropDoomed() {
    for (auto& b : bodies)
      if (b->inWorld && b->object && b->object->destroyRequested()) removeFromBullet(b.get());
  }

  void step() {
    flush();
    dropDoomed();
    sync(false);
    world.stepSimulation(PhysicsWorld::kFixedStep, 0);
    ++steps;
    writeBack();
    contacts.gather(dispatcher, world.sweptContacts());
    contacts.compare();
    deliver();
  }
};

// ------------------------------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep() { impl_->step(); }

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
  if (!finite(ray.origin) || !finite(ray.direction) || std::isnan(maxDistance)) return false;
  Impl& m = *impl_;
  // From a contact callback the world is as the step left it: no rebuilds while events go out.
  if (!m.delivering) {
    m.flush();
    m.sync(true);
  }
  // Bullet's ray is a segment: an endless ray is cut at 100 km.
  const float len = std::min(maxDistance, 1e5f);
  const btVector3 from = detail::toBt(ray.origin);
  const btVector3 to = from + detail::toBt(glm::normalize(ray.direction)) * len;
  struct Closest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int child = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // For a compound shape Bullet passes the child's index here.
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
  } cb(from, to);
  cb.m_collisionFilterGroup = detail::kDynamic;
  cb.m_collisionFilterMask = detail::kDynamic | detail::kFixed | detail::kKinematic;
  m.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  return hitOf(cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * len, hit);
}

bool PhysicsWorld::sphereCast(const Vec3& from, const Vec3& to, float radius, RaycastHit& hit,
                              const Rigidbody* ignore) {
  if (!finite(from) || !finite(to) || !(radius > 0) || !std::isfinite(radius)) return false;
  Impl& m = *impl_;
  if (!m.delivering) {
    m.flush();
    m.sync(true);
  }
  const btVector3 a = detail::toBt(from), b = detail::toBt(to);
  if (a == b) return false;  // Bullet sweeps nothing without a motion
  struct Closest : btCollisionWorld::ClosestConvexResultCallback {
    Closest(const btVector3& f, const btVector3& t) : ClosestConvexResultCallback(f, t) {}
    const btCollisionObject* skip = nullptr;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (proxy->m_clientObject == skip) return false;
      return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      // For a compound shape Bullet passes the child's index here.
      if (r.m_hitFraction <= m_closestHitFraction)
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
  } cb(a, b);
  if (ignore && ignore->link_.body) cb.skip = ignore->link_.body->rb.get();
  cb.m_collisionFilterGroup = detail::kDynamic;
  cb.m_collisionFilterMask = detail::kDynamic | detail::kFixed | detail::kKinematic;
  btSphereShape sphere(radius);
  const btQuaternion q = btQuaternion::getIdentity();
  m.world.convexSweepTest(&sphere, btTransform(q, a), btTransform(q, b), cb);
  if (!cb.hasHit()) return false;
  return hitOf(cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
               cb.m_closestHitFraction * (b - a).length(), hit);
}

float PhysicsWorld::velocityKeptPerStep(float drag) {
  // As Bullet applies its damping, in its float arithmetic.
  return std::pow(1.0f - physics::damping(drag), kFixedStep);
}

Vec3 PhysicsWorld::gravity() const { return detail::toVec3(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
  if (!finite(g)) return;
  impl_->world.setGravity(detail::toBt(g));
  // Bullet passes new gravity to active bodies only, so sleeping ones are reached here. They are
  // not woken, and bodies not yet built pick it up in build().
  for (auto& b : impl_->bodies)
    if (b->inWorld) impl_->applyGravity(*b);
}

// Rigidbodies still in the queue count as bodies; queued colliders do not, and may join a body
// that is already counted.
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size() + impl_->pendingRigidbodies.size(); }
long long PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::attach(Rigidbody& rb) { impl_->attach(rb); }
void PhysicsWorld::detach(Rigidbody& rb) { impl_->detach(rb); }
void PhysicsWorld::attach(Collider& c) { impl_->attach(c); }
void PhysicsWorld::detach(Collider& c) { impl_->detach(c); }

void PhysicsWorld::rebuild(Rigidbody& rb) {
  if (rb.link_.body) impl_->markDirty(rb.link_.body);
}

void PhysicsWorld::rebuild(Collider& c) {
  Body* b = c.link_.body;
  if (!b) return;
  const bool trigger = b->kind == BodyKind::Trigger;
  if (trigger != c.isTrigger_) {
    // Solid and trigger colliders live in different bodies: place it again.
    impl_->detach(c);
    impl_->attach(c);
  } else {
    // The collider stays in the same body, so only the shape has to be made again.
    impl_->markDirty(b);
  }
}

void PhysicsWorld::materialChanged(Collider& c) {
  // A full rebuild, because a compound's friction and bounciness are averages over its colliders.
  if (c.link_.body) impl_->markDirty(c.link_.body);
}

void PhysicsWorld::settingsChanged(Rigidbody& rb) {
  Body* b = rb.link_.body;
  // Before the first build, or while kinematic, nothing is applied: build() reads the same
  // settings once they matter.
  if (!b || !b->rb || b->kind != BodyKind::Dynamic) return;
  impl_->applyDynamics(*b);
  impl_->applyGravity(*b);
  // A sleeping body would otherwise show no effect, for example after its gravity is switched on.
  b->rb->activate(true);
}

void PhysicsWorld::onComponentDestroyed(Component& c) {
  // OnDisable has normally unlinked it already; this covers a component never enabled.
  if (auto* r = dynamic_cast<Rigidbody*>(&c)) impl_->detach(*r);
  else if (auto* col = dynamic_cast<Collider*>(&c)) impl_->detach(*col);
}

void PhysicsWorld::onSceneUnloaded() {
  impl_->contacts.forgetOwedExits();
}

}  // namespace tt

