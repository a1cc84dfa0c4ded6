#pragma once
// A headless engine in a fresh data folder, with a build list of 62 empty scenes (0 the menu,
// 1-60 levels, 61 the tutorial) plus "TimeLimit", so a test can see which scene a control
// loads. Objects are built in code; frame() runs the real frame loop.
#include "menus/register_menus.h"
#include "persistence/register.h"
#include "persistence/save_data.h"
#include "platform/core/animator.h"
#include "platform/core/registry.h"
#include "platform/physics/register.h"
#include "platform/render/render_components.h"
#include "platform/ui/register.h"
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace menus_test {

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    // Copies of templates (the level buttons) need every type registered.
    tt::Registry& r = tt::Registry::global();
    tt::registerCoreComponents(r);
    tt::registerRenderComponents(r);
    tt::registerPhysicsComponents(r);
    tt::registerUIComponents(r);
    registerPersistenceComponents(r);
    registerMenuComponents(r);
    tt::setDataFolder(data.path());
    tt::Prefs::reload();
    engine.screenSize = tt::Vec2(1920, 1080);
    std::ofstream(scenes / "empty.json") << R"({ "objects": [] })";
    std::string list = R"({ "scenes": [)";
    for (int i = 0; i < 62; ++i) list += R"({ "name": "scene)" + std::to_string(i) + R"(", "file": "empty.json" }, )";
    list += R"({ "name": "TimeLimit", "file": "empty.json" } ] })";
    std::ofstream(scenes / "build.json") << list;
    tt::DataError err;
    EXPECT_TRUE(engine.scenes().loadBuildList(scenes / "build.json", err)) << err.str();
  }
  ~MenuFixture() override {
    tt::Prefs::reload();
    tt::setDataFolder("");
  }

  // The save manager of the run, with a record already in memory (as after reading the file).
  SaveData& saveManager(const PlayerData& record = {}) {
    auto* s = engine.createObject("SaveData")->addComponent<SaveData>();
    s->data = record;
    return *s;
  }
  tt::GameObject& canvas() {
    if (!canvas_) {
      canvas_ = engine.createObject("Canvas");
      canvas_->addComponent<tt::Canvas>();
    }
    return *canvas_;
  }
  tt::GameObject& uiObject(const std::string& name, tt::GameObject* parent = nullptr) {
    tt::GameObject* g = engine.createObject(name, parent ? parent : &canvas());
    g->addComponent<tt::RectTransform>();
    return *g;
  }

  // Removes every object, as a scene change would (for tables of cases in one engine).
  void clearScene() {
    for (tt::GameObject* g : engine.roots()) engine.destroyImmediate(g);
    canvas_ = nullptr;
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) loop.frame();
  }
  // Runs frames for `seconds` of game time at the loop's step.
  void run(double seconds) { frame(static_cast<int>(seconds * 60 + 0.5)); }
  int activeScene() const { return const_cast<tt::Engine&>(engine).scenes().activeScene().buildIndex; }

  TempFolder data, scenes;
  tt::Engine engine;
  tt::HeadlessBackend backend{1.0 / 60.0};
  tt::FrameLoop loop{engine, backend};

 private:
  tt::GameObject* canvas_ = nullptr;
};

}  // namespace menus_test
