#pragma once
// The camera component and its projections. Deliberately free of GL: input, the game and the
// headless runs use the same screen-to-world math as the renderer.
//
// Screen points are in pixels from the bottom-left corner, viewport points in 0..1 from the
// bottom-left; the z of such a point is the distance in front of the camera along its forward.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tt {

class Camera : public Component {
 public:
  static void reflect(TypeBuilder<Camera>& b);  // its fields for scene files and scripts
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  // A vertical gradient behind the scene instead of the flat clear colour.
  bool skyGradient = true;
  Color skyTop{0.35f, 0.62f, 0.95f, 1};
  Color skyBottom{0.85f, 0.93f, 1.0f, 1};
  int depth = 0;  // cameras draw in increasing depth; the main camera is the lowest
  // A nudge of the drawn view, metres in the camera's own axes (a bomb's jolt). Only the picture
  // moves: the projections below, and so the aim and the picking, ignore it.
  Vec3 shake{0};

  // The camera tagged "MainCamera", else the first active one; null when there is none.
  static Camera* main();

  float aspect() const;
  Mat4 viewMatrix() const;        // world to camera space (left-handed, looking along +z)
  Mat4 projectionMatrix() const;  // camera space to clip space, GL depth range
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  Vec3 screenToWorldPoint(const Vec3& screen) const;
  Vec3 viewportToWorldPoint(const Vec3& viewport) const;
  Vec3 worldToScreenPoint(const Vec3& world) const;  // z: distance along the forward axis
  Vec3 worldToViewportPoint(const Vec3& world) const;
  Ray screenPointToRay(const Vec2& screen) const;
  Ray viewportPointToRay(const Vec2& viewport) const;
};

void registerCameraComponent(class Registry& r);

}  // namespace tt
