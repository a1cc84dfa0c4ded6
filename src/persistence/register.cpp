#include "persistence/register.h"

#include "persistence/save_data.h"
#include "platform/core/registry.h"

void registerPersistenceComponents(tt::Registry& registry) {
  // No scene-set fields: the record comes from the save file, never from scene data.
  registry.add<SaveData>("SaveData");
}
