/*
 * Turns a ball's contact into a one-way press that swaps the switch for its pressed look and sets
 * moveIs on its cages, which their own fixed steps then act on.
 */
#include "level_objects/switch_script.h"

#include "audio/audio_manager.h"
#include "level_objects/cage_script.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

void switchScript::OnCollisionEnter(const tt::Collision& c) {
  if (!c.compareTag("Player")) return;
  if (switchOff) switchOff->setActive(true);
  // Hiding the object does not end this call, so the sound and the cages still follow.
  gameObject().setActive(false);
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("button1Convert", true);
  for (const tt::Ref<cageScript>& cage : theCage)
    if (cage) cage->moveIs = true;
}

void switchScript::reflect(tt::TypeBuilder<switchScript>& b) {
  b.field("switchOff", &switchScript::switchOff)
      .field("theCage", &switchScript::theCage)
      .sounds({"button1Convert"});
}

// The ball's contact presses a switch, so it needs a collider that meets the ball.
void switchScript::validate(const switchScript& self, tt::ComponentReport& r) {
  // One solid collider among the switch's own components is enough, even beside triggers;
  // colliders on child objects are not looked at.
  bool solid = false;
  for (const auto& c : self.gameObject().components())
    if (const auto* col = dynamic_cast<const tt::Collider*>(c.get()); col && !col->isTrigger()) solid = true;
  if (!solid) r.self("a switch needs a collider that is not a trigger, or the ball never presses it");
  if (!self.switchOff) r.field("switchOff", "is not set, so a pressed switch vanishes without its pressed look");
  if (self.theCage.empty()) r.field("theCage", "starts no cage");
  // Reports the index of each unset entry: in a list of three with the middle one unset, that is
  // 1.
  for (size_t i = 0; i < self.theCage.size(); ++i)
    if (!self.theCage[i]) r.field("theCage", i, "names no cage");
}
