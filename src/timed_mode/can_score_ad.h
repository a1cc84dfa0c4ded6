#pragma once
// A score can of the timed game: every contact that a ball ("Player") or a split-ball part
// ("subPlayer") begins with it is one hit, a point on the ordinary score and one on the timed
// count. A ball that bounces on the same can twice scores twice. The can makes no sound of its
// own; the ball's contact does.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"

class TimeLevelManager;
class playerHealth;

class canScoreAd : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<canScoreAd>& b);  // its fields for scene files and scripts
  tt::Ref<playerHealth> thePlayerHealth;    // the scene's tracker, from its instance
  tt::Ref<TimeLevelManager> theCanRelease;  // the controller on the "GameController" object

  void Start() override;
  void OnCollisionEnter(const tt::Collision& c) override;

 private:
  void findScene();
};

