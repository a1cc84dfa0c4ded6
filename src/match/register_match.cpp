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
  r.add<PracticeThrow>("PracticeThrow")
      .field("Distance", &PracticeThrow::Distance)
      .field("aimForce", &PracticeThrow::aimForce)
      .field("forwardForce", &PracticeThrow::forwardForce)
      .field("spin", &PracticeThrow::spin)
      .field("resetAfter", &PracticeThrow::resetAfter);

  r.add<GameManager>("GameManager")
      .field("ballCount", &GameManager::ballCount)
      .field("Stars", &GameManager::Stars)
      .field("gameOverMenu", &GameManager::gameOverMenu)
      .field("gameWinMenu", &GameManager::gameWinMenu)
      .field("scoreText", &GameManager::scoreText)
      .field("GOscoreText", &GameManager::GOscoreText)
      .field("GWscoreText", &GameManager::GWscoreText)
      .field("GWLevelText", &GameManager::GWLevelText)
      .field("currentLevel", &GameManager::currentLevel)
      .field("GOlevelText", &GameManager::GOlevelText)
      .field("pauseScore", &GameManager::pauseScore)
      .field("gamePauseMenu", &GameManager::gamePauseMenu)
      .field("speedSlider", &GameManager::speedSlider)
      .field("soundToggle", &GameManager::soundToggle)
      .field("extraBall", &GameManager::extraBall)
      .field("continueGame", &GameManager::continueGame)
      .field("errorTxt", &GameManager::errorTxt)
      .field("spawnPos", &GameManager::spawnPos)
      .field("ballMarkers", &GameManager::ballMarkers)
      .field("bonusBanner", &GameManager::bonusBanner)
      .field("endingMenu", &GameManager::endingMenu)
      .field("minSliderValue", &GameManager::minSliderValue)
      .field("maxSliderValue", &GameManager::maxSliderValue)
      .field("defaultSliderValue", &GameManager::defaultSliderValue)
      .field("currentLevelIndex", &GameManager::currentLevelIndex)
      .field("SpeedSliderValue", &GameManager::SpeedSliderValue)
      .field("timeFlag", &GameManager::timeFlag)
      .field("time", &GameManager::time)
      .field("pauseToggle", &GameManager::pauseToggle)
      .field("flag", &GameManager::flag)
      .field("finishTime", &GameManager::finishTime)
      .field("UIFlag", &GameManager::UIFlag)
      .field("boolSound", &GameManager::boolSound)
      .field("Score", &GameManager::Score)
      .field("adWatched", &GameManager::adWatched)
      .field("words", &GameManager::words)
      .field("scene", &GameManager::scene);

  r.add<EndingScreen>("EndingScreen")
      .field("starsText", &EndingScreen::starsText)
      .field("chapterTexts", &EndingScreen::chapterTexts)
      .field("bestText", &EndingScreen::bestText)
      .field("timeText", &EndingScreen::timeText);

  r.add<playerHealth>("playerHealth")
      .field("player", &playerHealth::player)
      .field("maxBall", &playerHealth::maxBall)
      .field("GameData", &playerHealth::GameData)
      .field("totalCan", &playerHealth::totalCan)
      .field("bonusStage", &playerHealth::bonusStage)
      .field("AfterBonouseStage", &playerHealth::AfterBonouseStage)
      .field("jumpBonouseStage", &playerHealth::jumpBonouseStage)
      .field("jumpBonouseStageInt", &playerHealth::jumpBonouseStageInt)
      .field("scoreCount", &playerHealth::scoreCount)
      .field("remainingBall", &playerHealth::remainingBall)
      .field("canCount", &playerHealth::canCount)
      .field("activeScene", &playerHealth::activeScene)
      .field("saveScene", &playerHealth::saveScene)
      .field("flag", &playerHealth::flag);

  r.add<playerRelease>("playerRelease")
      .field("releaseObj", &playerRelease::releaseObj)
      .field("randomRelease", &playerRelease::randomRelease)
      .field("targetPos", &playerRelease::targetPos)
      .field("maxBall", &playerRelease::maxBall)
      .field("isTutorial", &playerRelease::isTutorial)
      .field("ballCount", &playerRelease::ballCount);

  r.add<ballThrow>("ballThrow")
      .field("zVelocity", &ballThrow::zVelocity)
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
      .field("aimHitNormal", &ballThrow::aimHitNormal);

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
