#include "menus/how_to_play_menu.h"

#include "persistence/save_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/panel_pop.h"

#include <cstdio>

void howToPlayMenu::Start() {
  if (holder) tt::popIn(*holder, tt::Vec3(1), false);
}

void howToPlayMenu::NextBtn(tt::GameObject* btnObj) {
  if (Description1) Description1->setActive(false);
  if (Description2) Description2->setActive(true);
  if (btnObj) btnObj->setActive(false);
}

void howToPlayMenu::NextBtn(const std::string& btnPath) {
  tt::GameObject* btn = gameObject().engine().findByPath(btnPath);
  if (!btn) std::fprintf(stderr, "howToPlayMenu.NextBtn: no object at \"%s\"\n", btnPath.c_str());
  NextBtn(btn);
}

void howToPlayMenu::SkipBtn() {
  for (const auto& o : {ballWrapper, tutHand, FirstCan})
    if (o) o->setActive(true);
  if (holder) holder->setActive(false);
  if (!SaveData::instance) return;
  // Level 1 is reached now. A player who comes back here with more progress keeps it: setting 1
  // would lock the levels already opened.
  PlayerData& d = SaveData::instance->data;
  if (d.sceneNumber < 1) d.sceneNumber = 1;
  SaveData::instance->Save();
}
