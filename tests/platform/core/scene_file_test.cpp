#include "platform/core/scene_file.h"
#include "platform/core/scene_manager.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tt::test {
namespace {

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    probeLog().clear();
    dir = fs::temp_directory_path() / ("tt_scene_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "prefabs");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  fs::path dir;
  Engine engine;
};

TEST_F(SceneFileTest, ReadsObjectsChildrenTemplatesIncludesAndReferences) {
  write("prefabs/ui.json", R"({
    "objects": [ { "name": "Hud", "id": "hud", "position": [9, 9, 9],
                   "components": [ { "type": "Probe", "label": "hud", "other": "@player" } ] } ]
  })");
  const std::string path = write("level.json", R"({
    // the player's ball and its spawner
    "objects": [
      { "name": "Spawner", "id": "player", "tag": "Player", "position": [1, 2, 3],
        "components": [ { "type": "Probe", "id": "sp", "label": "spawner", "number": 6,
                          "weights": [0.5, 1], "spawn": "@ballTpl", "peer": "@hudObj" } ],
        "children": [ { "name": "Ball", "rotation": [0, 90, 0], "scale": 2 } ] },
      { "include": "prefabs/ui.json", "position": [0, 5, 0] },
      { "name": "HudRef", "id": "hudObj", "components": [ { "type": "Probe", "label": "ref" } ] }
    ],
    "templates": [ { "name": "BallTemplate", "id": "ballTpl", "active": false,
                     "components": [ { "type": "Probe", "label": "tpl" } ] } ]
  })");
  LoadedScene s;
  DataError err;
  ASSERT_TRUE(loadSceneFile(engine, path, s, err)) << err.str();
  ASSERT_EQ(s.roots.size(), 3u);
  ASSERT_EQ(s.templates.size(), 1u);
  ASSERT_EQ(s.files.size(), 2u) << "the file and its include, for a watcher";
  EXPECT_EQ(fs::path(s.files[1]).filename(), "ui.json");
  EXPECT_TRUE(probeLog().empty()) << "loading runs no callback";
  for (GameObject* r : s.roots) engine.makeLive(*r);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"spawner.Awake", "spawner.OnEnable", "hud.Awake",
                                                  "hud.OnEnable", "ref.Awake", "ref.OnEnable"}))
      << "creation runs in file order";

  GameObject* spawner = engine.find("Spawner");
  ASSERT_NE(spawner, nullptr);
  auto* p = spawner->getComponent<Probe>();
  EXPECT_EQ(spawner->tag, "Player");
  EXPECT_EQ(p->number, 6);
  EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(p->spawn.get(), s.templates[0]);
  EXPECT_EQ(p->peer.get(), engine.find("HudRef")->getComponent<Probe>()) << "an object id names its component";
  EXPECT_EQ(engine.find("Hud")->getComponent<Probe>()->other.get(), spawner) << "a prefab sees the includer's ids";
  EXPECT_FLOAT_EQ(engine.find("Hud")->transform().position().y, 5.0f) << "the include's pose wins";
  EXPECT_FLOAT_EQ(engine.find("Ball")->transform().lossyScale().x, 2.0f);
  EXPECT_EQ(engine.find("BallTemplate"), nullptr) << "templates are not in the scene";
}

TEST_F(SceneFileTest, OverridesSetFieldsOfIncludedComponentsAndReplaceTheirReferences) {
  write("prefabs/common.json", R"({
    "objects": [ { "name": "Tracker", "id": "tracker",
                   "components": [ { "type": "Probe", "number": 6, "weights": [1, 2, 3],
                                     "other": "@a", "peer": "@tracker", "mode": "calm" } ] },
                 { "name": "A", "id": "a" }, { "name": "B", "id": "b" } ],
    "notes": "shared pieces"
  })");
  const std::string path = write("level.json", R"({
    "objects": [ { "include": "prefabs/common.json", "shared": true } ],
    "overrides": [ { "on": "@tracker", "type": "Probe", "number": 9, "weights": [4],
                     "other": "@b", "peer": null } ]
  })");
  LoadedScene s;
  DataError err;
  ASSERT_TRUE(loadSceneFile(engine, path, s, err)) << err.str();
  auto* p = engine.findByPath("Tracker")->getComponent<Probe>();
  EXPECT_EQ(p->number, 9);
  EXPECT_EQ(p->weights, (std::vector<float>{4.0f}));
  EXPECT_EQ(p->other.get(), engine.findByPath("B"));
  EXPECT_FALSE(p->peer) << "null replaces the prefab's reference";
  EXPECT_EQ(p->mode, "calm") << "fields the override leaves out keep the prefab's values";
}

TEST_F(SceneFileTest, BadFilesNameTheFileLineObjectAndField) {
  write("prefabs/loop_a.json", R"({ "objects": [ { "include": "loop_b.json" } ] })");
  write("prefabs/loop_b.json", R"({ "objects": [ { "include": "loop_a.json" } ] })");
  write("prefabs/fine.json", R"({ "objects": [ { "name": "Fine" } ] })");
  struct Case {
    const char* what;
    const char* text;
    const char* expect;  // a part of the message
    const char* file = "bad.json";  // the file the message must name
  };
  const Case cases[] = {
      {"syntax", "{ \"objects\": [\n  { \"name\": \"A\" \n ] }", ":3: syntax error"},
      {"unknown component", "{ \"objects\": [\n { \"name\": \"A\", \"components\": [ { \"type\": \"Nope\" } ] } ] }",
       ":2: object \"A\": unknown component type \"Nope\""},
      {"unknown field", "{ \"objects\": [ { \"name\": \"A\", \"components\": [\n { \"type\": \"Probe\", \"nmber\": 1 } ] } ] }",
       ":2: object \"A\": field \"Probe.nmber\": unknown field of Probe"},
      {"wrong type", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\",\n \"number\": \"six\" } ] } ] }",
       ":2: object \"A\": field \"Probe.number\": expected a whole number, got a string"},
      {"fraction for an int", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"number\": 1.5 } ] } ] }",
       "field \"Probe.number\": expected a whole number"},
      {"wrong list element", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"weights\": [1, true] } ] } ] }",
       "field \"Probe.weights[1]\": expected a number"},
      {"name outside its list", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"mode\": \"wild\" } ] } ] }",
       "field \"Probe.mode\": \"wild\" is not a mode (calm, busy)"},
      {"dangling id", "{ \"objects\": [ { \"name\": \"A\", \"children\": [ { \"name\": \"B\",\n \"components\": [ { \"type\": \"Probe\",\n \"other\": \"@ghost\" } ] } ] } ] }",
       ":3: object \"A/B\": field \"Probe.other\": no object, component or template has the id \"ghost\""},
      {"object where a template goes", "{ \"objects\": [ { \"name\": \"A\", \"id\": \"a\", \"components\": [ { \"type\": \"Probe\", \"spawn\": \"@a\" } ] } ] }",
       "field \"Probe.spawn\": \"@a\" is not a template"},
      {"duplicate id", "{ \"objects\": [ { \"name\": \"A\", \"id\": \"x\" }, { \"name\": \"B\", \"id\": \"x\" } ] }",
       "object \"B\": the id \"x\" is used twice"},
      {"include cycle", "{ \"objects\": [ { \"include\": \"prefabs/loop_a.json\" } ] }", "loop_b.json:1: include cycle through", "loop_b.json"},
      {"missing include", "{ \"objects\": [ { \"include\": \"prefabs/none.json\" } ] }",
       "cannot open included file"},
      {"include of a folder", "{ \"objects\": [\n { \"include\": \"prefabs\" } ] }",
       "bad.json:2: cannot open included file"},
      {"missing include after a good one",
       "{ \"objects\": [ { \"include\": \"prefabs/fine.json\" },\n { \"include\": \"prefabs/none.json\" } ] }",
       "bad.json:2: cannot open included file"},
      {"override of a missing id", "{ \"overrides\": [ { \"on\": \"@nobody\", \"type\": \"Probe\" } ] }",
       "no object or component has the id \"nobody\""},
      {"override of a component the object lacks", "{ \"objects\": [ { \"name\": \"A\", \"id\": \"a\" } ],\n \"overrides\": [ { \"on\": \"@a\", \"type\": \"Probe\" } ] }",
       ":2: \"@a\" has no Probe"},
      {"override with a bad value", "{ \"objects\": [ { \"name\": \"A\", \"id\": \"a\", \"components\": [ { \"type\": \"Probe\" } ] } ],\n \"overrides\": [ { \"on\": \"@a\", \"type\": \"Probe\", \"number\": \"six\" } ] }",
       ":2: object \"A\": field \"Probe.number\": expected a whole number"},
      {"bad position", "{ \"objects\": [ { \"name\": \"A\", \"position\": [1, 2] } ] }",
       "object \"A\": \"position\" must be a list of 3 numbers"},
  };
  for (const Case& c : cases) {
    const std::string path = write("bad.json", c.text);
    LoadedScene s;
    DataError err;
    EXPECT_FALSE(loadSceneFile(engine, path, s, err)) << c.what;
    const std::string msg = err.str();
    EXPECT_NE(msg.find(c.file), std::string::npos) << c.what << ": " << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << c.what << ": " << msg;
    EXPECT_TRUE(engine.objects().empty()) << c.what << ": a failed load leaves nothing behind";
  }
}

TEST_F(SceneFileTest, BuildListLoadsByIndexAndNameAndRejectsMissingFiles) {
  write("menu.json", R"({ "objects": [ { "name": "Menu" } ] })");
  write("one.json", R"({ "objects": [ { "name": "One" } ] })");
  write("build.json", R"({ "scenes": [ "menu.json", { "name": "TimeLimit", "file": "one.json" } ] })");
  DataError err;
  SceneManager& sm = engine.scenes();
  ASSERT_TRUE(sm.loadBuildList((dir / "build.json").string(), err)) << err.str();
  EXPECT_TRUE(sm.loadScene("TimeLimit"));
  ASSERT_TRUE(sm.applyPending(err));
  EXPECT_EQ(sm.activeScene().buildIndex, 1);
  EXPECT_NE(engine.find("One"), nullptr);
  EXPECT_FALSE(sm.loadScene(7)) << "a scene that is not there is refused, not a crash";
  EXPECT_FALSE(sm.hasPending());
  EXPECT_TRUE(sm.loadScene(0));
  ASSERT_TRUE(sm.applyPending(err));
  EXPECT_EQ(engine.find("One"), nullptr);
  EXPECT_NE(engine.find("Menu"), nullptr);

  write("build.json", "{ \"scenes\": [ \"menu.json\",\n \"missing.json\" ] }");
  EXPECT_FALSE(sm.loadBuildList((dir / "build.json").string(), err));
  EXPECT_NE(err.str().find("build.json:2: scene file \"missing.json\" does not exist"), std::string::npos) << err.str();
}

// A level opened by its file plays as that level of the build list (its number on screen, its
// progress and stars stored under it), also when the file is a copy at the same place under
// another scenes folder, as a working copy's level is when opened with an installed game.
TEST_F(SceneFileTest, ASceneOpenedByFileTakesTheBuildIndexAndNameOfTheEntryItIs) {
  const std::string scene = R"({ "objects": [ { "name": "Thing" } ] })";
  fs::create_directories(dir / "list/levels");
  fs::create_directories(dir / "copy/levels");
  for (const char* f : {"list/menu.json", "list/levels/level_01.json", "list/timed.json", "list/level_01.json",
                        "list/extra.json", "copy/levels/level_01.json", "copy/timed.json", "copy/level_01.json",
                        "copy/levels/other.json"})
    write(f, scene);
  write("list/build.json", R"({ "scenes": [ "menu.json", "levels/level_01.json",
      { "name": "TimeLimit", "file": "timed.json" }, { "name": "Old", "file": "./level_01.json" } ] })");
  DataError err;
  SceneManager& sm = engine.scenes();
  ASSERT_TRUE(sm.loadBuildList((dir / "list/build.json").string(), err)) << err.str();
  struct Case {
    std::string file;
    int index;
    const char* name;
  };
  const Case cases[] = {
      {"list/levels/level_01.json", 1, "level_01"},
      {"list/levels/../levels/level_01.json", 1, "level_01"},
      {"copy/levels/level_01.json", 1, "level_01"},  // the longest place wins over "level_01.json"
      {"copy/timed.json", 2, "TimeLimit"},
      {"copy/level_01.json", 3, "Old"},
      {"list/extra.json", -1, "extra"},
      {"copy/levels/other.json", -1, "other"},
  };
  for (const Case& c : cases) {
    sm.loadSceneFile((dir / c.file).string());
    ASSERT_TRUE(sm.applyPending(err)) << err.str();
    EXPECT_EQ(sm.activeScene().buildIndex, c.index) << c.file;
    EXPECT_EQ(sm.activeScene().name, c.name) << c.file;
  }
  // A path relative to the working folder is the same file.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir / "copy");
  const int relative = sm.buildIndexOfFile("levels/level_01.json");
  fs::current_path(cwd);
  EXPECT_EQ(relative, 1);
}

TEST_F(SceneFileTest, ABadSceneLeavesTheCurrentOneRunning) {
  write("good.json", R"({ "objects": [ { "name": "Good" } ] })");
  write("bad.json", R"({ "objects": [ { "name": 3 } ] })");
  DataError err;
  engine.scenes().loadSceneFile((dir / "good.json").string());
  ASSERT_TRUE(engine.scenes().applyPending(err));
  engine.scenes().loadSceneFile((dir / "bad.json").string());
  EXPECT_FALSE(engine.scenes().applyPending(err));
  EXPECT_NE(engine.find("Good"), nullptr);
  EXPECT_EQ(engine.scenes().activeScene().name, "good");
}

}  // namespace
}  // namespace tt::test
