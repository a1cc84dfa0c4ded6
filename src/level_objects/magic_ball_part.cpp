/*
 * Starts a split part on its flight with one push and one turn in Start, then leaves its motion to
 * the physics and answers collisions with sounds.
 */
#include "level_objects/magic_ball_part.h"

#include "audio/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

void magicBallPart::Start() {
  myRb = gameObject().getComponent<tt::Rigidbody>();
  if (myRb) myRb->AddForce(tt::Vec3(xVelocity, yVelocity, zVelocity), tt::ForceMode::Force);
  // The angle scales with the length of the frame: at the default -250 a frame of 0.02 s gives -5
  // degrees.
  transform().rotate(tt::Vec3(0, Yrotate * tt::Time::deltaTime(), 0));
}

void magicBallPart::OnCollisionEnter(const tt::Collision& c) {
  AudioManager* audio = AudioManager::Instance.get();
  // Without an audio manager the contact is simply silent.
  if (!audio) return;
  if (c.compareTag("cane")) {
    audio->Play("canHit", true);
    audio->PlayHalf("ballHit");
  }
  if (c.compareTag("wall")) audio->PlayHalf("ballHit");
}

void magicBallPart::reflect(tt::TypeBuilder<magicBallPart>& b) {
  b.field("zVelocity", &magicBallPart::zVelocity)
      .field("yVelocity", &magicBallPart::yVelocity)
      .field("xVelocity", &magicBallPart::xVelocity)
      .field("Yrotate", &magicBallPart::Yrotate)
      .field("myRb", &magicBallPart::myRb)
      .sounds({"canHit", "ballHit"});
}
