#include "level_objects/game_cleaner.h"

#include "match/player_health.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

void gameCleaner::Start() { theHealth = playerHealth::instance; }

void gameCleaner::OnTriggerEnter(tt::Collider& other) {
  tt::GameObject& o = other.gameObject();
  // An object already on its way out has been dealt with: a can that reaches two volumes in
  // one physics step counts once.
  if (o.destroyRequested()) return;
  if (o.compareTag("cane")) {
    if (theHealth) {
      if (!isTutorial) theHealth->addScore(1);
      theHealth->canFallCount();
    }
    o.engine().destroy(&o);
  } else if (o.name != "hand") {
    o.engine().destroy(&o);
  }
}
