/*
 * Fills the one global registry in two stages: first the component types, the platform's libraries
 * before the game's own, then the scene rules that look up those types' fields by name. Nothing is
 * checked or returned between the calls, so their order alone keeps the second stage working.
 */
#include "game/register_game.h"

#include "audio/register_audio.h"
#include "audio/sound_rules.h"
#include "level_objects/register_level_objects.h"
#include "match/level_rules.h"
#include "match/register_match.h"
#include "menus/menu_rules.h"
#include "menus/register_menus.h"
#include "persistence/register.h"
#include "platform/audio/audio_source.h"
#include "platform/core/animator.h"
#include "platform/core/registry.h"
#include "platform/input/register.h"
#include "platform/physics/register.h"
#include "platform/render/render_components.h"
#include "platform/tween/register.h"
#include "platform/ui/register.h"
#include "services/persistent_objects.h"
#include "services/register_services.h"
#include "timed_mode/register_timed_mode.h"

void registerGameComponents() {
  tt::Registry& r = tt::Registry::global();
  tt::registerCoreComponents(r);
  tt::registerRenderComponents(r);
  tt::registerPhysicsComponents(r);
  tt::registerInputComponents(r);
  tt::registerUIComponents(r);
  tt::registerTweenComponents(r);
  tt::registerAudioComponents(r);
  registerPersistenceComponents(r);
  registerGameAudioComponents(r);
  registerMatchComponents(r);
  registerLevelObjectComponents(r);
  registerServicesComponents(r);
  registerTimedModeComponents(r);
  // A further component library belongs above the rule calls: a rule that reads a field by name
  // needs the type holding that field to be in the registry already.
  registerMenuComponents(r);
  // The rules about several components, once every type is registered: the fields they read
  // by name are resolved as each is added.
  registerSoundRules();
  registerLevelRules();
  registerPersistentObjectRules();
  registerMenuRules();
}
