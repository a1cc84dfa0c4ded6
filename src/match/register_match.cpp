/*
 * Connects the match code to names given as strings. Component types go into the registry passed
 * in, while the button operations go into the global action table, so the two do not share the
 * caller's registry. Here PracticeThrow, playerRelease and ballThrow get no action.
 */
#include "match/register_match.h"

#include "match/ball_throw.h"
#include "match/ending_screen.h"
#include "match/game_manager.h"
#include "match/player_health.h"
#include "match/player_release.h"
#include "match/practice_throw.h"
#include "persistence/save_data.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/actions.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

void registerMatchComponents(tt::Registry& r) {
  r.add<PracticeThrow>("PracticeThrow");

  r.add<GameManager>("GameManager");

  r.add<EndingScreen>("EndingScreen");

  r.add<playerHealth>("playerHealth");

  r.add<playerRelease>("playerRelease");

  r.add<ballThrow>("ballThrow");

  // The strings are separate from the C++ identifiers: renaming a method leaves its bound name as
  // it was, and changing a string breaks whatever looks up the old one.
  tt::Actions& a = tt::Actions::global();
  a.add("GameManager.ExtraBall", &GameManager::ExtraBall)
      .add("GameManager.NextLevel", &GameManager::NextLevel)
      .add("GameManager.RestartGame", &GameManager::RestartGame)
      .add("GameManager.Home", &GameManager::Home)
      .add("GameManager.sceneLoad", &GameManager::sceneLoad)
      .add("GameManager.nextScene", &GameManager::nextScene)
      .add("GameManager.PauseGame", &GameManager::PauseGame)
      .add("GameManager.ResumeGame", &GameManager::ResumeGame)
      .add("GameManager.SoundToggle", &GameManager::SoundToggle)
      .add("playerHealth.NextBall", &playerHealth::NextBall)
      .add("EndingScreen.BackToList", &EndingScreen::BackToList);
}
