#include "level_objects/cage_script.h"

#include "audio/audio_manager.h"
#include "platform/core/game_object.h"

void cageScript::afterMove() {
  // A cage resting on its destination is silent; one held short of it (speed 0) rattles on.
  if (same(platFormTran->transform().position(), nextPos)) return;
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Chain();
}
