#include "level_objects/lift_round.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/time/time.h"

void liftRound::Start() {
  const tt::Vec3 p = transform().position();
  x = p.x;
  y = p.y;
  z = p.z;
}

void liftRound::FixedUpdate() {
  tt::Transform& t = transform();
  const float turn = glm::radians(kDegreesPerSecond * tt::Time::deltaTime());
  // A positive turn about +y carries +z toward +x.
  // Normalised: a turn multiplied in every frame for a whole level would drift off unit length.
  t.setPositionAndRotation(tt::Vec3(x, y, z),
                           glm::normalize(glm::angleAxis(turn, tt::Vec3(0, 1, 0)) * t.rotation()));
}

void liftRound::reflect(tt::TypeBuilder<liftRound>& b) {
  b.field("x", &liftRound::x)
      .field("y", &liftRound::y)
      .field("z", &liftRound::z);
}
