#include "menus/level_button.h"

#include "menus/level_select.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void LevelButton::InitialiseButton(int i, LevelSelect* l, bool unlock, int starNum) {
  if (levelTxt) levelTxt->text = std::to_string(i);
  if (lockedUI) lockedUI->setActive(!unlock);
  if (StarUI) StarUI->setActive(unlock);
  if (levelButton) {
    levelButton->interactable = unlock;
    tt::Ref<LevelSelect> list(l);
    levelButton->onClick.addListener([list, i] {
      if (list) list->LoadLevel(i);
    });
  }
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
