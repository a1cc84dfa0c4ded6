#pragma once
// What happens in a level, raised by the level's books (match/player_health) and heard by whoever
// cares: the level controller shows it, the ads service fetches the rewarded video, and so on. It
// sits below match/ and services/ so that both can subscribe without reaching into each other.
// Every event is raised on the main thread, inside the frame's scripts; a subscription ends when
// its receiver is destroyed (platform/core/event.h).
#include "platform/core/event.h"

struct LevelEvents {
  // Balls are numbered from 0; a ball raises this when it is counted as used (bonus stages count
  // none), before the loss check for the last ball starts.
  static inline tt::Event<int> ballUsed;
  // A can has fallen: the number fallen so far in this level.
  static inline tt::Event<int> canDown;
  // The run's running score changed: the new total.
  static inline tt::Event<int> scoreChanged;
  // The fallen-can count reached the level's total.
  static inline tt::Event<> won;
  // The last ball was used and the level was still not won 3 s later: the run's score.
  static inline tt::Event<int> lost;
};
