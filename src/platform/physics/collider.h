#pragma once
// Collision shapes. A collider belongs to the nearest Rigidbody on its object or above it when
// it is switched on; without one it is static, and a static collider whose transform is moved
// (a shelf script setting positions) is teleported there each step, imparting no velocity.
// Several colliders under one Rigidbody make one compound body.
//
// Sizes are in the object's local units and scaled by the transform's lossy scale: boxes per
// axis, spheres by the largest axis, cylinders and capsules by the largest of the two axes
// across them for the radius and the axis along them for the height.
//
// Settings changed on a live collider (size, centre, trigger switch) take effect at the next
// physics step; `setEnabled(false)` removes it from the world at once.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_link.h"

namespace tt {

class Registry;
class Rigidbody;
class PhysicsWorld;
void registerPhysicsComponents(Registry& r);

enum class ShapeKind { Box, Sphere, Cylinder, Capsule };

// What the world needs to build a Bullet shape, in unscaled local units.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 size{1, 1, 1};  // box edge lengths
  float radius = 0.5f;
  float height = 2.0f;  // cylinder and capsule, end to end
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider&) = default;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  // Friction coefficient (0 ice .. 1 rubber) and bounciness (0 dead .. 1 elastic). Two touching
  // colliders use the average of their values, as the level editor's default combine does.
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);
  // Offset of the shape from the object's origin, local units.
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& c);

  // The Rigidbody this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;

  virtual ShapeDesc shape() const = 0;
  static void reflect(TypeBuilder<Collider>& b);  // the fields every collider shares

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A shape setting changed: the body is rebuilt before the next step.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  Vec3 center_{0, 0, 0};
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  detail::BodyLink link_;
};

class BoxCollider : public Collider {
 public:
  static void reflect(TypeBuilder<BoxCollider>& b);  // its fields for scene files and scripts
  Vec3 size() const { return size_; }
  void setSize(const Vec3& s);
  ShapeDesc shape() const override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  ShapeDesc shape() const override;
  static void reflect(TypeBuilder<SphereCollider>& b);  // its fields for scene files and scripts

 private:
  float radius_ = 0.5f;
};

// Upright: its axis is the object's local y.
class CylinderCollider : public Collider {
 public:
  static void reflect(TypeBuilder<CylinderCollider>& b);  // its fields for scene files and scripts
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  ShapeDesc shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

class CapsuleCollider : public Collider {
 public:
  static void reflect(TypeBuilder<CapsuleCollider>& b);  // its fields for scene files and scripts
  float radius() const { return radius_; }
  void setRadius(float r);
  // End to end, the two half spheres included; never less than twice the radius.
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void setDirection(int axis);
  ShapeDesc shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace tt
