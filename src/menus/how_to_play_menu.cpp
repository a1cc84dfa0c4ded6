#include "menus/how_to_play_menu.h"

#include "match/game_manager.h"
#include "persistence/save_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/time/time.h"
#include "platform/tween/panel_pop.h"
#include "platform/ui/canvas.h"

#include <algorithm>

#include <cstdio>

void howToPlayMenu::Start() {
  if (holder) tt::popIn(*holder, tt::Vec3(1), false);
  // Play begins with the practice: leaving the window while the panel is up pauses nothing.
  if (GameManager::instance) GameManager::instance->coveringPanel = holder;
}

void howToPlayMenu::Update() {
  // The panel's screen is drawn over the level's (its controls over the speed box), and so over
  // the level's pause panel too: a pause would open under the panel, and the panel's pop-in,
  // which runs on game time, would stand half grown over the pause panel's controls. The same
  // screen holds the pointing hand and the drag hint of the practice, so it goes under for every
  // pause, not only while the panel shows.
  const bool lower = tt::Time::timeScale() == 0;
  if (lower == lowered_) return;
  tt::Canvas* own = holder ? tt::Canvas::rootOf(*holder) : nullptr;
  if (!own) return;
  if (!lower) {
    own->sortOrder = ownOrder_;
    lowered_ = false;
    return;
  }
  int lowest = own->sortOrder;
  gameObject().engine().forEach<tt::Canvas>([&](tt::Canvas& c) {
    if (&c != own && !c.worldSpace && tt::Canvas::rootOf(c.gameObject()) == &c) lowest = std::min(lowest, c.sortOrder);
  });
  ownOrder_ = own->sortOrder;
  own->sortOrder = lowest - 1;
  lowered_ = true;
}

void howToPlayMenu::NextBtn(tt::GameObject* btnObj) {
  if (Description1) Description1->setActive(false);
  if (Description2) Description2->setActive(true);
  if (btnObj) btnObj->setActive(false);
}

void howToPlayMenu::NextBtn(const std::string& btnPath) {
  tt::GameObject* btn = gameObject().engine().findByPath(btnPath);
  if (!btn) tt::log::warn("howToPlayMenu.NextBtn: no object at \"%s\"\n", btnPath.c_str());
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

void howToPlayMenu::reflect(tt::TypeBuilder<howToPlayMenu>& b) {
  b.field("holder", &howToPlayMenu::holder)
      .field("Description1", &howToPlayMenu::Description1)
      .field("Description2", &howToPlayMenu::Description2)
      .field("ballWrapper", &howToPlayMenu::ballWrapper)
      .field("tutHand", &howToPlayMenu::tutHand)
      .field("FirstCan", &howToPlayMenu::FirstCan);
}
