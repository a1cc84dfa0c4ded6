#pragma once
// The Bullet world of one engine, and the one door to it: Rigidbody and Collider hold their
// settings and a handle, and every change to their bodies is made here. The world takes its
// step once, from the engine's clock (its fixed step when the world is made). The frame loop
// calls fixedStep() once per fixed tick of its own accumulator; each call is exactly one
// Bullet step of that length:
//   1. bodies made, rebuilt or removed for the components switched on or off since;
//   2. transforms moved by someone else teleport their bodies (dynamic ones keep velocity);
//   3. stepSimulation(step, 0): one sub-step, so a force added since the last tick acts once;
//   4. simulated poses written back to the transforms;
//   5. touching pairs compared with the last step's: one enter, one stay per step, one exit per
//      pair, and one trigger enter, delivered to the components of both objects (contacts.h).
// Game code is never called from inside Bullet. A pair stops touching when either object is
// asked to be destroyed: the survivor gets its exit at the next step, the doomed one nothing.
#include "platform/core/engine.h"
#include "platform/core/math.h"

#include <cstddef>
#include <memory>

namespace tt {

class Collider;
class Rigidbody;
enum class ForceMode;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a static collider
  GameObject* gameObject = nullptr;  // the collider's object
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;  // along the ray, world units
};

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The length of one fixed step, s: the clock's fixedDeltaTime when the world was made.
  float stepSeconds() const { return step_; }

  void fixedStep();

  // The nearest solid collider along the ray within maxDistance; triggers are skipped. Sees
  // transforms as they are now, also between steps.
  bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

  // The share of a free body's velocity that one step's drag leaves it (1 for no drag).
  float velocityKeptPerStep(float drag) const;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);  // m/s²

  // Bodies in the Bullet world (dynamic, kinematic, static and trigger), for tests and dumps.
  size_t bodyCount() const;
  // Fixed steps run so far.
  long long stepCount() const;

  // ---- for the physics components ----
  // Switched on (its body is made at the next step) or off (its body goes at once).
  void attach(Rigidbody& rb);
  void detach(Rigidbody& rb);
  void attach(Collider& c);
  void detach(Collider& c);

  // Changes to one component's body. Static: a component whose body is not built yet needs no
  // world (what it asks for waits in its handle and is applied when the body is built); once
  // built, the body's world makes the change.
  // The kinematic switch changed: the body is rebuilt before the next step.
  static void kindChanged(Rigidbody& rb);
  // Mass, drag, gravity switch or constraints changed: applied to a built body at once.
  static void settingsChanged(Rigidbody& rb);
  static Vec3 velocity(const Rigidbody& rb);
  static void setVelocity(Rigidbody& rb, const Vec3& v);
  static Vec3 angularVelocity(const Rigidbody& rb);
  static void setAngularVelocity(Rigidbody& rb, const Vec3& w);
  static void addForce(Rigidbody& rb, const Vec3& f, ForceMode mode);
  static void addTorque(Rigidbody& rb, const Vec3& t, ForceMode mode);
  static bool isSleeping(const Rigidbody& rb);
  static void wakeUp(Rigidbody& rb);
  // A shape setting (size, centre, trigger switch) changed: rebuilt before the next step.
  static void shapeChanged(Collider& c);
  // Friction or bounciness changed: rebuilt before the next step.
  static void materialChanged(Collider& c);
  // The Rigidbody the collider's body moves with; before it is built, the nearest one above.
  static Rigidbody* attachedRigidbody(const Collider& c);

  void onComponentDestroyed(Component& c) override;
  void onSceneUnloaded() override;

  // The first solid collider a sphere of `radius` meets moving from `from` to `to` (centres);
  // triggers and `ignore`'s own body are skipped. hit.point and hit.normal are the contact on
  // the surface met, hit.distance how far the centre moved to it (the centre at contact is
  // from + (to - from) * distance / |to - from|). A surface touched at `from` counts only if
  // the sphere moves into it. Sees transforms as they are now, like raycast.
  bool sphereCast(const Vec3& from, const Vec3& to, float radius, RaycastHit& hit, const Rigidbody* ignore = nullptr);

  struct Impl;

 private:
  // The world of a component whose body is built.
  static Impl& implOf(Component& c);

  float step_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tt
