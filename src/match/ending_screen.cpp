/*
 * Builds the ending screen's lines from the saved player data and leads back to the main menu.
 * Fill puts what the four line functions return into the texts the scene has; those functions only
 * read the data, so they work without a screen. BackToList leaves its wish in a static flag, which
 * outlasts this object.
 */
#include "match/ending_screen.h"

#include "audio/audio_manager.h"
#include "persistence/player_data.h"
#include "persistence/progress.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

bool EndingScreen::openLevelList = false;

std::string EndingScreen::starsLine(const PlayerData& data) {
  return std::to_string(progress::totalStars(data)) + " / " + std::to_string(progress::kMaxStars);
}

// `chapter` counts from 0 and is used as an index unchecked, so it must stay below
// kChapters.size().
std::string EndingScreen::chapterLine(const PlayerData& data, int chapter) {
  return std::string(progress::kChapters[static_cast<size_t>(chapter)].name) + "  " +
         std::to_string(progress::chapterStars(data, chapter)) + "/" + std::to_string(progress::chapterMaxStars(chapter));
}

std::string EndingScreen::bestLine(const PlayerData& data) { return "Best score: " + std::to_string(data.highScoreRat); }

std::string EndingScreen::timeLine(const PlayerData& data) {
  return "Time attack best: " + std::to_string(data.TimeModeHighScores);
}

void EndingScreen::Fill(const PlayerData& data) {
  if (starsText) starsText->text = starsLine(data);
  // The shorter list ends the loop, which keeps chapterLine's index in range.
  for (size_t k = 0; k < chapterTexts.size() && k < progress::kChapters.size(); ++k)
    if (chapterTexts[k]) chapterTexts[k]->text = chapterLine(data, static_cast<int>(k));
  if (bestText) bestText->text = bestLine(data);
  if (timeText) timeText->text = timeLine(data);
}

void EndingScreen::BackToList() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonSound();
  tt::Tween::killAll();
  // Set ahead of the load so the menu finds it; GameManager::Home loads the same scene without it.
  openLevelList = true;
  gameObject().engine().scenes().loadScene(0);
}

void EndingScreen::reflect(tt::TypeBuilder<EndingScreen>& b) {
  b.field("starsText", &EndingScreen::starsText)
      .field("chapterTexts", &EndingScreen::chapterTexts)
      .field("bestText", &EndingScreen::bestText)
      .field("timeText", &EndingScreen::timeText);
}
