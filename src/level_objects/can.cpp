/*
 * Start keeps the can's parts and its scene colour; Update then turns pose and speed into a rest
 * timer, the timer into the dimmed flag, and the flag into a shade that scales that colour. The
 * collision callbacks work apart from this: they handle riding on lifts and pass impact speeds on
 * to the sound and spark helpers.
 */
#include "level_objects/can.h"

#include "audio/audio_manager.h"
#include "level_objects/hit_feedback.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>

void can::Start() {
  render_ = gameObject().getComponent<tt::MeshRenderer>();
  body_ = gameObject().getComponent<tt::Rigidbody>();
  if (render_) color_ = render_->color;
}

void can::Update() {
  tt::Rigidbody* rb = body_.get();
  tt::MeshRenderer* r = render_.get();
  if (!rb || !r) return;
  const float dt = tt::Time::deltaTime();
  // The up vector's height is the cosine of the tilt, so 60 degrees gives a limit of 0.5: upright
  // is 1, on its side 0, upside down -1, and the last two both count as lying.
  const bool lying = glm::dot(transform().up(), tt::Vec3(0, 1, 0)) < std::cos(glm::radians(kLyingTilt));
  const bool still = glm::length(rb->velocity()) < kStillSpeed && glm::length(rb->angularVelocity()) < 1.0f;
  // One frame of movement sets the timer back to 0, so short rests don't add up.
  still_ = lying && still ? still_ + dt : 0;
  dimmed = still_ >= kStillSeconds;
  const float target = dimmed ? kDimmed : 1.0f;
  if (shade_ == target) return;
  // A quarter of a second from one to the other.
  const float step = dt * (1 - kDimmed) / 0.25f;
  // The full change is 0.55, so the shade moves 2.2 per second: a frame of 0.02 s shifts it by
  // 0.044. The min and max stop it exactly on the target, which the equality test above relies on.
  shade_ = shade_ < target ? std::min(target, shade_ + step) : std::max(target, shade_ - step);
  r->color = tt::Color{color_.r * shade_, color_.g * shade_, color_.b * shade_, color_.a};
}

void can::OnCollisionEnter(const tt::Collision& other) {
  if (other.compareTag("lift")) transform().setParent(other.transform(), true);
  const float speed = glm::length(other.relativeVelocity);
  if (other.compareTag("cane")) {
    // Both cans are told of the knock; the one first in memory sounds it.
    if (AudioManager::Instance && other.gameObject && &gameObject() < other.gameObject)
      AudioManager::Instance->PlayImpact("canClatter", speed);
  } else if (other.compareTag("wall")) {
    if (AudioManager::Instance) AudioManager::Instance->PlayImpact("canFloor", speed);
  } else if (other.compareTag("Player") || other.compareTag("subPlayer")) {
    // GetContact(0) needs at least one contact. Touches at 1 m/s or less throw no sparks, as
    // ballOnMetal drops them.
    if (HitFeedback::instance && other.contactCount > 0)
      HitFeedback::instance->ballOnMetal(other.GetContact(0).point, speed);
  }
}

void can::OnCollisionExit(const tt::Collision& other) {
  if (other.compareTag("lift")) transform().setParent(nullptr, true);
}

void can::reflect(tt::TypeBuilder<can>& b) {
  b.field("dimmed", &can::dimmed);
}

void can::validate(const can& self, tt::ComponentReport& r) {
  const std::string& tag = self.gameObject().tag;
  if (tag != "cane") r.on(&self.gameObject(), "a can is tagged \"" + tag + "\"; cans are tagged \"cane\"");
}
