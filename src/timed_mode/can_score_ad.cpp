#include "timed_mode/can_score_ad.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collision.h"
#include "timed_mode/time_level_manager.h"

void canScoreAd::Start() { findScene(); }

void canScoreAd::findScene() {
#ifdef TT_HAVE_PLAYER_HEALTH
  thePlayerHealth = playerHealth::instance;
#endif
  if (tt::GameObject* controller = gameObject().engine().findWithTag("GameController"))
    theCanRelease = controller->getComponent<TimeLevelManager>();
}

void canScoreAd::OnCollisionEnter(const tt::Collision& c) {
  if (!c.compareTag("Player") && !c.compareTag("subPlayer")) return;
  // A can copied inside a physics step can be hit before its first frame; look the scene up
  // then rather than lose the hit.
  if (!theCanRelease) findScene();
#ifdef TT_HAVE_PLAYER_HEALTH
  if (thePlayerHealth) thePlayerHealth->addScore(1);
#endif
  if (theCanRelease) theCanRelease->canHitCount();
}

void registerCanScoreAd(tt::Registry& r) {
  r.add<canScoreAd>("canScoreAd")
#ifdef TT_HAVE_PLAYER_HEALTH
      .field("thePlayerHealth", &canScoreAd::thePlayerHealth)
#endif
      .field("theCanRelease", &canScoreAd::theCanRelease);
}
