/*
 * Converts between world, viewport and screen points from the camera's pose, its vertical field of
 * view and the engine's current screen size. The screen variants only scale by that size and leave
 * the projection to the viewport ones, which are each other's inverse as long as both use the same
 * aspect and field of view. Nothing is cached, so a change to the camera or the window counts from
 * the next call.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tt {

// One pass notes the first camera and the first tagged one, so a tagged camera wins wherever it
// comes in the order.
Camera* Camera::main() {
  Engine& e = Engine::current();
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  e.forEach<Camera>([&](Camera& c) {
    if (!first) first = &c;
    if (!tagged && c.gameObject().compareTag("MainCamera")) tagged = &c;
  });
  return tagged ? tagged : first;
}

float Camera::aspect() const {
  const Vec2 s = gameObject().engine().screenSize;
  // A screen without height counts as square, which avoids a division by zero.
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // The camera's world pose without scale, inverted.
  const Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::viewportToWorldPoint(const Vec3& vp) const {
  // Half the view's height at distance 1. With a field of view of 90 and an aspect of 2, t is 1,
  // and the viewport point (0.75, 0.5, 10) becomes (10, 0, 10) in camera space.
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec3 local((vp.x * 2 - 1) * t * aspect() * vp.z, (vp.y * 2 - 1) * t * vp.z, vp.z);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::screenToWorldPoint(const Vec3& sp) const {
  const Vec2 s = gameObject().engine().screenSize;
  return viewportToWorldPoint(Vec3(sp.x / s.x, sp.y / s.y, sp.z));
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  // A point in the camera's own plane has no projection; it is reported at the centre with depth
  // 0. Points behind the camera do get through, with a negative z and mirrored x and y, so callers
  // should check z.
  if (std::abs(local.z) < 1e-6f) return Vec3(0.5f, 0.5f, 0);
  return Vec3((local.x / (local.z * t * aspect()) + 1) * 0.5f, (local.y / (local.z * t) + 1) * 0.5f, local.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec2 s = gameObject().engine().screenSize;
  const Vec3 vp = worldToViewportPoint(world);
  return Vec3(vp.x * s.x, vp.y * s.y, vp.z);
}

Ray Camera::viewportPointToRay(const Vec2& vp) const {
  // Any positive depth gives the same direction. The ray starts at the camera itself, not at the
  // near plane.
  const Vec3 far = viewportToWorldPoint(Vec3(vp, 1));
  const Vec3 origin = transform().position();
  return Ray{origin, glm::normalize(far - origin)};
}

Ray Camera::screenPointToRay(const Vec2& sp) const {
  const Vec2 s = gameObject().engine().screenSize;
  return viewportPointToRay(Vec2(sp.x / s.x, sp.y / s.y));
}

void registerCameraComponent(Registry& r) {
  r.add<Camera>("Camera");
}

// shake is not among these fields.
void Camera::reflect(TypeBuilder<Camera>& b) {
  b.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearColor", &Camera::clearColor)
      .field("skyGradient", &Camera::skyGradient)
      .field("skyTop", &Camera::skyTop)
      .field("skyBottom", &Camera::skyBottom)
      .field("depth", &Camera::depth);
}

}  // namespace tt
