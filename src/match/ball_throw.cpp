#include "match/ball_throw.h"

#include "audio/audio_manager.h"
#include "match/game_manager.h"
#include "match/player_health.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/input/haptics.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>

void ballThrow::Start() {
  myRb = gameObject().getComponent<tt::Rigidbody>();
  theManager = GameManager::instance;
  canThrow = true;
}

void ballThrow::aimAt(tt::Vec2 screen) {
  mousePosition = tt::Vec3(screen.x, screen.y, Distance);
  if (tt::Camera* cam = tt::Camera::main()) {
    const tt::Vec3 w = cam->screenToWorldPoint(mousePosition);
    // A degenerate camera gives no aim rather than a force of NaN.
    if (tt::isFinite(w)) objPosition = w;
  }
}

tt::Vec3 ballThrow::throwForce(float s) const {
  float e = 0, ox = objPosition.x, x = xVelocity;
  if (s > 3.0f) {
    e = s - 3.0f;
    ox *= 2;
  }
  if (s < 1.5f) x -= 1.0f;
  return tt::Vec3(ox * 70 * x, objPosition.y * 70 * (yVelocity + e), zVelocity * s);
}

float ballThrow::sphereRadius() const {
  const auto* sphere = gameObject().getComponent<tt::SphereCollider>();
  if (!sphere) return 0;
  const tt::Vec3 s = glm::abs(transform().lossyScale());
  return sphere->radius() * std::max({s.x, s.y, s.z});
}

bool ballThrow::onBall(tt::Vec2 screen) const {
  tt::Camera* cam = tt::Camera::main();
  if (!cam) return false;
  const tt::Transform& t = transform();
  const float sphere = sphereRadius();
  const float r = sphere > 0 ? sphere : 0.5f;  // a ball without a sphere: half a metre
  const tt::Vec3 c = cam->worldToScreenPoint(t.position());
  if (!(c.z > 0)) return false;  // behind the camera
  const tt::Vec3 edge = cam->worldToScreenPoint(t.position() + cam->transform().right() * r);
  const float rpx = glm::length(tt::Vec2(edge.x - c.x, edge.y - c.y));
  return glm::length(screen - tt::Vec2(c.x, c.y)) <= rpx;
}

void ballThrow::OnMouseDown() { clearAimPath(); }

void ballThrow::OnMouseDrag() {
  const tt::Vec3 p = tt::Input::mousePosition();
  aimAt(tt::Vec2(p.x, p.y));
  updateAimPath();
}

void ballThrow::OnMouseUp() {
  clearAimPath();
  if (!canThrow) return;
  // The window lost focus mid-aim (the press ends there), or the system took the touch: the
  // player did not let go, and the ball stays ready (under the pause panel, for the focus).
  if (tt::Input::pressCancelled()) return;
  const tt::Vec3 p = tt::Input::mousePosition();
  // Let go on the ball: no throw, the ball stays ready (a tap, or a drag brought back).
  if (onBall(tt::Vec2(p.x, p.y))) return;
  aimAt(tt::Vec2(p.x, p.y));
  release();
}

void ballThrow::release() {
  if (!canThrow) return;
  canThrow = false;
  const float s = theManager ? theManager->SpeedSliderValue : 0.0f;
  push_ = throwForce(s);
  // The bands change this ball's own values, as the throw always has.
  if (s > 3.0f) objPosition.x *= 2;
  if (s < 1.5f) xVelocity -= 1.0f;
  isThrow = true;
  pushPending_ = true;
  if (AudioManager* audio = AudioManager::Instance.get()) {
    // The whoosh grows with the speed setting: a lob breathes, a fast throw hisses.
    const float lo = theManager ? theManager->minSliderValue : 1.0f, hi = theManager ? theManager->maxSliderValue : 4.0f;
    const float u = hi > lo ? std::clamp((s - lo) / (hi - lo), 0.0f, 1.0f) : 0.5f;
    audio->PlayScaled("whoosh", 0.3f + 0.7f * u);
  }
  pushAt_ = tt::Time::inputTime();
  if (playerHealth::instance) tt::startRoutine(*playerHealth::instance, playerHealth::instance->WaitAndGIve());
}

void ballThrow::FixedUpdate() {
  // The push waits for the first step that begins at or after the release was seen: a frame
  // whose step is still under way when the release comes does not take it early.
  if (!pushPending_ || tt::Time::fixedTime() + 1e-9 < pushAt_) return;
  pushPending_ = false;
  if (!myRb) return;
  myRb->AddForce(push_, tt::ForceMode::Force);
  myRb->setAngularVelocity(transform().rotation() * tt::Vec3(0, glm::radians(Yrotate), 0));
}

void ballThrow::OnCollisionEnter(const tt::Collision& other) {
  // A light buzz in the hand (a pad's rumble, a phone's vibration) for each can the ball hits.
  if (other.compareTag("cane")) tt::Haptics::pulse(kCanHitPulse, kCanHitSeconds);
  AudioManager* audio = AudioManager::Instance.get();
  if (!audio) return;
  if (other.compareTag("cane")) {
    audio->Play("canHit", true);
    audio->PlayHalf("ballHit");
  } else if (other.compareTag("wall")) {
    audio->PlayHalf("ballHit");
  }
}

void ballThrow::reflect(tt::TypeBuilder<ballThrow>& b) {
  b.field("zVelocity", &ballThrow::zVelocity)
      .field("yVelocity", &ballThrow::yVelocity)
      .field("xVelocity", &ballThrow::xVelocity)
      .field("Yrotate", &ballThrow::Yrotate)
      .field("Distance", &ballThrow::Distance)
      .field("mousePosition", &ballThrow::mousePosition)
      .field("objPosition", &ballThrow::objPosition)
      .field("isThrow", &ballThrow::isThrow)
      .field("myRb", &ballThrow::myRb)
      .field("theManager", &ballThrow::theManager)
      .field("canThrow", &ballThrow::canThrow)
      .field("aimPath", &ballThrow::aimPath)
      .field("aimHits", &ballThrow::aimHits)
      .field("aimHitPoint", &ballThrow::aimHitPoint)
      .field("aimHitNormal", &ballThrow::aimHitNormal)
      .sounds({"canHit", "ballHit"});
}
