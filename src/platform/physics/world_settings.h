#pragma once
// The settings of every Bullet world in the game, in one place, so that the plain-Bullet
// benchmark (bench/physics_overhead) simulates exactly what the engine simulates.
#include <btBulletDynamicsCommon.h>

#include <deque>
#include <vector>

namespace tt::physics {

constexpr btScalar kGravity = -9.81f;  // m/s², along y

// The game's Bullet world. A body that moves further in one step than a fraction of its own
// width (the thrown ball at full speed moves 0.6 m a step, four times its width) could skip a
// cage bar, a shelf or a wall between two steps, or sink so deep into it that it is pushed out
// on the far side. Such a body gets a sweep (sweepFastMotion): a sphere that fits inside it is
// swept along the step's path, and the body stops where that sphere first meets a solid
// surface.
//
// A ball (a sphere) keeps its velocity there: the step after, it touches what it met and
// bounces off it as any touching pair does, with the bounciness of both, so a ball comes back
// off a wall as fast at 30 m/s as at 3. Its sweep meets everything solid, cans too, so a fast
// ball cannot fly through a can. (Bullet's own contacts ahead of a swept body push back within
// the step with no bounce at all: an elastic ball at 35 m/s came back off an elastic wall at a
// third of its speed, and a can they hit would leave at 41 m/s where an elastic hit gives 50.)
// Any other swept body (a can flying at a wall) keeps Bullet's contacts ahead, which push
// through its centre (see createPredictiveContacts), and meets only what does not fall, static
// colliders and kinematic bodies, so cans hitting cans collide step by step as before. Within
// a step the bodies that sweep nothing move first, then the other swept bodies, then the
// balls, so a ball meets a can where the can ends the step.
//
// Every stop, and every contact ahead the solver pushed through, is a contact of that step
// (sweptContacts()): the engine reports it as the pair's first touch, so a hit the sweep
// caught raises its contact-begin in the step it happened, like any other.
class World : public btDiscreteDynamicsWorld {
 public:
  World(btCollisionDispatcher* dispatcher, btBroadphaseInterface* broadphase,
        btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

  // The hits of the last step, one manifold of one point each: the swept body is body 0,
  // what it met body 1, the normal points from body 1 to body 0 as in Bullet's own manifolds.
  // Valid until the next step.
  const std::vector<const btPersistentManifold*>& sweptContacts() const { return swept_; }

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  struct Hit {
    const btCollisionObject* other = nullptr;
    btVector3 at, normal;  // the normal points out of `other`
    btScalar fraction = 1;  // of the step's motion
    int child = -1;         // of a compound `other`
  };
  // Whether `rb`, ending its step at `predicted`, moves far enough to be swept.
  bool sweeps(const btRigidBody& rb, const btTransform& predicted) const;
  // The first surface the swept sphere of `rb` meets on its way to `predicted`.
  bool firstSurface(btRigidBody& rb, const btTransform& predicted, bool meetsDynamic, Hit& out) const;
  // Moves `rb` along its step, stopping at the first surface its swept sphere meets.
  void sweep(btRigidBody& rb, btTransform& predicted, btScalar timeStep, bool meetsDynamic);
  // Records a stop of `rb` at `other`.
  void stop(const btCollisionObject& rb, const btCollisionObject* other, const btVector3& at,
            const btVector3& normal, int child);

  std::deque<btPersistentManifold> stops_;
  std::vector<const btPersistentManifold*> swept_;
  struct Deferred {
    btRigidBody* rb;
    btTransform predicted;
  };
  std::vector<Deferred> sweptBodies_, sweptBalls_;
};

// Turns the sweep on for a dynamic body with a shape (not an empty one), sized by the shape's
// bounds, or off.
void sweepFastMotion(btRigidBody& rb, bool dynamic);

// Gravity, the combine rules for friction and bounciness (the average of the two colliders,
// as the level editor's defaults are), and the broadphase update policy.
void applyWorldSettings(btDiscreteDynamicsWorld& world);

// Bullet's damping for a drag in 1/s and a step in s. The level editor's drag divides the
// velocity by (1 + drag · step) each step; Bullet multiplies it by (1 − d)^step.
btScalar damping(float drag, float step);

// Torque that gives `rb` the angular acceleration `alpha` (world axes): R · I · Rᵀ · alpha.
btVector3 inertiaTimes(const btRigidBody& rb, const btVector3& alpha);

}  // namespace tt::physics
