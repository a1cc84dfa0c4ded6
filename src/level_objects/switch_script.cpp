/*
 * Deactivating its own object is what makes a press final, so no pressed flag is kept; cages start
 * through moveIs, which PointToPoint::Update tests.
 */
#include "level_objects/switch_script.h"

#include "audio/audio_manager.h"
#include "level_objects/cage_script.h"
#include "platform/core/game_object.h"
#include "platform/physics/collision.h"

void switchScript::OnCollisionEnter(const tt::Collision& c) {
  if (!c.compareTag("Player")) return;
  if (switchOff) switchOff->setActive(true);
  gameObject().setActive(false);
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("button1Convert", true);
  for (const tt::Ref<cageScript>& cage : theCage)
    if (cage) cage->moveIs = true;
}
