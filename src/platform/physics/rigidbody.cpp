#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/physics_world.h"

namespace tt {

// Settings are the component's; their effect on the body is the world's. A body that is not
// built yet takes them when it is.

void Rigidbody::OnEnable() { gameObject().engine().subsystem<PhysicsWorld>().attach(*this); }
void Rigidbody::OnDisable() { gameObject().engine().subsystem<PhysicsWorld>().detach(*this); }

void Rigidbody::setMass(float kg) {
  mass_ = kg;
  PhysicsWorld::settingsChanged(*this);
}
void Rigidbody::setDrag(float d) {
  drag_ = d;
  PhysicsWorld::settingsChanged(*this);
}
void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d;
  PhysicsWorld::settingsChanged(*this);
}
void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  PhysicsWorld::settingsChanged(*this);
}
void Rigidbody::setIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  PhysicsWorld::kindChanged(*this);
}

int Rigidbody::constraints() const {
  return (freezePositionX_ ? FreezePositionX : 0) | (freezePositionY_ ? FreezePositionY : 0) |
         (freezePositionZ_ ? FreezePositionZ : 0) | (freezeRotationX_ ? FreezeRotationX : 0) |
         (freezeRotationY_ ? FreezeRotationY : 0) | (freezeRotationZ_ ? FreezeRotationZ : 0);
}
void Rigidbody::setConstraints(int bits) {
  freezePositionX_ = bits & FreezePositionX;
  freezePositionY_ = bits & FreezePositionY;
  freezePositionZ_ = bits & FreezePositionZ;
  freezeRotationX_ = bits & FreezeRotationX;
  freezeRotationY_ = bits & FreezeRotationY;
  freezeRotationZ_ = bits & FreezeRotationZ;
  PhysicsWorld::settingsChanged(*this);
}
void Rigidbody::setFreezeRotation(bool on) {
  setConstraints(on ? constraints() | FreezeRotation : constraints() & ~FreezeRotation);
}

Vec3 Rigidbody::velocity() const { return PhysicsWorld::velocity(*this); }
void Rigidbody::setVelocity(const Vec3& v) { PhysicsWorld::setVelocity(*this, v); }
Vec3 Rigidbody::angularVelocity() const { return PhysicsWorld::angularVelocity(*this); }
void Rigidbody::setAngularVelocity(const Vec3& w) { PhysicsWorld::setAngularVelocity(*this, w); }
void Rigidbody::AddForce(const Vec3& f, ForceMode mode) { PhysicsWorld::addForce(*this, f, mode); }
void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) { PhysicsWorld::addTorque(*this, t, mode); }
bool Rigidbody::IsSleeping() const { return PhysicsWorld::isSleeping(*this); }
void Rigidbody::WakeUp() { PhysicsWorld::wakeUp(*this); }

}  // namespace tt

void tt::Rigidbody::reflect(tt::TypeBuilder<Rigidbody>& b) {
  b.field("mass", &Rigidbody::mass_)
      .field("drag", &Rigidbody::drag_)
      .field("angularDrag", &Rigidbody::angularDrag_)
      .field("useGravity", &Rigidbody::useGravity_)
      .field("isKinematic", &Rigidbody::isKinematic_)
      .field("freezePositionX", &Rigidbody::freezePositionX_)
      .field("freezePositionY", &Rigidbody::freezePositionY_)
      .field("freezePositionZ", &Rigidbody::freezePositionZ_)
      .field("freezeRotationX", &Rigidbody::freezeRotationX_)
      .field("freezeRotationY", &Rigidbody::freezeRotationY_)
      .field("freezeRotationZ", &Rigidbody::freezeRotationZ_);
}
