#pragma once
// The clean-up volume under the shelves. A can ("cane") that falls in scores a point (not in
// the tutorial), counts as fallen and is removed; the tutorial's pointing hand (an untagged
// object named "hand") is left alone; anything else that falls in (balls, split-ball parts) is
// removed and counted nowhere. A counted can raises dust and its point over the floor and lands
// with a thud (HitFeedback, which the volume adds to its object: every level has one volume).
#include "platform/core/component.h"
#include "platform/core/ref.h"

class playerHealth;

class gameCleaner : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<gameCleaner>& b);  // its fields for scene files and scripts
  tt::Ref<playerHealth> theHealth;  // the level's tracker, taken on the first frame
  bool isTutorial = false;          // level editor: count the cans but give no points

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(tt::Collider& other) override;
};
