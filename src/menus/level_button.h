#pragma once
// One button of the level list: its number, a lock while the level is not reached, and the
// stars won once it is.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <functional>
#include <vector>

namespace tt {
class Button;
class GameObject;
class Text;
}  // namespace tt

class LevelButton : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<LevelButton>& b);  // its fields for scene files and scripts
  tt::Ref<tt::Text> levelTxt;
  tt::Ref<tt::Button> levelButton;
  tt::Ref<tt::GameObject> lockedUI;
  tt::Ref<tt::GameObject> StarUI;
  std::vector<tt::Ref<tt::GameObject>> starImg;  // first, second and third star

  // i: the level number; onPress: what a press does (the list opens level i); starNum: 1 to 3
  // stars shown, any other value none. A locked button keeps its number but takes no presses.
  void InitialiseButton(int i, std::function<void()> onPress, bool unlock, int starNum);
};
