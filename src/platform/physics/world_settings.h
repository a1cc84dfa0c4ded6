#pragma once
// The settings of every Bullet world in the game, in one place, so that the plain-Bullet
// benchmark (bench/physics_overhead) simulates exactly what the engine simulates.
#include <btBulletDynamicsCommon.h>

namespace tt::physics {

constexpr btScalar kGravity = -9.81f;  // m/s², along y
constexpr btScalar kStep = 0.02f;      // s, one stepSimulation per fixed tick

// Gravity, the combine rules for friction and bounciness (the average of the two colliders,
// as the level editor's defaults are), and the broadphase update policy.
void applyWorldSettings(btDiscreteDynamicsWorld& world);

// Bullet's damping for a drag in 1/s. The level editor's drag divides the velocity by
// (1 + drag · step) each step; Bullet multiplies it by (1 − d)^step.
btScalar damping(float drag);

// Torque that gives `rb` the angular acceleration `alpha` (world axes): R · I · Rᵀ · alpha.
btVector3 inertiaTimes(const btRigidBody& rb, const btVector3& alpha);

}  // namespace tt::physics
