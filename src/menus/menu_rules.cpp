#include "menus/menu_rules.h"

#include "menus/level_button.h"
#include "menus/level_select.h"
#include "menus/random_texture.h"
#include "persistence/progress.h"
#include "platform/core/scene_rules.h"
#include "platform/render/sprites.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Every single reference of a component of this type, in the scene and in its templates, is set,
// but those its reflect marks optional (the component finds them for itself).
void checkSet(tt::SceneCheck& c, const std::string& type) {
  for (bool templates : {false, true})
    for (tt::Component* comp : c.components(type, templates)) {
      if (!comp->type()) continue;
      for (const tt::FieldDesc& f : comp->type()->fields) {
        if (f.list || !f.isReference() || f.optional) continue;
        const tt::FieldValue v = f.get(*comp, 0);
        const auto* o = std::get_if<tt::Object*>(&v);
        if (!o || !*o) c.report(comp, type + "." + f.name, "is not set");
      }
    }
}

// The components of a type, typed; the type is this library's own, registered under `name`.
template <class T>
std::vector<T*> all(tt::SceneCheck& c, const std::string& name, bool templates = false) {
  std::vector<T*> out;
  for (tt::Component* comp : c.components(name, templates))
    if (auto* t = dynamic_cast<T*>(comp)) out.push_back(t);
  return out;
}

}  // namespace

void checkMenuRules(tt::SceneCheck& c) {
  checkSet(c, "MainMenu");
  checkSet(c, "LevelSelect");
  for (LevelSelect* list : all<LevelSelect>(c, "LevelSelect")) {
    // Chapters are all four rooms or none; each named chapter has its grid.
    const size_t grids = list->chapterGrids.size(), titles = list->chapterTexts.size();
    if (grids != 0 && grids != progress::kChapters.size())
      c.report(list, "LevelSelect.chapterGrids", "needs a grid for each of the " +
                                                   std::to_string(progress::kChapters.size()) + " chapters, has " +
                                                   std::to_string(grids));
    if (titles > grids)
      c.report(list, "LevelSelect.chapterTexts", "has " + std::to_string(titles) + " chapter titles for " +
                                                   std::to_string(grids) + " chapter grids");
    for (size_t i = 0; i < grids; ++i)
      if (!list->chapterGrids[i])
        c.report(list, "LevelSelect.chapterGrids[" + std::to_string(i) + "]", "names no object");
    const tt::GameObject* holder = list->levelHolder.get();
    if (holder && !holder->getComponent<LevelButton>())
      c.report(list, "LevelSelect.levelHolder", "the button template " + holder->path() + " has no LevelButton");
  }
  checkSet(c, "LevelButton");
  for (bool templates : {false, true})
    for (LevelButton* b : all<LevelButton>(c, "LevelButton", templates)) {
      const size_t stars = b->starImg.size();
      if (stars != 3)
        c.report(b, "LevelButton.starImg", "needs the three stars, has " + std::to_string(stars));
      for (size_t i = 0; i < stars; ++i)
        if (!b->starImg[i])
          c.report(b, "LevelButton.starImg[" + std::to_string(i) + "]", "names no object");
    }
  checkSet(c, "MechanicHint");
  checkSet(c, "EndingScreen");
  checkSet(c, "howToPlayMenu");
  checkSet(c, "handHelp");
  checkSet(c, "RandomTexture");
  const std::vector<std::string>& pictures = tt::spriteNames();
  for (RandomTexture* poster : all<RandomTexture>(c, "RandomTexture")) {
    const size_t count = poster->wallPosters.size();
    if (count == 0) c.report(poster, "RandomTexture.wallPosters", "needs at least one picture");
    // A name the game does not draw shows as a blank card on the wall.
    for (size_t i = 0; i < count; ++i) {
      const std::string& name = poster->wallPosters[i];
      if (std::find(pictures.begin(), pictures.end(), name) == pictures.end())
        c.report(poster, "RandomTexture.wallPosters[" + std::to_string(i) + "]",
                 "no picture is named \"" + name + "\": the poster would show a blank card");
    }
  }
}

void registerMenuRules() { tt::SceneRules::global().add("menus", checkMenuRules); }
