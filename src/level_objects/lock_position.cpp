#include "level_objects/lock_position.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

void lockPosition::Start() {
  const tt::Vec3 p = transform().position();
  x = p.x;
  y = p.y;
  z = p.z;
}

void lockPosition::hold() {
  tt::Vec3 p = transform().position();
  const tt::Vec3 was = p;
  if (lockX) p.x = x;
  else if (lockY) p.y = y;
  else if (lockZ) p.z = z;
  // Only a real change moves it: a body that is set in place every frame is teleported every step.
  if (p != was) transform().setPosition(p);
}

void lockPosition::reflect(tt::TypeBuilder<lockPosition>& b) {
  b.field("lockX", &lockPosition::lockX)
      .field("lockY", &lockPosition::lockY)
      .field("lockZ", &lockPosition::lockZ)
      .field("x", &lockPosition::x)
      .field("y", &lockPosition::y)
      .field("z", &lockPosition::z);
}
