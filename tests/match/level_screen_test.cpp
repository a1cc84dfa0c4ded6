// The level screen as a player sees it on a phone: the ad banner the menu loaded stays up through
// the levels, so every control and every word of the level's screen and of its panels must sit
// clear of the banner's strip and inside the screen, on every screen shape.
#include "level_fixture.h"

#include "menus/main_menu.h"
#include "persistence/pref_keys.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "timed_mode/time_level_manager.h"

#include <sstream>
#include <vector>

namespace match_test {
namespace {

struct Screen {
  const char* name;
  tt::Vec2 size;
};

const Screen kScreens[] = {
    {"wide 16:9", {1280, 720}},
    {"very wide 20:9", {2400, 1080}},
    {"tall 10:16", {800, 1280}},
};

bool overlaps(const tt::Rect& a, const tt::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string show(const tt::Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
  return s.str();
}

class LevelScreenTest : public LevelFixture {
 public:
  // Every active control and text of the scene's screen canvases (not the banner's, not the
  // posters on the walls) that the banner covers or that runs off the screen.
  std::vector<std::string> hiddenThings(tt::Vec2 screen) {
    std::vector<std::string> found;
    tt::GameObject* strip = bannerStrip();
    if (!strip) return {"no banner on the screen"};
    const tt::Canvas* bannerCanvas = tt::Canvas::rootOf(*strip);
    const tt::Rect banner = strip->getComponent<tt::RectTransform>()->screenRect();
    for (auto& o : engine.objects()) {
      if (!o->activeInHierarchy() || !(o->getComponent<tt::Selectable>() || o->getComponent<tt::Text>())) continue;
      const tt::Canvas* c = tt::Canvas::rootOf(*o);
      if (!c || c == bannerCanvas || c->worldSpace) continue;
      const tt::Rect r = tt::uiRectOf(*o).screenBounds();
      if (overlaps(r, banner)) found.push_back(o->path() + " " + show(r) + " is under the banner " + show(banner));
      const float e = 0.5f;
      if (r.x < -e || r.y < -e || r.x + r.width > screen.x + e || r.y + r.height > screen.y + e)
        found.push_back(o->path() + " " + show(r) + " runs off the screen");
    }
    return found;
  }

  // The HUD alone, then with each panel up in turn (at its full size, as it ends its pop-in).
  void expectClearOfTheBanner(const std::vector<tt::GameObject*>& panels) {
    for (const Screen& s : kScreens) {
      engine.screenSize = s.size;
      std::vector<tt::GameObject*> states{nullptr};
      states.insert(states.end(), panels.begin(), panels.end());
      for (tt::GameObject* panel : states) {
        if (panel) panel->setActive(true);
        for (const std::string& f : hiddenThings(s.size))
          ADD_FAILURE() << s.name << ", " << (panel ? panel->name : std::string("playing")) << ": " << f;
        if (panel) panel->setActive(false);
      }
    }
  }
};

TEST_F(LevelScreenTest, ALevelsControlsAndPanelsStayClearOfTheBannerOnEveryScreenShape) {
  open(LevelText{});
  loadBanner();
  expectClearOfTheBanner({gm().gameWinMenu.get(), gm().gameOverMenu.get(), gm().gamePauseMenu.get()});
}

TEST_F(LevelScreenTest, TheTimedScreenAndItsPanelsStayClearOfTheBannerOnEveryScreenShape) {
  engine.scenes().loadSceneFile(TINTOSS_SCENES_DIR "/time_limit.json");
  frames(1);
  loadBanner();
  TimeLevelManager* timed = nullptr;
  engine.forEach<TimeLevelManager>([&](TimeLevelManager& t) { timed = &t; });
  ASSERT_NE(timed, nullptr);
  expectClearOfTheBanner({gm().gamePauseMenu.get(), timed->TimeOverMenu.get()});
}

// The menu is laid out for a phone or a tablet held sideways.
const Screen kSidewaysScreens[] = {
    {"wide 16:9", {1280, 720}},
    {"very wide 20:9", {2400, 1080}},
    {"tablet 4:3", {1024, 768}},
};

// The banner stays up on the menu too: the first panel, the mode panel, the level list with its
// sixty buttons built, and the exit pop-up.
TEST_F(LevelScreenTest, TheMainMenuAndItsLevelListStayClearOfTheBannerOnEverySidewaysScreen) {
  tt::Prefs::setInt(PrefKey::saveScene, 12);
  engine.scenes().loadSceneFile(TINTOSS_SCENES_DIR "/main_menu.json");
  frames(1);
  loadBanner();
  MainMenu* menu = nullptr;
  engine.forEach<MainMenu>([&](MainMenu& m) { menu = &m; });
  ASSERT_NE(menu, nullptr);
  struct State {
    const char* name;
    std::vector<tt::GameObject*> shown, hidden;
  };
  const State states[] = {
      {"first panel", {}, {}},
      {"mode panel", {menu->ModeSlectionUI.get()}, {menu->FirstPanel.get()}},
      {"level list", {menu->LevelSelectionUI.get()}, {menu->MainUI.get()}},
      {"exit pop-up", {menu->exitPop.get()}, {}},
  };
  for (const Screen& s : kSidewaysScreens) {
    engine.screenSize = s.size;
    for (const State& st : states) {
      for (tt::GameObject* g : st.shown) g->setActive(true);
      for (tt::GameObject* g : st.hidden) g->setActive(false);
      frames(1);  // the list builds its grid on its first frame; the layout follows the screen
      for (const std::string& f : hiddenThings(s.size)) ADD_FAILURE() << s.name << ", " << st.name << ": " << f;
      for (tt::GameObject* g : st.shown) g->setActive(false);
      for (tt::GameObject* g : st.hidden) g->setActive(true);
    }
  }
}

}  // namespace
}  // namespace match_test
