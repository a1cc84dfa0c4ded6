/*
 * Ties the level component classes to the names they are registered under, in one call that fills
 * the registry it is given and keeps no state of its own.
 */
#include "level_objects/register_level_objects.h"

#include "level_objects/ball_coll_enter.h"
#include "level_objects/ball_stoper.h"
#include "level_objects/bonouse_stage_cleaner.h"
#include "level_objects/cage_script.h"
#include "level_objects/can.h"
#include "level_objects/can_bomb.h"
#include "level_objects/destroy_me.h"
#include "level_objects/game_cleaner.h"
#include "level_objects/hit_feedback.h"
#include "level_objects/lift.h"
#include "level_objects/lift_round.h"
#include "level_objects/lock_position.h"
#include "level_objects/magic_ball.h"
#include "level_objects/magic_ball_part.h"
#include "level_objects/switch_script.h"
#include "match/player_health.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"

// Each name is a string apart from the class name, so renaming a class does not change it, while
// changing the string breaks scene files that use the old one. A new level component needs both
// its header above and a line here.
void registerLevelObjectComponents(tt::Registry& r) {
  r.add<can>("can");
  r.add<HitFeedback>("HitFeedback");
  r.add<canBomb>("canBomb");
  r.add<gameCleaner>("gameCleaner");
  r.add<bonouseStageCleaner>("bonouseStageCleaner");
  r.add<ballStoper>("ballStoper");
  r.add<ballCollEnter>("ballCollEnter");
  r.add<DestroyMe>("DestroyMe");
  // PointToPoint itself gets no entry, so a plain moving platform is placed as a lift.
  r.add<lift>("lift");  // lift and cageScript take PointToPoint's fields and checks
  r.add<cageScript>("cageScript");
  r.add<switchScript>("switchScript");
  r.add<liftRound>("liftRound");
  r.add<lockPosition>("lockPosition");
  r.add<magicBall>("magicBall");
  r.add<magicBallPart>("magicBallPart");
}
