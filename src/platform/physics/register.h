#pragma once
// Registers Rigidbody, BoxCollider, SphereCollider, CylinderCollider and CapsuleCollider with
// the fields a level designer sets in scene files.
namespace tt {
class Registry;
void registerPhysicsComponents(Registry& r);
}  // namespace tt
