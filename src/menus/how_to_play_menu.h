#pragma once
// The tutorial's two-page how-to-play panel. It pops in on the scene's first frame; "next"
// turns to the second page, "skip" (also the close control of page 2) starts the practice and
// records level 1 as reached. Neither control plays the button click.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

namespace tt {
class GameObject;
}

class howToPlayMenu : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<howToPlayMenu>& b);  // its fields for scene files and scripts
  tt::Ref<tt::GameObject> holder;        // the panel: background image, its first child the box
  tt::Ref<tt::GameObject> Description1;  // page 1
  tt::Ref<tt::GameObject> Description2;  // page 2
  tt::Ref<tt::GameObject> ballWrapper;   // the ball and its holder, hidden until the practice
  tt::Ref<tt::GameObject> tutHand;       // the pointing hand, hidden until the practice
  tt::Ref<tt::GameObject> FirstCan;      // the first can, hidden until the practice

  void Start() override;
  // While the game stands paused, this panel's screen (with the practice's hand and drag hint)
  // goes under the level's, whose pause panel then shows over it; back on top after.
  void Update() override;

  // btnObj: the next control's own object, which goes away with page 1.
  void NextBtn(tt::GameObject* btnObj);
  // The form a scene binds: the control named by its object path ("Canvas/HowToPlay/Box/Next").
  void NextBtn(const std::string& btnPath);
  void SkipBtn();

 private:
  bool lowered_ = false;  // the panel's screen is under the others for a pause
  int ownOrder_ = 0;      // its sort order before that
};
