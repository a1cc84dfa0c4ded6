/*
 * Fills in one list button from values its caller supplies. The unlock flag drives the lock, the
 * star group and whether the button reacts, and unset links are skipped.
 */
#include "menus/level_button.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void LevelButton::InitialiseButton(int i, std::function<void()> onPress, bool unlock, int starNum) {
  if (levelTxt) levelTxt->text = std::to_string(i);
  if (lockedUI) lockedUI->setActive(!unlock);
  if (StarUI) StarUI->setActive(unlock);
  if (levelButton) {
    levelButton->interactable = unlock;
    // Nothing here removes an earlier listener, so call this once per button.
    if (onPress) levelButton->onClick.addListener(std::move(onPress));
  }
  // A count of 2 lights images 0 and 1.
  const int shown = starNum >= 1 && starNum <= 3 ? starNum : 0;
  for (size_t k = 0; k < starImg.size(); ++k)
    if (starImg[k]) starImg[k]->setActive(static_cast<int>(k) < shown);
}

void LevelButton::reflect(tt::TypeBuilder<LevelButton>& b) {
  b.field("levelTxt", &LevelButton::levelTxt)
      .field("levelButton", &LevelButton::levelButton)
      .field("lockedUI", &LevelButton::lockedUI)
      .field("StarUI", &LevelButton::StarUI)
      .field("starImg", &LevelButton::starImg);
}
