#include "level_objects/register_level_objects.h"

#include "level_objects/ball_coll_enter.h"
#include "level_objects/ball_stoper.h"
#include "level_objects/bonouse_stage_cleaner.h"
#include "level_objects/can.h"
#include "level_objects/can_bomb.h"
#include "level_objects/destroy_me.h"
#include "level_objects/game_cleaner.h"
#include "match/player_health.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/render/render_components.h"

void registerLevelObjectComponents(tt::Registry& r) {
  r.add<can>("can");
  r.add<canBomb>("canBomb")
      .field("blastParticle", &canBomb::blastParticle)
      .field("canRender", &canBomb::canRender)
      .field("planeRender", &canBomb::planeRender)
      .field("col", &canBomb::col)
      .field("i", &canBomb::i);
  r.add<gameCleaner>("gameCleaner")
      .field("theHealth", &gameCleaner::theHealth)
      .field("isTutorial", &gameCleaner::isTutorial);
  r.add<bonouseStageCleaner>("bonouseStageCleaner");
  r.add<ballStoper>("ballStoper").field("i", &ballStoper::i);
  r.add<ballCollEnter>("ballCollEnter");
  r.add<DestroyMe>("DestroyMe")
      .field("DestroyTimeRat", &DestroyMe::DestroyTimeRat)
      .field("myCollider", &DestroyMe::myCollider);
}
