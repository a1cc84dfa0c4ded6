#pragma once
// The timed game: a countdown from TimeLimit, score cans thrown into view at random places one
// every releaseTimeRat seconds, and a count of every ball hit on them. When the whole seconds
// since the scene loaded pass TimeLimit the countdown and the releases stop and the time-over
// panel pops in with the count and the best; a strictly higher count is the new best, saved and
// posted to the timed leaderboard. Balls and cans already flying keep going, and a late hit still
// raises the live counter, but not the result on the panel.
//
// Sits on the scene object tagged "GameController", where the score cans (canScoreAd) find it.
// Everything runs on game time: a pause stops the countdown and the releases with it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"

#include <vector>

namespace tt {
class Text;
}

class TimeLevelManager : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<TimeLevelManager>& b);  // its fields for scene files and scripts
  // Set in the scene.
  std::vector<tt::Prefab> releaseCan;     // the score-can templates; at least one
  tt::Ref<tt::GameObject> TimeOverMenu;   // background Image and a first child with the content
  tt::Ref<tt::Text> TimeText;             // the countdown, "60" ... "00"
  tt::Ref<tt::Text> HitCountWall;         // the live hit counter during play
  tt::Ref<tt::Text> HitCountText;         // the count on the time-over panel
  tt::Ref<tt::Text> BestTxt;              // "Best: N" on the time-over panel
  int TimeLimit = 60;                     // seconds of play
  // The release range, metres. The x range is worked out on the first frame from what the main
  // camera sees at depth randomMaxZ, and randomMinZ becomes 8 then; editor values are replaced.
  float randomMinX = 0;
  float randomMaxX = 0;
  float randomMinZ = 8;
  float randomMaxZ = 12;
  float positionY = 1;     // release height, metres
  // A released can's starting velocity, m/s: x from adforchMinX..MaxX, y from adforchMinY..MaxY;
  // its spin torque about y (N·m, one physics step) is drawn from the y range too.
  float adforchMinX = -1;
  float adforchMaxX = 1;
  float adforchMinY = 2;
  float adforchMaxY = 4;
  float releaseTimeRat = 2;  // seconds between releases, and from the first frame to the first

  // State.
  tt::Vec3 randomPos{0};        // where the latest can was released
  tt::Ref<tt::GameObject> canObj;  // the latest released can
  float releaseTime = 0;        // game time at which the next release is due (strictly after)
  int canHit = 0;               // hits so far
  bool Flag = true;             // the timed game runs; false from time-out on
  float second = 0;             // whole seconds since the scene loaded

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // One more hit, from a score can: counted and shown at once, also after time-out.
  void canHitCount();

 private:
  void releaseOne();
  void Complete();

  bool warnedNoTemplates_ = false;
};

