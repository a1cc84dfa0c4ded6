#include "platform/physics/world_settings.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace tt::physics {

namespace {
// Bullet multiplies the two values by default; a bouncy ball on a dead shelf would not bounce.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
}  // namespace

namespace {
// What a swept body meets: anything solid that responds to contacts, other than itself and
// what its collision filter or a constraint keeps it from; a moving body only if the swept one
// is a ball.
struct FirstSurface : btCollisionWorld::ClosestConvexResultCallback {
  FirstSurface(btRigidBody& me, const btVector3& from, const btVector3& to, btDispatcher& dispatcher,
               bool meetsDynamic)
      : ClosestConvexResultCallback(from, to), me(me), dispatcher(dispatcher), meetsDynamic(meetsDynamic) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == &me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    if (!meetsDynamic && !other->isStaticOrKinematicObject()) return false;
    return dispatcher.needsCollision(&me, other) && dispatcher.needsResponse(&me, other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitCollisionObject == &me || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    // Surfaces it leaves or slides along (less than allowedPenetration into them this step)
    // do not stop it: a ball rolling on a table or bouncing off a wall moves on.
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1;
    // For a compound body Bullet passes the child's index here.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }

  btRigidBody& me;
  btDispatcher& dispatcher;
  bool meetsDynamic;
  btScalar allowedPenetration = 0;
  int child = -1;
};

bool isBall(const btRigidBody& rb) { return rb.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE; }
}  // namespace

bool World::sweeps(const btRigidBody& rb, const btTransform& predicted) const {
  const btScalar threshold = rb.getCcdSquareMotionThreshold();
  return getDispatchInfo().m_useContinuous && threshold > 0 && rb.getCollisionShape()->isConvex() &&
         threshold < (predicted.getOrigin() - rb.getWorldTransform().getOrigin()).length2();
}

bool World::firstSurface(btRigidBody& rb, const btTransform& predicted, bool meetsDynamic, Hit& out) const {
  const btTransform& from = rb.getWorldTransform();
  FirstSurface hit(rb, from.getOrigin(), predicted.getOrigin(), *m_dispatcher1, meetsDynamic);
  hit.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
  hit.m_collisionFilterGroup = rb.getBroadphaseProxy()->m_collisionFilterGroup;
  hit.m_collisionFilterMask = rb.getBroadphaseProxy()->m_collisionFilterMask;
  btTransform to = predicted;
  to.setBasis(from.getBasis());
  btSphereShape sphere(rb.getCcdSweptSphereRadius());
  convexSweepTest(&sphere, from, to, hit);
  if (!hit.hasHit() || !(hit.m_closestHitFraction < 1)) return false;
  out = {hit.m_hitCollisionObject, hit.m_hitPointWorld, hit.m_hitNormalWorld, hit.m_closestHitFraction, hit.child};
  return true;
}

void World::createPredictiveContacts(btScalar timeStep) {
  // A ball makes none: it stops at the surface instead (integrateTransforms) and bounces the
  // step after. Anything else gets Bullet's: a contact ahead of it that the solver keeps it
  // from closing faster than the gap, pushing through its centre. A can hitting a wall with
  // the edge of its rim would otherwise take the whole push on the rim, turn instead of
  // stopping, and keep flying into the wall, stopped there every step, hanging in the air.
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* rb = m_nonStaticRigidBodies[i];
    rb->setHitFraction(1);
    if (!rb->isActive() || rb->isStaticOrKinematicObject() || isBall(*rb)) continue;
    btTransform predicted;
    rb->predictIntegratedTransform(timeStep, predicted);
    Hit hit;
    if (!sweeps(*rb, predicted) || !firstSurface(*rb, predicted, false, hit)) continue;
    const btVector3 move = (predicted.getOrigin() - rb->getWorldTransform().getOrigin()) * hit.fraction;
    const btVector3 at = rb->getWorldTransform().getOrigin() + move;
    btPersistentManifold* m = m_dispatcher1->getNewManifold(rb, hit.other);
    m_predictiveManifolds.push_back(m);
    btManifoldPoint point(btVector3(0, 0, 0), hit.other->getWorldTransform().invXform(at), hit.normal,
                          move.dot(-hit.normal));
    btManifoldPoint& p = m->getContactPoint(m->addManifoldPoint(point, true));
    p.m_combinedRestitution = 0;
    p.m_combinedFriction = gCalculateCombinedFrictionCallback(rb, hit.other);
    p.m_positionWorldOnA = rb->getWorldTransform().getOrigin();
    p.m_positionWorldOnB = at;
    p.m_index1 = hit.child;
  }
}

void World::integrateTransforms(btScalar timeStep) {
  stops_.clear();
  swept_.clear();
  sweptBodies_.clear();
  sweptBalls_.clear();
  // The contacts ahead that the solver pushed through are hits of this step, where the swept
  // sphere meets the surface.
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btPersistentManifold* m = m_predictiveManifolds[i];
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (!(p.getAppliedImpulse() > 0)) continue;
      const btScalar r = static_cast<const btRigidBody*>(m->getBody0())->getCcdSweptSphereRadius();
      stop(*m->getBody0(), m->getBody1(), p.m_positionWorldOnB - p.m_normalWorldOnB * r, p.m_normalWorldOnB,
           p.m_index1);
      break;
    }
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* rb = m_nonStaticRigidBodies[i];
    rb->setHitFraction(1);
    if (!rb->isActive() || rb->isStaticOrKinematicObject()) continue;
    btTransform predicted;
    rb->predictIntegratedTransform(timeStep, predicted);
    if (sweeps(*rb, predicted))
      (isBall(*rb) ? sweptBalls_ : sweptBodies_).push_back({rb, predicted});
    else
      rb->proceedToTransform(predicted);
  }
  for (Deferred& d : sweptBodies_) sweep(*d.rb, d.predicted, timeStep, false);
  for (Deferred& d : sweptBalls_) sweep(*d.rb, d.predicted, timeStep, true);
}

void World::sweep(btRigidBody& rb, btTransform& predicted, btScalar timeStep, bool meetsDynamic) {
  Hit hit;
  if (!firstSurface(rb, predicted, meetsDynamic, hit)) {
    rb.proceedToTransform(predicted);
    return;
  }
  // Moved as far as the hit, turned as far; the velocity stays for the bounce.
  rb.predictIntegratedTransform(timeStep * hit.fraction, predicted);
  rb.setHitFraction(0);
  rb.proceedToTransform(predicted);
  stop(rb, hit.other, hit.at, hit.normal, hit.child);
}

void World::stop(const btCollisionObject& rb, const btCollisionObject* other, const btVector3& at,
                 const btVector3& normal, int child) {
  // One point where they touch, at no distance.
  btPersistentManifold& m = stops_.emplace_back(&rb, other, 0, btScalar(0), btScalar(0));
  btManifoldPoint p(rb.getWorldTransform().invXform(at), other->getWorldTransform().invXform(at), normal, 0);
  p.m_positionWorldOnA = at;
  p.m_positionWorldOnB = at;
  p.m_index1 = child;
  m.addManifoldPoint(p);
  swept_.push_back(&m);
}

void sweepFastMotion(btRigidBody& rb, bool dynamic) {
  const btCollisionShape* shape = rb.getCollisionShape();
  if (!dynamic || !shape || shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
    rb.setCcdMotionThreshold(0);
    rb.setCcdSweptSphereRadius(0);
    return;
  }
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * btScalar(0.5);
  const btScalar r = std::min({half.x(), half.y(), half.z()});
  // A ball moving less than half its radius a step (the game's ball: 4.25 m/s) sinks at most
  // that far into anything it meets, and is pushed back out on the side it came from: even at
  // a cage bar (0.035 m) or the edge of a shelf its centre stays well in front. Faster, it is
  // swept with a sphere of its own size, so it stops exactly at the surface. A can's contact
  // with a box is not exact: one that sinks in most of the way (a can at 15 m/s moves 0.3 m a
  // step, a back wall is 0.4 m thick) can be pushed out behind it; anything but a ball is swept
  // from half its width a step, with the largest sphere that fits inside it.
  rb.setCcdMotionThreshold(shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? r / 2 : r);
  rb.setCcdSweptSphereRadius(r);
}

void applyWorldSettings(btDiscreteDynamicsWorld& world) {
  world.setGravity(btVector3(0, kGravity, 0));
  gCalculateCombinedFrictionCallback = &averageFriction;
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  // Sleeping and static bodies keep their bounds; whatever moves them (a teleport, a rebuild)
  // wakes them or refreshes the bounds itself. Saves a bounds pass over every shelf each step.
  world.setForceUpdateAllAabbs(false);
  // Touching pairs and their contacts are solved in an order fixed by the bodies themselves,
  // not by where they happen to sit in Bullet's lists: a ball that arrives one step later on its
  // stand, or a can removed in another frame, then leaves the stacks on the shelves alone.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
}

btScalar damping(float drag, float step) {
  if (!(drag > 0)) return 0;  // NaN too
  const double perStep = 1.0 / (1.0 + double(drag) * step);
  return btScalar(std::clamp(1.0 - std::pow(perStep, 1.0 / step), 0.0, 1.0));
}

btVector3 inertiaTimes(const btRigidBody& rb, const btVector3& alpha) {
  const btMatrix3x3& r = rb.getWorldTransform().getBasis();
  return r * ((r.transpose() * alpha) * rb.getLocalInertia());
}

}  // namespace tt::physics
