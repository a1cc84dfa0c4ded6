/*
 * Gathers an aim during the drag and spends it on release: OnMouseDrag stores objPosition, and
 * OnMouseUp combines it with the manager's SpeedSliderValue into a force. canThrow lets that
 * happen once per ball, and isThrow then keeps Update spinning it.
 */
#include "match/ball_throw.h"

#include "audio/audio_manager.h"
#include "match/game_manager.h"
#include "match/player_health.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

void ballThrow::Start() {
  myRb = gameObject().getComponent<tt::Rigidbody>();
  theManager = GameManager::instance;
  canThrow = true;
}

void ballThrow::Update() {
  if (isThrow) transform().rotate(tt::Vec3(0, Yrotate * tt::Time::deltaTime(), 0));
}

void ballThrow::OnMouseDrag() {
  const tt::Vec3 p = tt::Input::mousePosition();
  mousePosition = tt::Vec3(p.x, p.y, Distance);
  if (tt::Camera* cam = tt::Camera::main()) {
    const tt::Vec3 w = cam->screenToWorldPoint(mousePosition);
    // A degenerate camera gives no aim rather than a force of NaN.
    if (tt::isFinite(w)) objPosition = w;
  }
}

void ballThrow::OnMouseUp() {
  if (!canThrow) return;
  canThrow = false;
  // Without a manager s is 0, which means no forward force and the low band.
  const float s = theManager ? theManager->SpeedSliderValue : 0.0f;
  float e = 0;
  if (s > 3.0f) {
    e = s - 3.0f;
    objPosition.x *= 2;
  }
  if (s < 1.5f) xVelocity -= 1.0f;
  isThrow = true;
  // With s = 4 and an aim of (1, 2): x is 2 x 70 x 2 = 280, y is 2 x 70 x (2 + 1) = 420 and z is 2
  // x 4 = 8.
  if (myRb)
    myRb->AddForce(tt::Vec3(objPosition.x * 70 * xVelocity, objPosition.y * 70 * (yVelocity + e),
                            zVelocity * s),
                   tt::ForceMode::Force);
  // Started on the tracker, so the wait belongs to it and not to this ball.
  if (playerHealth::instance) tt::startRoutine(*playerHealth::instance, playerHealth::instance->WaitAndGIve());
}

void ballThrow::OnCollisionEnter(const tt::Collision& other) {
  AudioManager* audio = AudioManager::Instance.get();
  if (!audio) return;
  if (other.compareTag("cane")) {
    audio->Play("canHit", true);
    audio->PlayHalf("ballHit");
  } else if (other.compareTag("wall")) {
    audio->PlayHalf("ballHit");
  }
}
