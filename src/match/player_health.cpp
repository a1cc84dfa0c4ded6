/*
 * Tallies used balls and fallen cans and turns the tallies into LevelEvents. NextBall starts a
 * routine that releases a ball and then counts one through BallDamage, which starts the delayed
 * loss check at the last ball. canFallCount clears flag on a win, and that is how a pending check
 * learns not to raise the loss. The score comes from Prefs in Start, and a loss deletes its key.
 */
#include "match/player_health.h"

#include "audio/audio_manager.h"
#include "events/level_events.h"
#include "match/player_release.h"
#include "persistence/pref_keys.h"
#include "persistence/save_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"
#include "platform/core/registry.h"

using tt::Prefs;

tt::Ref<playerHealth> playerHealth::instance;

void playerHealth::Awake() {
  if (!instance) instance = this;
  else if (instance.get() != this) gameObject().engine().destroy(&gameObject());
  flag = true;
  player = gameObject().getComponent<playerRelease>();
}

void playerHealth::Start() {
  GameData = SaveData::instance;
  if (GameData) {
    GameData->LoadHighscore();
    GameData->LoadScene();
  }
  activeScene = gameObject().engine().scenes().activeScene().buildIndex;
  saveScene = Prefs::getInt(PrefKey::saveScene, 0);
  // Turns the count into the last ball's zero-based number, which BallDamage compares with: 6
  // becomes 5.
  maxBall = maxBall - 1;
  scoreCount = Prefs::getInt(PrefKey::scoreCount, 0);
}

tt::Routine playerHealth::WaitAndGIve() {
  co_await tt::WaitForSecondsRealtime(1);
  if (player) player->releasePlayer();
  if (!bonusStage) BallDamage(1);
}

void playerHealth::NextBall() { tt::startRoutine(*this, WaitAndGIve()); }

// Counting by ones with maxBall at 5, the sixth call has b = 5, raises ballUsed(5) and starts the
// check. An extra ball has b = 6 and raises no ballUsed, but starts a new check if none is
// running.
void playerHealth::BallDamage(int damagRat) {
  const int b = remainingBall;
  if (b <= maxBall) LevelEvents::ballUsed.raise(b);
  if (b >= maxBall && !checkRoutine) checkRoutine = tt::startRoutine(*this, WaitAndCheck());
  remainingBall = b + damagRat;
}

tt::Routine playerHealth::WaitAndCheck() {
  co_await tt::WaitForSecondsRealtime(3);
  // Read after the wait, so a can that falls during it can still win the level.
  if (flag) {
    LevelEvents::lost.raise(scoreCount);
    Prefs::deleteKey(PrefKey::scoreCount);
    if (AudioManager::Instance) AudioManager::Instance->Play("woo", false);
  }
  checkRoutine = tt::RoutineHandle();
}

void playerHealth::canFallCount() {
  canCount += 1;
  LevelEvents::canDown.raise(canCount);
  if (canCount < totalCan) return;
  flag = false;
  if (AudioManager::Instance) AudioManager::Instance->Play("clapping", false);
  LevelEvents::won.raise();
  // Stored progress only moves forward: winning scene 3 with 5 stored fails 5 < 4 and saves
  // nothing.
  if (saveScene < activeScene + 1 && !bonusStage && GameData) {
    // Every level is open once the last one is reached; storing the index after it would send
    // the player to the tutorial instead of the level list from then on.
    GameData->data.sceneNumber = activeScene == PlayerData::kLastLevel ? PlayerData::kLastLevel : activeScene + 1;
    GameData->Save();
  }
}

void playerHealth::addScore(int scoreRat) {
  scoreCount += scoreRat;
  LevelEvents::scoreChanged.raise(scoreCount);
}

void playerHealth::LoadNext() {
  tt::Tween::killAll();
  // After the last level comes the main menu, not the tutorial that follows it in the build list.
  int next = activeScene == PlayerData::kLastLevel ? 0 : activeScene + 1;
  // A bonus stage's own target takes precedence over a jump, and either replaces the default.
  if (bonusStage) next = AfterBonouseStage;
  else if (jumpBonouseStage) next = jumpBonouseStageInt;
  gameObject().engine().scenes().loadScene(next);
}

void playerHealth::reflect(tt::TypeBuilder<playerHealth>& b) {
  // The level rules look up several of these fields by these strings, so a rename must be made in
  // both places.
  b.field("player", &playerHealth::player)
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
      .field("flag", &playerHealth::flag)
      .sounds({"clapping", "woo"});
}
