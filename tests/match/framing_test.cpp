// What a player sees of every shipped level, through the level camera, on a phone held sideways
// (a page of 844 x 390) and on a 16:9 desktop window: the play area (everything standing between
// the throw stand and the back wall: shelves, cans, lifts over their whole run, turntables,
// cages, switches) is on the screen and no can hides under the level's screen; the cans are big
// enough to aim at; the ball on the stand is on the screen, clear of the controls and the ad
// banner, big enough to press and below the cans with floor between to drag over.
#include "level_fixture.h"

#include "persistence/pref_keys.h"
#include "platform/core/scene_manager.h"
#include "platform/storage/prefs.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_components.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <vector>

namespace match_test {
namespace {

struct Screen {
  const char* name;
  tt::Vec2 size;
};
const Screen kPhone{"phone page 844x390", {844, 390}};
const Screen kScreens[] = {kPhone, {"desktop 1280x720", {1280, 720}}};

// A lift's slowest run end to end takes under 4.5 s; watching 5 s sees each one over its whole
// travel at least once.
constexpr double kWatchSeconds = 5.0;

struct Box2 {
  tt::Vec2 lo{1e9f}, hi{-1e9f};
  void add(tt::Vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
  bool overlaps(const tt::Rect& r) const {
    return lo.x < r.x + r.width && r.x < hi.x && lo.y < r.y + r.height && r.y < hi.y;
  }
};

std::string show(const tt::Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
  return s.str();
}

class FramingTest : public LevelFixture {
 public:
  // The eight corners of a renderer's mesh bounds in the world.
  std::array<tt::Vec3, 8> corners(tt::GameObject& o, tt::MeshKind kind) {
    static std::map<tt::MeshKind, tt::MeshData> meshes;
    if (!meshes.count(kind)) meshes[kind] = tt::makeMesh(kind);
    const tt::MeshData& m = meshes[kind];
    const tt::Mat4 w = o.transform().localToWorld();
    std::array<tt::Vec3, 8> out;
    for (int k = 0; k < 8; ++k) {
      const tt::Vec3 c((k & 1) ? m.boundsMax.x : m.boundsMin.x, (k & 2) ? m.boundsMax.y : m.boundsMin.y,
                       (k & 4) ? m.boundsMax.z : m.boundsMin.z);
      out[static_cast<size_t>(k)] = tt::Vec3(w * tt::Vec4(c, 1));
    }
    return out;
  }
  // The play area's renderers: standing between the stand and the back wall, none of the room's
  // big pieces (floor, walls). Hidden ones too: the tutorial shows its cans one at a time.
  std::vector<std::pair<tt::GameObject*, tt::MeshKind>> playArea() {
    const float stand = gm().spawnPos->transform().position().z;
    std::vector<std::pair<tt::GameObject*, tt::MeshKind>> out;
    for (auto& o : engine.objects()) {
      auto* r = o->getComponent<tt::MeshRenderer>();
      tt::MeshKind kind;
      if (o->isTemplate() || !r || !r->meshKind(kind)) continue;
      tt::Vec3 lo(1e9f), hi(-1e9f);
      for (tt::Vec3 c : corners(*o, kind)) lo = glm::min(lo, c), hi = glm::max(hi, c);
      const tt::Vec3 size = hi - lo, mid = (lo + hi) * 0.5f;
      if (mid.z > stand + 0.5f && mid.z < 5.0f && std::max({size.x, size.y, size.z}) < 8) out.emplace_back(o.get(), kind);
    }
    return out;
  }
  // Where the level's screen covers the view: every shown picture and word on a screen canvas.
  std::vector<std::pair<std::string, tt::Rect>> screenCovers() {
    std::vector<std::pair<std::string, tt::Rect>> out;
    for (auto& o : engine.objects()) {
      if (!o->activeInHierarchy() || !(o->getComponent<tt::Image>() || o->getComponent<tt::Text>())) continue;
      const tt::Canvas* c = tt::Canvas::rootOf(*o);
      if (!c || c->worldSpace || &c->gameObject() == o.get()) continue;
      // A see-through graphic (a score number waiting for its can) covers nothing.
      if (const auto* g = o->getComponent<tt::Graphic>(); g && g->color.a <= 0) continue;
      out.emplace_back(o->path(), tt::uiRectOf(*o).screenBounds());
    }
    return out;
  }
  tt::Vec2 onScreen(tt::Vec3 w) {
    const tt::Vec3 s = tt::Camera::main()->worldToScreenPoint(w);
    return tt::Vec2(s.x, s.y);
  }
  static bool isCan(const tt::GameObject& o) { return o.compareTag("cane"); }
  // A can's height on the screen: its top and bottom centres (the cylinder is 2 units tall).
  float canHeight(tt::GameObject& can) {
    const tt::Vec3 c = can.transform().position(), up = can.transform().up() * can.transform().lossyScale().y;
    return glm::length(onScreen(c + up) - onScreen(c - up));
  }
};

// Every level, bonus stage and the tutorial, each watched for a few seconds (lifts run, wheels
// turn) on both screens.
TEST_F(FramingTest, EveryLevelsPlayAreaIsInViewAndClearOfTheScreenAndItsCansAreBigEnough) {
  loadBanner();
  tt::DataError err;
  ASSERT_TRUE(engine.scenes().loadBuildList(TINTOSS_SCENES_DIR "/build.json", err)) << err.str();
  // A mechanic's card stands over the top of the screen until the first tap, which may be the
  // throw itself: the level's screen is judged as it is in play, with every card seen.
  tt::Prefs::setInt(PrefKey::hintsSeen, (1 << 7) - 1);
  int scenes = 0;
  float smallest = 1e9f;
  std::string smallestAt;
  for (int i = 0; i < engine.scenes().sceneCountInBuildSettings(); ++i) {
    const std::string path = engine.scenes().buildList()[static_cast<size_t>(i)].path;
    if (path.find("/levels/") == std::string::npos && path.find("tutorial") == std::string::npos) continue;
    engine.scenes().loadScene(i);
    ASSERT_TRUE(loop.frame()) << loop.error().str();
    ASSERT_TRUE(GameManager::instance && playerHealth::instance) << path;
    // The tutorial opens with its how-to-play panel over everything; its cans still must be
    // in view.
    const bool coverable = !spawner().isTutorial;
    ASSERT_NE(bannerStrip(), nullptr) << path << ": the banner stays up";
    std::map<std::string, std::vector<std::string>> faults;  // by screen
    std::map<const tt::GameObject*, Box2> canBox[2];
    for (int step = 0; step * 0.25 <= kWatchSeconds; ++step) {
      for (int s = 0; s < 2; ++s) {
        engine.screenSize = kScreens[s].size;
        const tt::Vec2 size = kScreens[s].size;
        for (auto [o, kind] : playArea()) {
          Box2 b;
          for (tt::Vec3 c : corners(*o, kind)) {
            const tt::Vec3 sp = tt::Camera::main()->worldToScreenPoint(c);
            b.add(tt::Vec2(sp.x, sp.y));
            if (sp.z <= 0 || sp.x < 0 || sp.y < 0 || sp.x > size.x || sp.y > size.y) {
              faults[kScreens[s].name].push_back(o->path() + " runs off the screen");
              break;
            }
          }
          if (isCan(*o)) {
            canBox[s][o].add(b.lo), canBox[s][o].add(b.hi);
            if (s == 0 && canHeight(*o) < smallest) smallest = canHeight(*o), smallestAt = path + " " + o->path();
          }
        }
      }
      run(0.25);
    }
    for (int s = 0; s < 2 && coverable; ++s) {
      engine.screenSize = kScreens[s].size;
      for (const auto& [what, r] : screenCovers())
        for (const auto& [can, b] : canBox[s])
          if (b.overlaps(r)) faults[kScreens[s].name].push_back(can->path() + " is under " + what + " " + show(r));
    }
    for (auto& [screen, list] : faults) {
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
      for (const std::string& f : list) ADD_FAILURE() << path << ", " << screen << ": " << f;
    }
    ++scenes;
  }
  EXPECT_GE(scenes, 64) << "60 levels, 3 bonus stages, the tutorial";
  // Every can, the far shelves' too (11.5 m from the camera, 28 px).
  EXPECT_GE(smallest, 27) << "px tall on the phone page: " << smallestAt;
}

// The first level's cans, on the middle shelf 10 m from the camera, on the phone page.
TEST_F(FramingTest, ALevelOneCanStandsAtLeast28PixelsTallOnAPhonePage) {
  engine.scenes().loadSceneFile(TINTOSS_SCENES_DIR "/levels/level_01.json");
  frames(10);
  engine.screenSize = kPhone.size;
  int cans = 0;
  for (auto& o : engine.objects()) {
    if (!isCan(*o)) continue;
    ++cans;
    EXPECT_GE(canHeight(*o), 28) << o->path();
    EXPECT_LE(canHeight(*o), 40) << o->path() << ": the pyramid still fits with room around it";
  }
  EXPECT_EQ(cans, 6);
}

// The ball waiting on the stand, on both screens: all of it on the screen, clear of every
// control and of the banner, at least a fingertip across (44 px on the phone page), and below
// the lowest can with floor between.
TEST_F(FramingTest, TheBallOnTheStandCanBePressedAndDraggedUpToTheCans) {
  loadBanner();
  engine.scenes().loadSceneFile(TINTOSS_SCENES_DIR "/levels/level_20.json");  // a near, low table
  frames(10);
  ballThrow* ball = readyBall();
  ASSERT_NE(ball, nullptr);
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    engine.screenSize = s.size;
    const tt::Vec3 c = ball->transform().position();
    const float r = ball->transform().lossyScale().x * 0.5f;
    const tt::Vec2 mid = onScreen(c);
    const float rpx = glm::length(onScreen(c + tt::Camera::main()->transform().right() * r) - mid);
    Box2 b;
    b.add(mid - tt::Vec2(rpx)), b.add(mid + tt::Vec2(rpx));
    if (s.size == kPhone.size) EXPECT_GE(2 * rpx, 44) << "px across";
    EXPECT_LE(2 * rpx, s.size.y * 0.2f) << "the ball does not fill the screen";
    EXPECT_TRUE(b.lo.x > 0 && b.lo.y > 0 && b.hi.x < s.size.x && b.hi.y < s.size.y);
    for (const auto& [what, rect] : screenCovers()) EXPECT_FALSE(b.overlaps(rect)) << "under " << what << " " << show(rect);
    float lowestCan = 1e9f;
    for (auto& o : engine.objects()) {
      if (!isCan(*o)) continue;
      const tt::Vec3 p = o->transform().position() - o->transform().up() * o->transform().lossyScale().y;
      lowestCan = std::min(lowestCan, onScreen(p).y);
    }
    EXPECT_GT(lowestCan - b.hi.y, s.size.y * 0.06f) << "floor between the ball and the cans to drag over";
  }
}

}  // namespace
}  // namespace match_test
