#include "platform/physics/register.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tt {

namespace {
// The fields every collider shares; member pointers of the base convert to the derived type.
template <class T>
TypeBuilder<T>& colliderFields(TypeBuilder<T>&& b, Vec3 Collider::*center, bool Collider::*trigger,
                               float Collider::*friction, float Collider::*bounciness) {
  return b.template field<Vec3>("center", center)
      .template field<bool>("isTrigger", trigger)
      .template field<float>("friction", friction)
      .template field<float>("bounciness", bounciness);
}
}  // namespace

void registerPhysicsComponents(Registry& r) {
  r.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass_)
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

  auto c = &Collider::center_;
  auto t = &Collider::isTrigger_;
  auto f = &Collider::friction_;
  auto b = &Collider::bounciness_;
  colliderFields(r.add<BoxCollider>("BoxCollider"), c, t, f, b)
      .field("size", &BoxCollider::size_);
  colliderFields(r.add<SphereCollider>("SphereCollider"), c, t, f, b)
      .field("radius", &SphereCollider::radius_);
  colliderFields(r.add<CylinderCollider>("CylinderCollider"), c, t, f, b)
      .field("radius", &CylinderCollider::radius_)
      .field("height", &CylinderCollider::height_);
  colliderFields(r.add<CapsuleCollider>("CapsuleCollider"), c, t, f, b)
      .field("radius", &CapsuleCollider::radius_)
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);
}

}  // namespace tt
