/*
 * Spawns balls by copying templates to a shared target spot. Start must set that spot before the
 * release calls can produce anything; both release paths end in spawn, which relies on them for a
 * valid index.
 */
#include "match/player_release.h"

#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

void playerRelease::Start() {
  if (GameManager::instance) targetPos = GameManager::instance->spawnPos;
  if (targetPos && transform().childCount() > 0)
    transform().child(0)->setPosition(targetPos->transform().position());
}

void playerRelease::releasePlayer() {
  ballCount += 1;
  // The first ball is not in ballCount, so with maxBall 6 counts 1 to 5 pass and 6 stops.
  if (ballCount >= maxBall && !isTutorial) return;
  if (releaseObj.empty()) return;
  const int n = static_cast<int>(releaseObj.size());
  int index = 0;
  // With 3 templates, counts 1 and 2 use those entries; count 3 falls back to 0.
  if (randomRelease) index = gameObject().engine().random.range(0, n);
  else if (ballCount < n) index = ballCount;
  spawn(static_cast<size_t>(index));
}

void playerRelease::ReleaseExtra() {
  if (!releaseObj.empty()) spawn(0);
}

void playerRelease::spawn(size_t index) {
  if (!releaseObj[index] || !targetPos) return;
  gameObject().engine().instantiate(*releaseObj[index], targetPos->transform().position(),
                                    tt::Quat(1, 0, 0, 0));
}

void playerRelease::reflect(tt::TypeBuilder<playerRelease>& b) {
  b.field("releaseObj", &playerRelease::releaseObj)
      .field("randomRelease", &playerRelease::randomRelease)
      .field("targetPos", &playerRelease::targetPos)
      .field("maxBall", &playerRelease::maxBall)
      .field("isTutorial", &playerRelease::isTutorial)
      .field("ballCount", &playerRelease::ballCount);
}
