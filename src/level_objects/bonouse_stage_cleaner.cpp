/*
 * Destroys the whole object that owns the entering collider, whatever its tag.
 */
#include "level_objects/bonouse_stage_cleaner.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

void bonouseStageCleaner::OnTriggerEnter(tt::Collider& other) {
  tt::GameObject& o = other.gameObject();
  o.engine().destroy(&o);
}
