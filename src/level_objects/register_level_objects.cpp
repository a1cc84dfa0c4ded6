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

namespace {

// lift and cageScript share their fields, declared once in PointToPoint.
template <class T>
void addTravelFields(tt::TypeBuilder<T> b) {
  using P = PointToPoint;
  b.template field<tt::Ref<tt::GameObject>>("platFormTran", &P::platFormTran)
      .template field<tt::Ref<tt::GameObject>>("targetTran", &P::targetTran)
      .template field<float>("moveSpeed", &P::moveSpeed)
      .template field<bool>("flipMove", &P::flipMove)
      .template field<bool>("moveIs", &P::moveIs)
      .template field<tt::Vec3>("posA", &P::posA)
      .template field<tt::Vec3>("posB", &P::posB)
      .template field<tt::Vec3>("nextPos", &P::nextPos);
}

}  // namespace

void registerLevelObjectComponents(tt::Registry& r) {
  r.add<can>("can").field("dimmed", &can::dimmed);
  registerHitFeedback(r);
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
  addTravelFields(r.add<lift>("lift"));
  addTravelFields(r.add<cageScript>("cageScript"));
  r.add<switchScript>("switchScript")
      .field("switchOff", &switchScript::switchOff)
      .field("theCage", &switchScript::theCage);
  r.add<liftRound>("liftRound")
      .field("x", &liftRound::x)
      .field("y", &liftRound::y)
      .field("z", &liftRound::z);
  r.add<lockPosition>("lockPosition")
      .field("lockX", &lockPosition::lockX)
      .field("lockY", &lockPosition::lockY)
      .field("lockZ", &lockPosition::lockZ)
      .field("x", &lockPosition::x)
      .field("y", &lockPosition::y)
      .field("z", &lockPosition::z);
  r.add<magicBall>("magicBall")
      .field("magicBallLeft", &magicBall::magicBallLeft)
      .field("magicBallRight", &magicBall::magicBallRight)
      .field("leftPos", &magicBall::leftPos)
      .field("rightPos", &magicBall::rightPos)
      .field("releasTimeRat", &magicBall::releasTimeRat)
      .field("releaseTime", &magicBall::releaseTime)
      .field("isThrow", &magicBall::isThrow)
      .field("i", &magicBall::i);
  r.add<magicBallPart>("magicBallPart")
      .field("zVelocity", &magicBallPart::zVelocity)
      .field("yVelocity", &magicBallPart::yVelocity)
      .field("xVelocity", &magicBallPart::xVelocity)
      .field("Yrotate", &magicBallPart::Yrotate)
      .field("myRb", &magicBallPart::myRb);
}
