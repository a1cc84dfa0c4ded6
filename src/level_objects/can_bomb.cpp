#include "level_objects/can_bomb.h"

#include "audio/audio_manager.h"
#include "match/player_health.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/input/haptics.h"
#include "platform/physics/collision.h"
#include "platform/render/render_components.h"

void canBomb::OnEnable() {
  canRender = gameObject().getComponent<tt::MeshRenderer>();
  planeRender = transform().childCount() > 0
                    ? transform().child(0)->gameObject().getComponent<tt::MeshRenderer>()
                    : nullptr;
  col = gameObject().getComponent<tt::BoxCollider>();
}

void canBomb::OnCollisionEnter(const tt::Collision& other) {
  if (!other.compareTag("Player") && !other.compareTag("subPlayer")) return;
  if (i++ != 0) return;
  if (canRender) canRender->setEnabled(false);
  if (planeRender) planeRender->setEnabled(false);
  tt::Engine& engine = gameObject().engine();
  if (blastParticle) engine.instantiate(*blastParticle, transform().position(), tt::Quat(1, 0, 0, 0));
  if (AudioManager::Instance) AudioManager::Instance->Play("blast", false);
  tt::Haptics::pulse(kBlastPulse, kBlastSeconds);  // a strong, longer buzz than a can hit's
  if (col) col->setEnabled(false);
  if (playerHealth::instance) playerHealth::instance->canFallCount();
  engine.destroy(&gameObject(), 1.2);
}
