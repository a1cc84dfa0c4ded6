#pragma once
// The level's books: balls used, cans fallen, the running score of the run, and the two
// decisions that end a level, raised as LevelEvents (events/level_events.h) for the controller
// and whoever else listens. Won: the fallen-can count reaches totalCan. Lost: the last ball
// has been counted and 3 s of real time later the level is still not won. It also knows which
// scene follows a won level (the next build index, a chosen jump, or the scene after a bonus
// stage).
//
// Sits on the same object as the level's ball spawner (playerRelease); reached through
// playerHealth::instance. Its routines run on this object, so a thrown ball being removed does
// not stop them; leaving the scene does.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

class SaveData;
class playerRelease;

class playerHealth : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<playerHealth>& b);  // its fields for scene files and scripts
  static tt::Ref<playerHealth> instance;
  tt::Ref<playerRelease> player;  // the spawner on this object
  // Scene-set: balls in the level. Lowered by one at the start, it is then the zero-based number
  // of the ball whose use starts the loss check (6 gives balls 0 to 5).
  int maxBall = 6;
  tt::Ref<SaveData> GameData;
  int totalCan = 0;              // scene-set: falls that win the level
  bool bonusStage = false;       // scene-set, or set by the bonus-stage marker
  int AfterBonouseStage = 0;     // scene-set: build index after a won bonus stage
  bool jumpBonouseStage = false; // scene-set: continue at jumpBonouseStageInt instead of the next
  int jumpBonouseStageInt = 0;
  int scoreCount = 0;            // running score of the run, carried between levels
  int remainingBall = 0;         // balls used so far (the name notwithstanding)
  int canCount = 0;              // falls counted so far
  int activeScene = 0;           // this level's build index
  int saveScene = 0;             // furthest level reached, as stored when the level started
  bool flag = true;              // not won yet (a loss leaves it true)
  // The running loss check; at most one at a time.
  tt::RoutineHandle checkRoutine;

  void Awake() override;
  void Start() override;

  void canFallCount();
  void addScore(int scoreRat);
  tt::Routine WaitAndGIve();
  void NextBall();
  void BallDamage(int damagRat);
  tt::Routine WaitAndCheck();
  void LoadNext();
};
