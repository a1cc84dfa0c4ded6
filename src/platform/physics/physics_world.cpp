// The step of the world and its queries; the bodies are made in body_builder.cpp and changed
// for the components in body_control.cpp.
#include "platform/physics/world_impl.h"

#include "platform/core/log.h"

#include <cmath>

namespace tt {

using detail::Body;
using detail::BodyKind;

namespace {

bool finite(const Vec3& v) { return isFinite(v); }
bool finite(const Quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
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

}  // namespace

void detail::warnOnce(bool& flag, const std::string& what) {
  if (flag) return;
  flag = true;
  tt::log::warn("physics: %s\n", what.c_str());
}

// ------------------------------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(Engine& e, float s)
    : engine(e),
      stepSeconds(s),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config) {
  physics::applyWorldSettings(world);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->rb.get());
  for (auto& b : graveyard)
    if (b->inWorld) world.removeRigidBody(b->rb.get());
}

// ------------------------------------------------------------------------ the step

void PhysicsWorld::Impl::sync(bool query) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    Body& b = *bodies[i];
    const uint64_t v = b.object->transform().version();
    if (v != b.version) teleport(b, v, query);
    if (!query && b.kind == BodyKind::Dynamic) b.preVelocity = b.rb->getLinearVelocity();
  }
}

void PhysicsWorld::Impl::teleport(Body& b, uint64_t version, bool query) {
  b.version = version;
  const Transform& t = b.object->transform();
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  if (!finite(p) || !finite(q)) {
    detail::warnOnce(b.warned, "'" + b.object->path() + "' was moved to a position that is not a number; "
                       "its body stays where it was");
    return;
  }
  if (t.lossyScale() != b.scale && !b.colliders.empty()) {
    build(b);  // new sizes, and the new pose with them
    if (query) world.updateSingleAabb(b.rb.get());
    return;
  }
  btTransform x(detail::toBt(q), detail::toBt(p));
  if (b.hasLocal) x = x * b.local;
  btRigidBody& rb = *b.rb;
  const btTransform& now = rb.getWorldTransform();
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
      world.removeRigidBody(&rb);
      rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
      world.addRigidBody(&rb, b.group, b.mask);
    }
    rb.forceActivationState(DISABLE_DEACTIVATION);
  }
  if (query) world.updateSingleAabb(&rb);
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& bp : bodies) {
    Body& b = *bp;
    if (b.kind != BodyKind::Dynamic) continue;
    const bool active = b.rb->isActive();
    // One more write after falling asleep: the step that put it to sleep still moved it.
    if (active || b.awake) {
      const btTransform& x = b.rb->getWorldTransform();
      Transform& t = b.object->transform();
      if (b.hasLocal) {
        const btTransform o = x * b.localInverse;
        t.setPositionAndRotation(detail::toVec3(o.getOrigin()), detail::toQuat(o.getRotation()));
      } else {
        t.setPositionAndRotation(detail::toVec3(x.getOrigin()), detail::toQuat(x.getRotation()));
      }
      b.version = t.version();
    }
    b.awake = active;
  }
}

void PhysicsWorld::Impl::deliver() {
  delivering = true;
  contacts.deliver();
  delivering = false;
  for (btRigidBody* rb : deferredRemovals) world.removeRigidBody(rb);
  deferredRemovals.clear();
}

void PhysicsWorld::Impl::dropDoomed() {
  for (auto& b : bodies)
    if (b->inWorld && b->object && b->object->destroyRequested()) removeFromBullet(b.get());
}

void PhysicsWorld::Impl::step() {
  flush();
  dropDoomed();
  sync(false);
  world.stepSimulation(stepSeconds, 0);
  ++steps;
  writeBack();
  contacts.gather(dispatcher, world.sweptContacts());
  contacts.compare();
  deliver();
}

// ------------------------------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine)
    : step_(static_cast<float>(engine.clock.fixedDeltaTime)), impl_(std::make_unique<Impl>(engine, step_)) {}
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
  if (ignore && Impl::bodyOf(ignore->handle())) cb.skip = Impl::bodyOf(ignore->handle())->rb.get();
  cb.m_collisionFilterGroup = detail::kDynamic;
  cb.m_collisionFilterMask = detail::kDynamic | detail::kFixed | detail::kKinematic;
  btSphereShape sphere(radius);
  const btQuaternion q = btQuaternion::getIdentity();
  m.world.convexSweepTest(&sphere, btTransform(q, a), btTransform(q, b), cb);
  if (!cb.hasHit()) return false;
  return hitOf(cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
               cb.m_closestHitFraction * (b - a).length(), hit);
}

float PhysicsWorld::velocityKeptPerStep(float drag) const {
  // As Bullet applies its damping, in its float arithmetic.
  return std::pow(1.0f - physics::damping(drag, step_), step_);
}

Vec3 PhysicsWorld::gravity() const { return detail::toVec3(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
  if (!finite(g)) return;
  impl_->world.setGravity(detail::toBt(g));
  for (auto& b : impl_->bodies)
    if (b->inWorld) impl_->applyGravity(*b);
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size() + impl_->pendingRigidbodies.size(); }
long long PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::attach(Rigidbody& rb) { impl_->attach(rb); }
void PhysicsWorld::detach(Rigidbody& rb) { impl_->detach(rb); }
void PhysicsWorld::attach(Collider& c) { impl_->attach(c); }
void PhysicsWorld::detach(Collider& c) { impl_->detach(c); }

void PhysicsWorld::onComponentDestroyed(Component& c) {
  // OnDisable has normally unlinked it already; this covers a component never enabled.
  if (auto* r = dynamic_cast<Rigidbody*>(&c)) impl_->detach(*r);
  else if (auto* col = dynamic_cast<Collider*>(&c)) impl_->detach(*col);
}

void PhysicsWorld::onSceneUnloaded() {
  impl_->contacts.forgetOwedExits();
}

}  // namespace tt

