#pragma once
// Internal to platform/physics: the world's state behind PhysicsWorld. The step and the
// queries live in physics_world.cpp, the making and rebuilding of bodies in body_builder.cpp,
// the changes the components ask for in body_control.cpp.
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contacts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_settings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tt {

struct PhysicsWorld::Impl {
  Impl(Engine& e, float step);
  ~Impl();

  Engine& engine;
  const float stepSeconds;  // one stepSimulation per fixed tick
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics::World world;

  std::vector<std::unique_ptr<detail::Body>> bodies;     // live, unordered
  std::vector<std::unique_ptr<detail::Body>> graveyard;  // removed; freed at the next flush
  uint32_t nextId = 1;
  long long steps = 0;

  std::vector<Rigidbody*> pendingRigidbodies;
  std::vector<Collider*> pendingColliders;
  std::vector<detail::Body*> dirty;

  detail::Contacts contacts;  // touching pairs and their events

  // While events are delivered, Bullet removals wait, so the manifolds being read stay valid.
  bool delivering = false;
  std::vector<btRigidBody*> deferredRemovals;

  // ---------------------------------------------------------------- handles
  // What the world keeps in a component's handle.
  static detail::Body*& bodyOf(detail::BodyHandle& h) { return h.body_; }
  static detail::Body* bodyOf(const detail::BodyHandle& h) { return h.body_; }
  static int& childOf(detail::BodyHandle& h) { return h.child_; }
  static bool& queued(detail::BodyHandle& h) { return h.queued_; }
  static detail::RigidbodyHandle::Wishes& wishesOf(detail::RigidbodyHandle& h) { return h.wishes_; }
  static const detail::RigidbodyHandle::Wishes& wishesOf(const detail::RigidbodyHandle& h) { return h.wishes_; }

  // ---------------------------------------------------------------- bookkeeping (body_builder.cpp)
  detail::Body* newBody(detail::BodyKind kind, GameObject& object);
  void markDirty(detail::Body* b);
  void removeFromBullet(detail::Body* b);
  void removeBody(detail::Body* b);

  static bool usable(const Component& c) {
    return c.isActiveAndEnabled() && !c.destroyRequested() && !c.gameObject().destroyRequested();
  }

  template <class T>
  static void eraseValue(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
  }

  // ---------------------------------------------------------------- components coming and going
  void attach(Rigidbody& r);
  void attach(Collider& c);
  void detach(Collider& c);
  void detach(Rigidbody& r);

  // ---------------------------------------------------------------- building bodies
  static Rigidbody* nearestRigidbody(Collider& c);
  void createRigidbodyBody(Rigidbody& r);
  void adoptColliders(Rigidbody& r, GameObject& o);
  void placeCollider(Collider& c);
  // Makes the bodies queued since the last call and rebuilds the dirty ones.
  void flush();
  // The body frame of one collider relative to the body's object frame (unscaled).
  btTransform colliderFrame(const detail::Body& b, Collider& c, Vec3& scaleOut) const;
  void build(detail::Body& b);
  // What was asked of the Rigidbody before its body existed (mass and inertia are set now).
  void takeWishes(detail::Body& b);
  // Mass, inertia, drag and constraints of a Rigidbody's body; zero mass for everything else.
  void applyDynamics(detail::Body& b);
  void applyGravity(detail::Body& b);

  // ---------------------------------------------------------------- the step (physics_world.cpp)
  // Transforms moved since we last matched them teleport their bodies. `query`: called outside
  // a step (a ray cast), so broadphase bounds are brought up to date here.
  void sync(bool query);
  void teleport(detail::Body& b, uint64_t version, bool query);
  void writeBack();
  void deliver();
  // A body whose object is on its way out (a can in the clean-up volume, a spent ball) leaves
  // the simulation before the next step, though the object itself goes at the end of the frame:
  // with several steps in one frame it would otherwise go on colliding for those steps.
  void dropDoomed();
  void step();
};

namespace detail {
// Says what went wrong with a body, once per body.
void warnOnce(bool& flag, const std::string& what);
}  // namespace detail

}  // namespace tt
