/*
 * Sorts whatever enters the volume by tag and name: cans go through score, count, effects and
 * removal, other objects are just removed, and the hand stays. Awake makes sure the effects helper
 * exists, and Start takes the level's tracker.
 */
#include "level_objects/game_cleaner.h"

#include "audio/audio_manager.h"
#include "level_objects/hit_feedback.h"
#include "match/player_health.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void gameCleaner::Awake() { HitFeedback::ensure(gameObject()); }

void gameCleaner::Start() { theHealth = playerHealth::instance; }

void gameCleaner::OnTriggerEnter(tt::Collider& other) {
  tt::GameObject& o = other.gameObject();
  // An object already on its way out has been dealt with: a can that reaches two volumes in
  // one physics step counts once.
  if (o.destroyRequested()) return;
  if (o.compareTag("cane")) {
    if (theHealth) {
      // The point goes in before the can is counted, so when this can completes the level the
      // score already includes it.
      if (!isTutorial) theHealth->addScore(1);
      theHealth->canFallCount();
    }
    const tt::Rigidbody* rb = o.getComponent<tt::Rigidbody>();
    const tt::Vec3 velocity = rb ? rb->velocity() : tt::Vec3(0);
    // With 0 points canDown still raises the dust but returns before showing a number.
    if (HitFeedback::instance) HitFeedback::instance->canDown(o.transform().position(), velocity, isTutorial ? 0 : 1);
    if (AudioManager::Instance) AudioManager::Instance->PlayImpact("canFloor", glm::length(velocity));
    o.engine().destroy(&o);
  } else if (o.name != "hand") {
    o.engine().destroy(&o);
  }
}

void gameCleaner::reflect(tt::TypeBuilder<gameCleaner>& b) {
  b.field("theHealth", &gameCleaner::theHealth)
      .field("isTutorial", &gameCleaner::isTutorial);
}
