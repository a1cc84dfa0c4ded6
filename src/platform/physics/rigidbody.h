#pragma once
// A simulated body: its settings and a handle on its body in the PhysicsWorld, which makes
// every change to the body. Its pose is the object's transform: the world writes the simulated pose
// back after every step, and a pose set by anyone else (a script, a moving parent) teleports
// the body there before the next step, keeping its velocity. A kinematic body only follows
// its transform.
//
// Forces and torques added with ForceMode::Force or Acceleration act during the next physics
// step only, wherever in the frame they are added: Δv = F · step / mass
// (the clock's fixed step, 0.02 s).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_handle.h"

namespace tt {

class Registry;
class PhysicsWorld;
void registerPhysicsComponents(Registry& r);

enum class ForceMode {
  Force,           // N, spread over the next step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Bits of Rigidbody::constraints(), in world axes.
enum RigidbodyConstraints : int {
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

class Rigidbody : public Component {
 public:
  static void reflect(TypeBuilder<Rigidbody>& b);  // its fields for scene files and scripts
  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;  // settings only: the copy gets a body of its own

  float mass() const { return mass_; }  // kg
  void setMass(float kg);
  // Linear and angular drag, 1/s: each step the velocity is divided by (1 + drag · step).
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  int constraints() const;
  void setConstraints(int bits);
  bool freezeRotation() const { return (constraints() & FreezeRotation) == FreezeRotation; }
  void setFreezeRotation(bool on);

  // m/s and rad/s, world axes.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);

  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // For the PhysicsWorld: what it keeps of this component's body.
  detail::RigidbodyHandle& handle() { return handle_; }
  const detail::RigidbodyHandle& handle() const { return handle_; }

 private:

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
  bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
  detail::RigidbodyHandle handle_;
};

}  // namespace tt
