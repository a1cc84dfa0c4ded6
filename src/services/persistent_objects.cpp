#include "services/persistent_objects.h"

#include "platform/core/scene_file.h"

bool createPersistentObjects(tt::Engine& engine, const std::string& scenesDir, std::string& error) {
  tt::LoadedScene loaded;
  tt::DataError err;
  if (!tt::loadSceneFile(engine, scenesDir + "/prefabs/persistent.json", loaded, err)) {
    error = err.str();
    return false;
  }
  for (tt::GameObject* root : loaded.roots) engine.makeLive(*root);
  return true;
}
