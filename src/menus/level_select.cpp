/*
 * Builds the level buttons and star totals from the saved progress, then opens the level that is
 * pressed. Start reads the progress first, since it decides which buttons are open and which stars
 * count. Each button gets a callback leading to LoadLevel, and the sums come from a local copy of
 * the record.
 */
#include "menus/level_select.h"

#include "audio/audio_manager.h"
#include "menus/level_button.h"
#include "persistence/progress.h"
#include "persistence/save_data.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cstdio>

void LevelSelect::Start() {
  // Without a save record the progress is 0, so each level is locked.
  progress = SaveData::instance ? SaveData::instance->data.sceneNumber : 0;
  if (!levelHolder || !levelContent) {
    tt::log::warn("%s: LevelSelect needs levelHolder and levelContent\n", gameObject().path().c_str());
    return;
  }
  tt::Engine& engine = gameObject().engine();
  // The sums count the stars the buttons show: a level beyond the progress shows none.
  PlayerData record = SaveData::instance ? SaveData::instance->data : PlayerData{};
  // With progress 12, slots 13 and up are cleared in the copy, leaving the save untouched. The max
  // keeps a negative progress from producing an index below 1.
  for (int n = std::max(progress, 0) + 1; n < PlayerData::kStarSlots; ++n) record.starsCount[static_cast<size_t>(n)] = 0;
  // Grids are used when there is exactly one per chapter; otherwise, or where a grid is unset, the
  // button goes into levelContent.
  const bool chapters = chapterGrids.size() == progress::kChapters.size();
  for (int n = 1; n <= kLevels; ++n) {
    tt::GameObject* grid = levelContent.get();
    if (chapters && chapterGrids[static_cast<size_t>(progress::chapterOf(n))])
      grid = chapterGrids[static_cast<size_t>(progress::chapterOf(n))].get();
    tt::GameObject* copy = engine.instantiate(*levelHolder, &grid->transform());
    copy->name = "Level " + std::to_string(n);
    auto* button = copy->getComponent<LevelButton>();
    // A template without a LevelButton still leaves its named copy in the grid, just not set up.
    if (!button) continue;
    const bool open = n <= progress;
    const int stars = open && SaveData::instance ? SaveData::instance->data.starsCount[n] : 0;
    // The press comes back here while the list lives; a button outliving it does nothing.
    button->InitialiseButton(n, [list = tt::Ref<LevelSelect>(this), n] {
      if (list) list->LoadLevel(n);
    }, open, stars);
  }
  // Stops at the shorter of the two lists, so extra titles stay as they are.
  for (size_t c = 0; c < chapterTexts.size() && c < progress::kChapters.size(); ++c)
    if (chapterTexts[c])
      chapterTexts[c]->text = std::to_string(progress::chapterStars(record, static_cast<int>(c))) + "/" +
                              std::to_string(progress::chapterMaxStars(static_cast<int>(c)));
  if (starsText) starsText->text = std::to_string(progress::totalStars(record)) + " / " + std::to_string(progress::kMaxStars);
}

void LevelSelect::LoadLevel(int i) {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
  gameObject().engine().scenes().loadScene(i);
}

void LevelSelect::reflect(tt::TypeBuilder<LevelSelect>& b) {
  b.field("levelHolder", &LevelSelect::levelHolder)
      .field("levelContent", &LevelSelect::levelContent)
      .field("chapterGrids", &LevelSelect::chapterGrids)
      .field("chapterTexts", &LevelSelect::chapterTexts)
      .field("starsText", &LevelSelect::starsText)
      .field("progress", &LevelSelect::progress)
      .optional("starsText")  // a list without chapters has no total either
      .sounds({"button"});
}
