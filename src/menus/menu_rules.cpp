#include "menus/menu_rules.h"

#include "persistence/progress.h"
#include "platform/core/scene_rules.h"
#include "platform/render/sprites.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Every single reference of a component of this type, in the scene and in its templates, is set;
// `skip` names those the component finds for itself.
void checkSet(tt::SceneCheck& c, const std::string& type, const std::vector<std::string>& skip = {}) {
  for (bool templates : {false, true})
    for (tt::Component* comp : c.components(type, templates)) {
      if (!comp->type()) continue;
      for (const tt::FieldDesc& f : comp->type()->fields) {
        if (f.list || !f.isReference()) continue;
        bool skipped = false;
        for (const std::string& s : skip) skipped = skipped || s == f.name;
        if (!skipped && !tt::refField(*comp, f.name)) c.report(comp, type + "." + f.name, "is not set");
      }
    }
}

}  // namespace

void checkMenuRules(tt::SceneCheck& c) {
  checkSet(c, "MainMenu", {"gameData"});  // the save manager's instance, taken at start
  checkSet(c, "LevelSelect", {"starsText"});  // a list without chapters has no total either
  for (tt::Component* list : c.components("LevelSelect")) {
    // Chapters are all four rooms or none; each named chapter has its grid.
    const size_t grids = tt::listSize(*list, "chapterGrids"), titles = tt::listSize(*list, "chapterTexts");
    if (grids != 0 && grids != progress::kChapters.size())
      c.report(list, "LevelSelect.chapterGrids", "needs a grid for each of the " +
                                                   std::to_string(progress::kChapters.size()) + " chapters, has " +
                                                   std::to_string(grids));
    if (titles > grids)
      c.report(list, "LevelSelect.chapterTexts", "has " + std::to_string(titles) + " chapter titles for " +
                                                   std::to_string(grids) + " chapter grids");
    for (size_t i = 0; i < grids; ++i)
      if (!tt::refField(*list, "chapterGrids", i))
        c.report(list, "LevelSelect.chapterGrids[" + std::to_string(i) + "]", "names no object");
    auto* holder = dynamic_cast<tt::GameObject*>(tt::refField(*list, "levelHolder"));
    if (holder && !holder->getComponentByTypeName("LevelButton"))
      c.report(list, "LevelSelect.levelHolder", "the button template " + holder->path() + " has no LevelButton");
  }
  checkSet(c, "LevelButton");
  for (bool templates : {false, true})
    for (tt::Component* b : c.components("LevelButton", templates)) {
      const size_t stars = tt::listSize(*b, "starImg");
      if (stars != 3)
        c.report(b, "LevelButton.starImg", "needs the three stars, has " + std::to_string(stars));
      for (size_t i = 0; i < stars; ++i)
        if (!tt::refField(*b, "starImg", i))
          c.report(b, "LevelButton.starImg[" + std::to_string(i) + "]", "names no object");
    }
  checkSet(c, "MechanicHint");
  checkSet(c, "EndingScreen");
  checkSet(c, "howToPlayMenu");
  checkSet(c, "handHelp");
  checkSet(c, "RandomTexture", {"transfom"});  // the image's layout, found at creation
  const std::vector<std::string>& pictures = tt::spriteNames();
  for (tt::Component* poster : c.components("RandomTexture")) {
    const size_t count = tt::listSize(*poster, "wallPosters");
    if (count == 0) c.report(poster, "RandomTexture.wallPosters", "needs at least one picture");
    // A name the game does not draw shows as a blank card on the wall.
    for (size_t i = 0; i < count; ++i) {
      tt::FieldValue v;
      if (!tt::fieldValue(*poster, "wallPosters", i, v)) continue;
      const std::string* name = std::get_if<std::string>(&v);
      if (name && std::find(pictures.begin(), pictures.end(), *name) == pictures.end())
        c.report(poster, "RandomTexture.wallPosters[" + std::to_string(i) + "]",
                 "no picture is named \"" + *name + "\": the poster would show a blank card");
    }
  }
}

void registerMenuRules() { tt::SceneRules::global().add("menus", checkMenuRules); }
