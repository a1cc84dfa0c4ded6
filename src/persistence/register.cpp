#include "persistence/register.h"

#include "persistence/save_data.h"
#include "platform/core/registry.h"

void registerPersistenceComponents(tt::Registry& registry) {
  // The record's scalars, so input scripts can dump them ("dump SaveData.data.sceneNumber").
  // Scene files have no business setting them: Load replaces them from the save file.
  registry.add<SaveData>("SaveData");
}
