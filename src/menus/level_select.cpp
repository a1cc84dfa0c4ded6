/*
 * Start copies the button template once per level under the grid and hands each copy its number,
 * lock state and stars. A press on a copy comes back through LoadLevel.
 */
#include "menus/level_select.h"

#include "audio/audio_manager.h"
#include "menus/level_button.h"
#include "persistence/save_data.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"

#include <cstdio>

void LevelSelect::Start() {
  // Without a save record progress is 0, so every level is locked. A progress of 5 opens levels 1
  // to 5.
  progress = SaveData::instance ? SaveData::instance->data.sceneNumber : 0;
  if (!levelHolder || !levelContent) {
    std::fprintf(stderr, "%s: LevelSelect needs levelHolder and levelContent\n", gameObject().path().c_str());
    return;
  }
  tt::Engine& engine = gameObject().engine();
  for (int n = 1; n <= kLevels; ++n) {
    tt::GameObject* copy = engine.instantiate(*levelHolder, &levelContent->transform());
    copy->name = "Level " + std::to_string(n);
    auto* button = copy->getComponent<LevelButton>();
    if (!button) continue;
    const bool open = n <= progress;
    // starsCount is indexed by level number, not from zero.
    const int stars = open && SaveData::instance ? SaveData::instance->data.starsCount[n] : 0;
    button->InitialiseButton(n, this, open, stars);
  }
}

void LevelSelect::LoadLevel(int i) {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
  gameObject().engine().scenes().loadScene(i);
}
