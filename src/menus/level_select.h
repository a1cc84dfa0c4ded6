#pragma once
// The level list: a grid of 60 buttons on the main menu's level-list panel, built from the save
// record the first time the panel shows. Level n is the scene with build index n; it is open
// once the stored progress (PlayerData::sceneNumber) has reached n.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tt {
class Registry;
class GameObject;
}  // namespace tt

class LevelSelect : public tt::Component {
 public:
  static constexpr int kLevels = 60;

  tt::Ref<tt::GameObject> levelHolder;   // the button template; carries a LevelButton
  tt::Ref<tt::GameObject> levelContent;  // the grid; the copies become its children in level order
  int progress = 0;                      // sceneNumber as read when the grid was built

  // Builds the grid (once: the panel's first frame).
  void Start() override;

  // The click, then the scene with build index i.
  void LoadLevel(int i);
};
