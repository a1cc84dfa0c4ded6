#pragma once
// The settings of every Bullet world in the game, in one place, so that the plain-Bullet
// benchmark (bench/physics_overhead) simulates exactly what the engine simulates.
#include <btBulletDynamicsCommon.h>

namespace tt::physics {

constexpr btScalar kGravity = -9.81f;  // m/s², along y
constexpr btScalar kStep = 0.02f;      // s, one stepSimulation per fixed tick

// The game's Bullet world. A body that moves further in one step than its own thinnest width
// (the thrown ball at full speed moves 0.6 m a step) could skip a thin shelf, a cage bar or a
// wall between two steps, or sink so deep into it that it is pushed out on the far side (a can
// already when it moves half its width). Such a body gets Bullet's continuous collision
// (sweepFastMotion): a sphere that fits inside it is
// swept along its path and stops it at the first surface it meets. The sweep meets only what
// does not fall (static colliders and kinematic bodies): between moving bodies Bullet's swept
// contact would throw away their bounce, so a ball hitting a can, or cans hitting each other,
// collide step by step as before.
class SweepDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  bool sweeping = false;  // set by World while Bullet sweeps
};

class World : public btDiscreteDynamicsWorld {
 public:
  World(SweepDispatcher* dispatcher, btBroadphaseInterface* broadphase,
        btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), sweeps_(*dispatcher) {}

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  SweepDispatcher& sweeps_;
};

// Turns the sweep on for a dynamic body with a shape (not an empty one), sized by the shape's
// bounds, or off.
void sweepFastMotion(btRigidBody& rb, bool dynamic);

// Gravity, the combine rules for friction and bounciness (the average of the two colliders,
// as the level editor's defaults are), and the broadphase update policy.
void applyWorldSettings(btDiscreteDynamicsWorld& world);

// Bullet's damping for a drag in 1/s. The level editor's drag divides the velocity by
// (1 + drag · step) each step; Bullet multiplies it by (1 − d)^step.
btScalar damping(float drag);

// Torque that gives `rb` the angular acceleration `alpha` (world axes): R · I · Rᵀ · alpha.
btVector3 inertiaTimes(const btRigidBody& rb, const btVector3& alpha);

}  // namespace tt::physics
