#pragma once
// The level list: 60 buttons on the main menu's level-list panel, built from the save record the
// first time the panel shows. Level n is the scene with build index n; it is open once the
// stored progress (PlayerData::sceneNumber) has reached n. Given a grid per chapter (the four
// rooms, persistence/progress.h), the buttons go to their chapter's grid and each chapter's
// title carries its stars; the total of all stars out of 180 goes on starsText. Without chapter
// grids they all go into levelContent.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace tt {
class Registry;
class GameObject;
class Text;
}  // namespace tt

class LevelSelect : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<LevelSelect>& b);  // its fields for scene files and scripts
  static constexpr int kLevels = 60;

  tt::Ref<tt::GameObject> levelHolder;   // the button template; carries a LevelButton
  tt::Ref<tt::GameObject> levelContent;  // the grid; the copies become its children in level order
  std::vector<tt::Ref<tt::GameObject>> chapterGrids;  // one a chapter, in order; or none
  std::vector<tt::Ref<tt::Text>> chapterTexts;        // "12/45" beside each chapter's name
  tt::Ref<tt::Text> starsText;                        // "42 / 180"
  int progress = 0;                      // sceneNumber as read when the grid was built

  // Builds the grid (once: the panel's first frame).
  void Start() override;

  // The click, then the scene with build index i.
  void LoadLevel(int i);
};
