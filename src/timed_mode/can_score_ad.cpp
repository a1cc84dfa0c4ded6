#include "timed_mode/can_score_ad.h"

#include "match/player_health.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collision.h"
#include "timed_mode/time_level_manager.h"

void canScoreAd::Start() { findScene(); }

void canScoreAd::findScene() {
  thePlayerHealth = playerHealth::instance;
  if (tt::GameObject* controller = gameObject().engine().findWithTag("GameController"))
    theCanRelease = controller->getComponent<TimeLevelManager>();
}

void canScoreAd::OnCollisionEnter(const tt::Collision& c) {
  if (!c.compareTag("Player") && !c.compareTag("subPlayer")) return;
  // A can copied inside a physics step can be hit before its first frame; look the scene up
  // then rather than lose the hit.
  if (!theCanRelease) findScene();
  if (thePlayerHealth) thePlayerHealth->addScore(1);
  if (theCanRelease) theCanRelease->canHitCount();
}

void canScoreAd::reflect(tt::TypeBuilder<canScoreAd>& b) {
  b.field("thePlayerHealth", &canScoreAd::thePlayerHealth)
      .field("theCanRelease", &canScoreAd::theCanRelease);
}
