// The level screen as a player sees it on a phone: the ad banner the menu loaded stays up through
// the levels, so every control and every word of the level's screen and of its panels must sit
// clear of the banner's strip and inside the screen, on every screen shape.
#include "level_fixture.h"

#include "menus/main_menu.h"
#include "menus/settings_menu.h"
#include "platform/render/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "persistence/pref_keys.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "timed_mode/time_level_manager.h"

#include <memory>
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

// Every screen shape a desktop window or a phone gives: the layouts must hold from 4:3 to 21:9
// and held upright.
const Screen kEveryShape[] = {
    {"4:3", {1024, 768}},
    {"16:9", {1280, 720}},
    {"21:9", {2520, 1080}},
    {"portrait 600x900", {600, 900}},
};

const tt::Font& layoutFont() {
  static std::unique_ptr<tt::Font> font = [] {
    std::string error;
    auto f = tt::Font::load(tt::findFontFiles(), &error);
    EXPECT_TRUE(f) << error;
    return f;
  }();
  return *font;
}

// Where a text's letters are on the screen (not its box, which is often much wider): its
// glyphs laid out as the renderer lays them out, less the glyphs' distance-field margin.
tt::Rect inkOf(const tt::GameObject& o, const tt::Text& t) {
  const tt::UIRect r = tt::uiRectOf(o);
  tt::TextStyle st;
  st.size = static_cast<float>(t.fontSize);
  st.bold = t.bold;
  const int a = static_cast<int>(t.alignment);
  st.alignH = a % 3 == 0 ? tt::TextAlignH::Left : a % 3 == 1 ? tt::TextAlignH::Center : tt::TextAlignH::Right;
  st.alignV = a / 3 == 0 ? tt::TextAlignV::Top : a / 3 == 1 ? tt::TextAlignV::Middle : tt::TextAlignV::Bottom;
  std::vector<tt::GlyphQuad> qs;
  layoutFont().layout(t.text, st, glm::vec2(r.local.width, r.local.height), qs);
  if (qs.empty()) return {};
  glm::vec2 lo = qs[0].p0, hi = qs[0].p1;
  for (const tt::GlyphQuad& q : qs) {
    lo = glm::min(lo, q.p0);
    hi = glm::max(hi, q.p1);
  }
  const float margin = 6.0f / 48.0f * st.size;
  lo += margin;
  hi -= margin;
  tt::UIRect ink = r;
  ink.local = tt::Rect{r.local.x + lo.x, r.local.y + lo.y, hi.x - lo.x, hi.y - lo.y};
  return ink.screenBounds();
}

// The things a player reads or presses on a screen: each control (its rectangle), each picture
// with a shape outside the controls (a badge, a card, an icon) and each text outside the
// controls (where its letters are). Two of them that cover each other, other than a
// control and what it holds, are a fault of the layout. `layer`: only what is inside it (a
// panel over the rest), else every screen canvas but the banner's.
std::vector<std::string> overlapsOn(tt::Engine& engine, tt::GameObject* layer, tt::GameObject* banner) {
  struct Item {
    tt::GameObject* o;
    tt::Rect r;
  };
  const tt::Canvas* bannerCanvas = banner ? tt::Canvas::rootOf(*banner) : nullptr;
  auto within = [](const tt::GameObject& o, const tt::GameObject& top) {
    for (const tt::Transform* t = &o.transform(); t; t = t->parent())
      if (&t->gameObject() == &top) return true;
    return false;
  };
  auto controlOf = [](const tt::GameObject& o) -> const tt::GameObject* {
    for (const tt::Transform* t = &o.transform(); t; t = t->parent())
      if (t->gameObject().getComponent<tt::Selectable>()) return &t->gameObject();
    return nullptr;
  };
  std::vector<Item> items;
  for (auto& up : engine.objects()) {
    tt::GameObject* o = up.get();
    if (!o->activeInHierarchy()) continue;
    const tt::Canvas* c = tt::Canvas::rootOf(*o);
    if (!c || c == bannerCanvas || c->worldSpace || (layer && !within(*o, *layer))) continue;
    if (o->getComponent<tt::Selectable>()) {
      items.push_back({o, tt::uiRectOf(*o).screenBounds()});
    } else if (auto* img = o->getComponent<tt::Image>();
               img && img->enabled() && !img->sprite.empty() && img->color.a > 0 && !controlOf(*o)) {
      // A badge, a card, an icon: a picture with a shape (a plain colour fills a backdrop).
      items.push_back({o, tt::uiRectOf(*o).screenBounds()});
    } else if (auto* t = o->getComponent<tt::Text>(); t && t->enabled() && !t->text.empty() && t->color.a > 0) {
      const tt::Rect ink = inkOf(*o, *t);
      if (ink.width > 0 && ink.height > 0) items.push_back({o, ink});
    }
  }
  // A solid plate on a canvas drawn later hides what lies wholly under it (the timed mode lays
  // its clock over the level's own label on purpose): that is not seen, so it covers nothing.
  auto hidden = [&](const Item& it) {
    const tt::Canvas* mine = tt::Canvas::rootOf(*it.o);
    for (const Item& plate : items) {
      const tt::Canvas* theirs = tt::Canvas::rootOf(*plate.o);
      const auto* img = plate.o->getComponent<tt::Image>();
      if (!img || img->color.a < 0.99f || theirs->sortOrder <= mine->sortOrder) continue;
      const tt::Rect& r = plate.r;
      if (it.r.x >= r.x && it.r.y >= r.y && it.r.x + it.r.width <= r.x + r.width && it.r.y + it.r.height <= r.y + r.height)
        return true;
    }
    return false;
  };
  std::vector<Item> seen;
  for (const Item& it : items)
    if (!hidden(it)) seen.push_back(it);
  items = std::move(seen);
  std::vector<std::string> found;
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item &a = items[i], &b = items[j];
      const tt::GameObject* ca = controlOf(*a.o);
      if (ca && ca == controlOf(*b.o)) continue;  // a control and its caption or icon
      if (within(*a.o, *b.o) || within(*b.o, *a.o)) continue;  // a badge and what it holds
      if (overlaps(a.r, b.r))
        found.push_back(a.o->path() + " " + show(a.r) + " and " + b.o->path() + " " + show(b.r) + " overlap");
    }
  return found;
}

class ScreenLayoutTest : public LevelScreenTest {
 public:
  struct State {
    const char* name;
    std::vector<tt::GameObject*> shown, hidden;
    tt::GameObject* layer;  // what covers the rest while this state is up (null: nothing)
  };
  // Each state at each shape: nothing runs off the screen or under the banner, and nothing
  // covers anything else.
  void expectLaidOut(const std::vector<State>& states) {
    for (const Screen& s : kEveryShape) {
      engine.screenSize = s.size;
      for (const State& st : states) {
        for (tt::GameObject* g : st.shown) g->setActive(true);
        for (tt::GameObject* g : st.hidden) g->setActive(false);
        frames(1);
        for (const std::string& f : hiddenThings(s.size)) ADD_FAILURE() << s.name << ", " << st.name << ": " << f;
        for (const std::string& f : overlapsOn(engine, st.layer, bannerStrip()))
          ADD_FAILURE() << s.name << ", " << st.name << ": " << f;
        for (tt::GameObject* g : st.shown) g->setActive(false);
        for (tt::GameObject* g : st.hidden) g->setActive(true);
      }
    }
  }
  SettingsMenu* settingsMenu() {
    SettingsMenu* found = nullptr;
    engine.forEach<SettingsMenu>([&](SettingsMenu& m) { found = &m; });
    EXPECT_NE(found, nullptr);
    return found;
  }
};

TEST_F(ScreenLayoutTest, TheMainMenuItsPanelsAndTheSettingsLayOutWithoutOverlapsOnEveryShape) {
  tt::Prefs::setInt(PrefKey::saveScene, 12);
  engine.scenes().loadSceneFile(TINTOSS_SCENES_DIR "/main_menu.json");
  frames(1);
  loadBanner();
  MainMenu* menu = nullptr;
  engine.forEach<MainMenu>([&](MainMenu& m) { menu = &m; });
  ASSERT_NE(menu, nullptr);
  SettingsMenu* settings = settingsMenu();
  ASSERT_NE(settings, nullptr);
  expectLaidOut({
      {"first panel", {}, {}, nullptr},
      {"mode panel", {menu->ModeSlectionUI.get()}, {menu->FirstPanel.get()}, nullptr},
      {"level list", {menu->LevelSelectionUI.get()}, {menu->MainUI.get()}, menu->LevelSelectionUI.get()},
      {"exit pop-up", {menu->exitPop.get()}, {}, menu->exitPop.get()},
      {"settings", {settings->panel.get()}, {menu->MainUI.get()}, settings->panel.get()},
  });
}

TEST_F(ScreenLayoutTest, ALevelsScreenItsPanelsAndTheSettingsLayOutWithoutOverlapsOnEveryShape) {
  open(LevelText{});
  loadBanner();
  SettingsMenu* settings = settingsMenu();
  ASSERT_NE(settings, nullptr);
  GameManager& g = gm();
  expectLaidOut({
      {"playing", {}, {}, nullptr},
      {"won", {g.gameWinMenu.get()}, {}, g.gameWinMenu.get()},
      {"game over", {g.gameOverMenu.get()}, {}, g.gameOverMenu.get()},
      {"paused", {g.gamePauseMenu.get()}, {}, g.gamePauseMenu.get()},
      {"settings", {settings->panel.get()}, {}, settings->panel.get()},
  });
}

TEST_F(ScreenLayoutTest, TheTimedScreenAndItsPanelsLayOutWithoutOverlapsOnEveryShape) {
  engine.scenes().loadSceneFile(TINTOSS_SCENES_DIR "/time_limit.json");
  frames(1);
  loadBanner();
  TimeLevelManager* timed = nullptr;
  engine.forEach<TimeLevelManager>([&](TimeLevelManager& t) { timed = &t; });
  ASSERT_NE(timed, nullptr);
  expectLaidOut({
      {"playing", {}, {}, nullptr},
      {"paused", {gm().gamePauseMenu.get()}, {}, gm().gamePauseMenu.get()},
      {"time over", {timed->TimeOverMenu.get()}, {}, timed->TimeOverMenu.get()},
  });
}

}  // namespace
}  // namespace match_test
