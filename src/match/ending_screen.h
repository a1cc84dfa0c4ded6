#pragma once
// The screen after the last level is won, instead of its win panel: the stars won out of all
// there are, per chapter, the best score of the level mode and the time attack's best, and the
// way back to the level list (or home). GameManager opens it and calls Fill.
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

struct PlayerData;

namespace tt {
class Text;
}

class EndingScreen : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<EndingScreen>& b);  // its fields for scene files and scripts
  // Read (and cleared) by the main menu as it starts: open straight on the level list.
  static bool openLevelList;

  tt::Ref<tt::Text> starsText;                 // "180 / 180"
  std::vector<tt::Ref<tt::Text>> chapterTexts;  // one a chapter: "Backyard 45/45"
  tt::Ref<tt::Text> bestText;                  // the level mode's best score
  tt::Ref<tt::Text> timeText;                  // the time attack's best can count

  void Fill(const PlayerData& data);
  // The level list on the main menu.
  void BackToList();

  // The lines Fill writes, for a record (the screen's words in one place).
  static std::string starsLine(const PlayerData& data);
  static std::string chapterLine(const PlayerData& data, int chapter);
  static std::string bestLine(const PlayerData& data);
  static std::string timeLine(const PlayerData& data);
};
