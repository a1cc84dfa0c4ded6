#include "platform/core/math.h"

#include <glm/gtx/euler_angles.hpp>

namespace tt {

Quat eulerDegrees(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& q) {
  // Inverse of qy * qx * qz: the rotation matrix is Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(q);
  float x, y, z;
  // m[col][row]; for R = Ry Rx Rz, element (row 1, col 2) = -sin(x).
  const float sx = -m[2][1];
  x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  return deg;
}

}  // namespace tt
