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

bool SweepDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // While Bullet sweeps, one of the two is the swept body: it meets the other only if that one
  // is a static collider or a kinematic body.
  if (sweeping && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject()) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

namespace {
struct Sweeping {
  explicit Sweeping(SweepDispatcher& d) : d_(d) { d_.sweeping = true; }
  ~Sweeping() { d_.sweeping = false; }
  SweepDispatcher& d_;
};
}  // namespace

void World::createPredictiveContacts(btScalar timeStep) {
  Sweeping on(sweeps_);
  btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

void World::integrateTransforms(btScalar timeStep) {
  Sweeping on(sweeps_);
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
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
  // A ball moving less than its width a step that sinks into a wall is pushed back out on
  // the side it came from, as long as its centre has not crossed the wall's middle: its
  // contact with a box is exact. A can's is not: one that sinks in most of the way (a can at
  // 15 m/s moves 0.3 m a step, a back wall is 0.4 m thick) can be pushed out behind it. So a
  // ball is swept from its full width a step, anything else from half of it. (A bar thinner
  // than half a ball's step, 0.035 m for a cage's, can still let a ball through between 8.5
  // and 17 m/s.)
  rb.setCcdMotionThreshold(shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? 2 * r : r);
  rb.setCcdSweptSphereRadius(r);
}

void applyWorldSettings(btDiscreteDynamicsWorld& world) {
  world.setGravity(btVector3(0, kGravity, 0));
  gCalculateCombinedFrictionCallback = &averageFriction;
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  // Sleeping and static bodies keep their bounds; whatever moves them (a teleport, a rebuild)
  // wakes them or refreshes the bounds itself. Saves a bounds pass over every shelf each step.
  world.setForceUpdateAllAabbs(false);
}

btScalar damping(float drag) {
  if (!(drag > 0)) return 0;  // NaN too
  const double perStep = 1.0 / (1.0 + double(drag) * kStep);
  return btScalar(std::clamp(1.0 - std::pow(perStep, 1.0 / kStep), 0.0, 1.0));
}

btVector3 inertiaTimes(const btRigidBody& rb, const btVector3& alpha) {
  const btMatrix3x3& r = rb.getWorldTransform().getBasis();
  return r * ((r.transpose() * alpha) * rb.getLocalInertia());
}

}  // namespace tt::physics
