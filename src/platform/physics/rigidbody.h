#pragma once
// A simulated body. Its pose is the object's transform: the world writes the simulated pose
// back after every step, and a pose set by anyone else (a script, a moving parent) teleports
// the body there before the next step, keeping its velocity. A kinematic body only follows
// its transform.
//
// Forces and torques added with ForceMode::Force or Acceleration act during the next physics
// step only, wherever in the frame they are added: Δv = F · 0.02 s / mass.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_link.h"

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
  Rigidbody(const Rigidbody& o);

  float mass() const { return mass_; }  // kg
  void setMass(float kg);
  // Linear and angular drag, 1/s: each step the velocity is divided by (1 + drag · 0.02).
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

 private:
  friend class PhysicsWorld;

  // A body's wishes from before its Bullet body exists (it is made at the next step).
  struct Pending {
    Vec3 force{0}, torque{0}, angularAcceleration{0};  // for the next step
    Vec3 velocity{0}, angularVelocity{0}, torqueImpulse{0};
  };

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
  bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
  Pending pending_;
  detail::BodyLink link_;
};

}  // namespace tt
