#pragma once
// A level as the game runs it: the real level prefabs (scenes/prefabs), a save manager, the
// frame loop on the headless backend (1/60 s frames), a data folder of its own and a build list
// of three scenes (0 a menu, 1 the level under test, 2 the one after it). Tests reach the
// components through their instances and run frames of real time.
#include "audio/audio_manager.h"
#include "game/register_game.h"
#include "match/ball_throw.h"
#include "match/game_manager.h"
#include "match/player_health.h"
#include "match/player_release.h"
#include "persistence/save_data.h"
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs.h"
#include "platform/storage/settings_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "services/services.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid, for folders of this run

#include <filesystem>
#include <optional>
#include <fstream>
#include <string>

namespace match_test {

namespace fs = std::filesystem;


// The level's own part: what a level file adds to the shared prefabs. `extra` goes into the
// "objects" list, `overrides` into the "overrides" list (JSON text without the brackets).
struct LevelText {
  std::string extra;
  std::string overrides = R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 3 })";
};

class LevelFixture : public ::testing::Test {
 public:
  fs::path dir = fs::temp_directory_path() /
                 ("tintoss_match_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  tt::Engine engine;
  tt::HeadlessBackend backend{1.0 / 60};
  tt::FrameLoop loop{engine, backend};

  LevelFixture() {
    registerGameComponents();
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    tt::setDataFolder((dir / "data").string());
    tt::Prefs::reload();
    // The player's settings of this machine play no part.
    tt::setSettingsFolder((dir / "config").string());
    tt::Settings::reload();
    // Sound goes nowhere, but the voices are counted.
    tt::setSoundsFolder(TINTOSS_SOUNDS_DIR);
    engine.subsystem<tt::AudioSystem>().setCapture(true);
  }
  ~LevelFixture() override {
    tt::setSettingsFolder("");
    tt::Settings::reload();
    tt::setDataFolder("");
    tt::setSoundsFolder("");
    tt::Prefs::reload();
    fs::remove_all(dir);
  }

  // Writes the build list and opens scene `index` (1 is the level), running its first frame.
  void open(const LevelText& level, int index = 1) {
    const std::string prefabs = TINTOSS_SCENES_DIR "/prefabs/";
    write("menu.json", R"({ "objects": [ { "name": "Menu" } ] })");
    write("next.json", R"({ "objects": [ { "name": "Next" } ] })");
    write("level.json", R"({ "objects": [
        { "name": "Save", "components": [ { "type": "SaveData" } ] },
        { "include": ")" + prefabs + R"(level_common.json", "shared": true },
        { "include": ")" + prefabs + R"(level_ui.json", "shared": true })" +
                            (level.extra.empty() ? "" : ", " + level.extra) + R"( ],
      "overrides": [ )" + level.overrides + R"( ] })");
    write("build.json", R"({ "scenes": [ "menu.json", "level.json", "next.json" ] })");
    tt::DataError err;
    ASSERT_TRUE(engine.scenes().loadBuildList((dir / "build.json").string(), err)) << err.str();
    engine.scenes().loadScene(index);
    ASSERT_TRUE(loop.frame()) << loop.error().str();
    ASSERT_EQ(engine.scenes().activeScene().buildIndex, index);
  }

  // Opens a scene file of the test's own as build index 1 (no prefabs, no save manager).
  void openScene(const std::string& json) {
    write("menu.json", R"({ "objects": [ { "name": "Menu" } ] })");
    write("level.json", json);
    write("build.json", R"({ "scenes": [ "menu.json", "level.json" ] })");
    tt::DataError err;
    ASSERT_TRUE(engine.scenes().loadBuildList((dir / "build.json").string(), err)) << err.str();
    engine.scenes().loadScene(1);
    ASSERT_TRUE(loop.frame()) << loop.error().str();
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  // Frames for `seconds` of real time (whatever the time scale).
  void run(double seconds) {
    const double until = engine.clock.realtimeSinceStartup + seconds - 1e-9;
    while (engine.clock.realtimeSinceStartup < until) ASSERT_TRUE(loop.frame()) << loop.error().str();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(loop.frame()) << loop.error().str();
  }

  GameManager& gm() { return *GameManager::instance; }
  playerHealth& health() { return *playerHealth::instance; }
  playerRelease& spawner() { return *health().player; }

  // The ball now on the throw spot: the one not thrown yet.
  ballThrow* readyBall() {
    ballThrow* found = nullptr;
    engine.forEach<ballThrow>([&](ballThrow& b) {
      if (b.canThrow && !b.isThrow) found = &b;
    });
    return found;
  }
  // The ready ball is thrown with no aim (only the forward push).
  void release() {
    ballThrow* b = readyBall();
    ASSERT_NE(b, nullptr) << "no ball on the spot";
    b->release();
  }

  // The player's pointer from the next frame on: pixels from the bottom-left, held or not;
  // `down` is where a press of that frame touched down, when it differs from `at`.
  void pointer(tt::Vec2 at, bool held, std::optional<tt::Vec2> down = std::nullopt) {
    raw_.pointerPresent = true;
    raw_.pointer = at;
    raw_.pointerHeld = held;
    raw_.pressPointKnown = down.has_value();
    raw_.pressPoint = down.value_or(at);
    if (!loop.beforeInput) loop.beforeInput = [this](tt::RawInput& r) {
      r = raw_;
      raw_.pressPointKnown = false;  // only in the frame it touched down
    };
  }
  // Where the main camera shows a world point, in pixels.
  tt::Vec2 onScreen(tt::Vec3 world) {
    const tt::Vec3 s = tt::Camera::main()->worldToScreenPoint(world);
    return {s.x, s.y};
  }
  tt::RawInput raw_;
  // The local services with the banner loaded, as the menu leaves them: the banner stays up
  // through the levels.
  void loadBanner() {
    installServices(engine, svc::Mode::Local);
    tt::GameObject* g = engine.createDormant("AdsManager");
    g->addComponent<AdsManager>();
    engine.makeLive(*g);
    frames(1);
    AdsManager::instance->RequestBannerAd();
    for (int i = 0; i < 600 && !AdsManager::instance->bannnerLoad; ++i) frames(1);
    ASSERT_TRUE(AdsManager::instance->bannnerLoad) << "the local banner never loaded";
    frames(1);
  }
  // The banner's strip on the screen, or null while no banner is up.
  tt::GameObject* bannerStrip() {
    for (auto& o : engine.objects()) {
      tt::Canvas* c = tt::Canvas::rootOf(*o);
      if (o->name == "Strip" && o->activeInHierarchy() && c && c->gameObject().name == "Ad Banner") return o.get();
    }
    return nullptr;
  }

  bool active(const tt::Ref<tt::GameObject>& o) { return o && o->activeSelf(); }
  int starsShown() {
    int n = 0;
    for (auto& s : gm().Stars) n += active(s) ? 1 : 0;
    return n;
  }
  // Sounds started on the level's effect source and still playing (the clips are long).
  int voices() { return AudioManager::Instance->soundFx->playingCount(); }
};

}  // namespace match_test
