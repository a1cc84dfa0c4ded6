#include "level_objects/register_level_objects.h"

#include "level_objects/cage_script.h"
#include "level_objects/lift.h"
#include "level_objects/lift_round.h"
#include "level_objects/lock_position.h"
#include "level_objects/magic_ball.h"
#include "level_objects/magic_ball_part.h"
#include "level_objects/switch_script.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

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
