/*
 * Runs a bomb from fuse to removal, with i as the state both callbacks share: while it is 0,
 * Update looks for a thrown ball nearby, and the first ball contact raises it, which ends that
 * search and lets the blast run once. The blast hides and disables the parts OnEnable looked up,
 * but the object itself stays until its delayed destruction.
 */
#include "level_objects/can_bomb.h"

#include "audio/audio_manager.h"
#include "level_objects/hit_feedback.h"
#include "match/ball_throw.h"
#include "match/player_health.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/input/haptics.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/render/render_components.h"

void canBomb::OnEnable() {
  canRender = gameObject().getComponent<tt::MeshRenderer>();
  // child(0) is asked for only when a child exists; a bomb without one keeps a null renderer,
  // which the blast skips.
  planeRender = transform().childCount() > 0
                    ? transform().child(0)->gameObject().getComponent<tt::MeshRenderer>()
                    : nullptr;
  col = gameObject().getComponent<tt::BoxCollider>();
}

void canBomb::Update() {
  // The fuse catches as a thrown ball comes near, so the blast has its hiss before it.
  if (fused_ || i != 0 || !AudioManager::Instance) return;
  const tt::Vec3 here = transform().position();
  bool near = false;
  gameObject().engine().forEach<ballThrow>([&near, &here](ballThrow& b) {
    // A ball still waiting to be thrown doesn't light the fuse, however close it is.
    if (b.isThrow && glm::distance(b.transform().position(), here) < kFuseDistance) near = true;
  });
  if (!near) return;
  fused_ = true;
  AudioManager::Instance->PlayScaled("fuse", 0.8f);
}

void canBomb::OnCollisionEnter(const tt::Collision& other) {
  if (!other.compareTag("Player") && !other.compareTag("subPlayer")) return;
  // The count goes up before anything else happens, so a second ball part touching in the same
  // physics step finds 1 here and leaves: one blast, one fallen can.
  if (i++ != 0) return;
  if (canRender) canRender->setEnabled(false);
  if (planeRender) planeRender->setEnabled(false);
  tt::Engine& engine = gameObject().engine();
  if (blastParticle) engine.instantiate(*blastParticle, transform().position(), tt::Quat(1, 0, 0, 0));
  if (HitFeedback::instance) HitFeedback::instance->bomb(transform().position());
  if (AudioManager::Instance) AudioManager::Instance->Play("blast", false);
  tt::Haptics::pulse(kBlastPulse, kBlastSeconds);  // a strong, longer buzz than a can hit's
  if (col) col->setEnabled(false);
  // Only the fallen count is raised; addScore isn't called, so the bomb gives no point.
  if (playerHealth::instance) playerHealth::instance->canFallCount();
  engine.destroy(&gameObject(), 1.2);
}

void canBomb::reflect(tt::TypeBuilder<canBomb>& b) {
  b.field("blastParticle", &canBomb::blastParticle)
      .field("canRender", &canBomb::canRender)
      .field("planeRender", &canBomb::planeRender)
      .field("col", &canBomb::col)
      .field("i", &canBomb::i)
      .sounds({"blast"});
}

void canBomb::validate(const canBomb& self, tt::ComponentReport& r) {
  const tt::GameObject& g = self.gameObject();
  const auto& children = g.transform().children();
  // The empty test comes before children[0] is read, so a bomb without children is reported
  // instead of read out of range.
  if (!g.getComponent<tt::BoxCollider>() || !g.getComponent<tt::MeshRenderer>() || children.empty() ||
      !children[0]->gameObject().getComponent<tt::MeshRenderer>())
    r.self("a bomb needs a BoxCollider, a MeshRenderer and a first child with a MeshRenderer");
  if (!self.blastParticle) r.field("blastParticle", "is not set");
}
