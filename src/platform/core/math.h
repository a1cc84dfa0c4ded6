#pragma once
// Vector types of the whole game. The world is left-handed as the level data is authored:
// +x right, +y up, +z forward (away from the player); distances in metres, angles in the
// scene files in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace tt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline const Quat kIdentity{1, 0, 0, 0};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// Euler angles in degrees applied z, then x, then y (the editor's convention).
Quat eulerDegrees(const Vec3& degrees);
Vec3 toEulerDegrees(const Quat& q);

inline bool isFinite(float v) { return std::isfinite(v); }
inline bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace tt
