/*
 * Adds each physics component type to the given registry under a name spelled like its class;
 * nothing else happens here.
 */
#include "platform/physics/register.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace tt {

void registerPhysicsComponents(Registry& r) {
  r.add<Rigidbody>("Rigidbody");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CylinderCollider>("CylinderCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
}

}  // namespace tt
