/*
 * Writes small JSON scenes, prefabs and build lists to a temporary folder, loads them through
 * loadSceneFile or the engine's SceneManager, and checks the objects, references and error
 * messages that come out. Loading only builds objects; their callbacks wait for makeLive, and a
 * scene asked of the manager waits for applyPending. The Probe component supplies a field of each
 * kind the files need and logs its callbacks. Many checks depend on line numbers in the JSON
 * texts, so adding or joining lines in a text changes what its test must expect.
 */
#include "platform/core/scene_file.h"
#include "platform/core/scene_manager.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tt::test {
namespace {

// Gives each test its own folder of files and its own engine, so neither files nor objects carry
// over from one test to the next. Probe's registration and its log are global and are renewed in
// SetUp instead.
class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    // The log is one static list for the whole process; without this, callbacks from an earlier
    // test would show up in this test's expected order.
    probeLog().clear();
    // The process id keeps two runs apart and the test name keeps tests apart, so tests run in
    // parallel do not overwrite or delete each other's files.
    dir = fs::temp_directory_path() / ("tt_scene_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "prefabs");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Writes a file under the test's folder and returns its full path. An existing file is replaced,
  // which lets the loops below reuse one name. Any subfolder in the name must exist already, since
  // opening a stream does not create it.
  std::string write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a loader opens the file.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  fs::path dir;
  Engine engine;
};

TEST_F(SceneFileTest, ReadsObjectsChildrenTemplatesIncludesAndReferences) {
  // The prefab uses "@player", an id it does not define itself, and carries a position that the
  // include entry is going to replace.
  write("prefabs/ui.json", R"({
    "objects": [ { "name": "Hud", "id": "hud", "position": [9, 9, 9],
                   "components": [ { "type": "Probe", "label": "hud", "other": "@player" } ] } ]
  })");
  // Several references point forward: "@ballTpl" and "@hudObj" are defined further down than the
  // Probe that names them, so they can only be resolved once the whole file has been read. The
  // text also holds a // comment, which the reader has to accept.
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
  // Spawner, the included Hud and HudRef. Ball is a child, so it does not count as a root.
  ASSERT_EQ(s.roots.size(), 3u);
  ASSERT_EQ(s.templates.size(), 1u);
  ASSERT_EQ(s.files.size(), 2u) << "the file and its include, for a watcher";
  EXPECT_EQ(fs::path(s.files[1]).filename(), "ui.json");
  EXPECT_TRUE(probeLog().empty()) << "loading runs no callback";
  // Making a root live runs Awake and then OnEnable on its Probe before the next root has its
  // turn. The template is not in this loop, so its label "tpl" must not turn up in the log.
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
  // The field holds the template object itself, not a copy of it.
  EXPECT_EQ(p->spawn.get(), s.templates[0]);
  EXPECT_EQ(p->peer.get(), engine.find("HudRef")->getComponent<Probe>()) << "an object id names its component";
  EXPECT_EQ(engine.find("Hud")->getComponent<Probe>()->other.get(), spawner) << "a prefab sees the includer's ids";
  // The prefab says 9 and the entry says 5. The entry replaces the position; adding the two would
  // give 14.
  EXPECT_FLOAT_EQ(engine.find("Hud")->transform().position().y, 5.0f) << "the include's pose wins";
  // The file gives the scale as a single number instead of a list of three. Spawner sets no scale
  // of its own, so the world scale is the same 2.
  EXPECT_FLOAT_EQ(engine.find("Ball")->transform().lossyScale().x, 2.0f);
  EXPECT_EQ(engine.find("BallTemplate"), nullptr) << "templates are not in the scene";
}

TEST_F(SceneFileTest, OverridesSetFieldsOfIncludedComponentsAndReplaceTheirReferences) {
  // The Probe names its own object through "@tracker", so its peer is set before the override
  // clears it. The top-level "notes" key is one the loader lets pass.
  write("prefabs/common.json", R"({
    "objects": [ { "name": "Tracker", "id": "tracker",
                   "components": [ { "type": "Probe", "number": 6, "weights": [1, 2, 3],
                                     "other": "@a", "peer": "@tracker", "mode": "calm" } ] },
                 { "name": "A", "id": "a" }, { "name": "B", "id": "b" } ],
    "notes": "shared pieces"
  })");
  // A shared include puts the prefab's ids among the level's own, which is what lets the override
  // say "@tracker" and "@b" with no instance id in front.
  const std::string path = write("level.json", R"({
    "objects": [ { "include": "prefabs/common.json", "shared": true } ],
    "overrides": [ { "on": "@tracker", "type": "Probe", "number": 9, "weights": [4],
                     "other": "@b", "peer": null } ]
  })");
  LoadedScene s;
  DataError err;
  ASSERT_TRUE(loadSceneFile(engine, path, s, err)) << err.str();
  // The roots are not made live in this test; findByPath reaches them straight after the load.
  auto* p = engine.findByPath("Tracker")->getComponent<Probe>();
  EXPECT_EQ(p->number, 9);
  // A list is replaced as a whole: [4] over [1, 2, 3] leaves one element, not 4, 2, 3.
  EXPECT_EQ(p->weights, (std::vector<float>{4.0f}));
  EXPECT_EQ(p->other.get(), engine.findByPath("B"));
  EXPECT_FALSE(p->peer) << "null replaces the prefab's reference";
  EXPECT_EQ(p->mode, "calm") << "fields the override leaves out keep the prefab's values";
}

TEST_F(SceneFileTest, BadFilesNameTheFileLineObjectAndField) {
  write("prefabs/loop_a.json", R"({ "objects": [ { "include": "loop_b.json" } ] })");
  write("prefabs/loop_b.json", R"({ "objects": [ { "include": "loop_a.json" } ] })");
  write("prefabs/fine.json", R"({ "objects": [ { "name": "Fine" } ] })");
  // One faulty file and what its message must say. The file name is checked apart from the text
  // because many of the expected parts start at the line number; only the cycle case names a file
  // other than bad.json.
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
  // All cases share one engine, so the last check in the loop also guards the next case: an object
  // left over from one failure would make the following ones fail too.
  for (const Case& c : cases) {
    const std::string path = write("bad.json", c.text);
    LoadedScene s;
    DataError err;
    // An expectation rather than an assertion, so one case that goes wrong does not hide the
    // results of the rest.
    EXPECT_FALSE(loadSceneFile(engine, path, s, err)) << c.what;
    const std::string msg = err.str();
    EXPECT_NE(msg.find(c.file), std::string::npos) << c.what << ": " << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << c.what << ": " << msg;
    EXPECT_TRUE(engine.objects().empty()) << c.what << ": a failed load leaves nothing behind";
  }
}

// A can prefab: a root with a child, ids of its own and a reference between them.
constexpr const char* kCanPrefab = R"({
  "objects": [
    { "name": "Can", "id": "body", "position": [9, 9, 9],
      "components": [ { "type": "Probe", "label": "can", "number": 1, "other": "@lid", "peer": "@body",
                        "spawn": "@tpl" } ],
      "children": [ { "name": "Lid", "id": "lid", "position": [0, 1, 0] } ] },
    { "name": "Label", "id": "label" }
  ]
})";

TEST_F(SceneFileTest, APrefabIncludedTwiceWithChangesMakesTwoObjectsWithTheirOwnValuesAndIds) {
  write("prefabs/can.json", kCanPrefab);
  // A set path with no object in front, like "Probe.number", means the instance's first root.
  // "Can/Lid" goes by the prefab's names even though the entry renames the root to "Red Can",
  // "Label/tag" reaches the second root, and "@lid/scale" starts at an id inside the instance. The
  // level has to supply "tpl", because the prefab refers to it without defining it.
  const std::string path = write("level.json", R"({
    "objects": [
      { "include": "prefabs/can.json", "id": "red", "name": "Red Can", "position": [1, 0, 0],
        "set": { "Probe.number": 7, "Probe.label": "red", "Can/Lid/position": [0, 2, 0], "Label/tag": "sticker" } },
      { "include": "prefabs/can.json", "id": "blue", "name": "Blue Can", "position": [-1, 0, 0],
        "set": { "Probe.weights": [0.5], "Probe.label": "blue", "@lid/scale": 3, "Probe.other": "@red/lid" } },
      { "include": "prefabs/can.json" },
      { "name": "Switch", "components": [ { "type": "Probe", "label": "switch", "other": "@blue/lid",
                                            "peer": "@red" } ] }
    ],
    "templates": [ { "name": "Tpl", "id": "tpl" } ]
  })");
  LoadedScene s;
  DataError err;
  ASSERT_TRUE(loadSceneFile(engine, path, s, err)) << err.str();
  // Three instances of two roots each, plus Switch, make seven. An entry's name goes to the first
  // root only, so both named instances keep a second root called "Label".
  std::vector<std::string> names;
  for (GameObject* r : s.roots) names.push_back(r->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Red Can", "Label", "Blue Can", "Label", "Can", "Label", "Switch"}))
      << "an instance's objects stand in its place, in the prefab's order";
  // The instances take two places each: 0 and 1 are red, 2 and 3 blue, 4 and 5 the unnamed one,
  // and 6 is Switch. The indexes below rely on this.
  GameObject* red = s.roots[0];
  GameObject* blue = s.roots[2];
  auto* rp = red->getComponent<Probe>();
  auto* bp = blue->getComponent<Probe>();
  EXPECT_EQ(rp->number, 7);
  EXPECT_EQ(bp->number, 1) << "a set changes its own instance only";
  EXPECT_EQ(bp->weights, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(red->transform().position().x, 1.0f) << "the entry's pose wins over the prefab's root";
  EXPECT_FLOAT_EQ(blue->transform().position().x, -1.0f);
  // The prefab's root has 9 here, so a zero shows that the entry's position replaces all three
  // numbers.
  EXPECT_FLOAT_EQ(red->transform().position().y, 0.0f);
  // There are three objects named Lid, so each is found by its path, which starts with the root's
  // new name.
  GameObject* redLid = engine.findByPath("Red Can/Lid");
  GameObject* blueLid = engine.findByPath("Blue Can/Lid");
  ASSERT_TRUE(redLid && blueLid);
  // Local positions, because the parents stand at different places. Red's set moved its lid to 2,
  // while blue's still has the 1 written in the prefab.
  EXPECT_FLOAT_EQ(redLid->transform().localPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(blueLid->transform().localPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(blueLid->transform().localScale().x, 3.0f) << "a set path may start at an id of the instance";
  EXPECT_EQ(s.roots[1]->tag, "sticker");
  EXPECT_EQ(s.roots[3]->tag, "Untagged");
  // Ids inside each instance are its own; the level reaches them through the instance's id.
  EXPECT_EQ(rp->other.get(), redLid);
  // Both instances come from the same "@body" text, yet each Probe must point to itself. If the
  // ids were shared, one would point into the other instance.
  EXPECT_EQ(rp->peer.get(), rp);
  EXPECT_EQ(bp->peer.get(), bp);
  // Blue has a "lid" of its own, but the set is written in the level, where "@red/lid" leads into
  // the other instance.
  EXPECT_EQ(bp->other.get(), redLid) << "a set's reference is looked up from the file that writes it";
  EXPECT_EQ(s.roots[4]->getComponent<Probe>()->other.get(), engine.findByPath("Can/Lid")) << "an instance with no id";
  EXPECT_EQ(rp->spawn.get(), s.templates[0]) << "a prefab's reference goes on to the including file's ids";
  auto* sw = s.roots[6]->getComponent<Probe>();
  EXPECT_EQ(sw->other.get(), blueLid);
  // The peer field holds a Probe, so the object that "@red" stands for is narrowed to its Probe
  // component.
  EXPECT_EQ(sw->peer.get(), rp) << "\"@red\" is the instance's first root (its Probe here)";

  // Findings about what a set changed point at the set entry, beside the prefab's place; an
  // instance's own objects at the prefab, beside the include entry.
  const SourcePlace num = s.placeOf(rp, "number");
  EXPECT_EQ(fs::path(num.file).filename(), "level.json");
  EXPECT_EQ(num.line, 4);
  EXPECT_NE(num.via.find("set on "), std::string::npos) << num.via;
  EXPECT_NE(num.via.find("can.json:4"), std::string::npos) << num.via;
  const SourcePlace lid = s.placeOf(blueLid);
  EXPECT_EQ(fs::path(lid.file).filename(), "can.json");
  EXPECT_EQ(lid.line, 6);
  EXPECT_NE(lid.via.find("included at "), std::string::npos) << lid.via;
  EXPECT_NE(lid.via.find("level.json:5"), std::string::npos) << lid.via;
}

TEST_F(SceneFileTest, AMistakeInsideAnInstanceNamesTheLevelsPlaceAndThePrefabs) {
  write("prefabs/can.json", kCanPrefab);
  write("prefabs/broken.json", "{ \"objects\": [ { \"name\": \"Broken\",\n \"components\": [ { \"type\": \"Probe\", \"number\": \"two\" } ] } ] }");
  write("prefabs/dangling.json", "{ \"objects\": [ { \"name\": \"D\",\n \"components\": [ { \"type\": \"Probe\", \"other\": \"@ghost\" } ] } ] }");
  // Makes a template but no object, so an include entry with a position has nothing to apply it
  // to.
  write("prefabs/nothing.json", "{ \"templates\": [ { \"name\": \"T\" } ] }");
  // Holds an include entry and the two places its message may have to name, since a mistake can
  // lie in the level, in the prefab, or in how one uses the other.
  struct Case {
    const char* what;
    const char* entry;   // the include entry, written on line 3 of the level
    const char* expect;  // a part of the message: the level's place
    const char* prefab;  // ... and the prefab's
  };
  const Case cases[] = {
      {"unknown root", R"({ "include": "prefabs/can.json", "set": { "Tin/tag": "x" } })",
       "level.json:3: set \"Tin/tag\": the instance has no root object \"Tin\"", "prefabs/can.json)"},
      {"unknown child", R"({ "include": "prefabs/can.json", "set": { "Can/Cap/position": [0, 0, 0] } })",
       "level.json:3: object \"Can\": set \"Can/Cap/position\": \"Can\" has no child \"Cap\"", "prefabs/can.json:3"},
      {"unknown local id", R"({ "include": "prefabs/can.json", "set": { "@cap/scale": 2 } })",
       "the instance has no id \"cap\"", "prefabs/can.json"},
      {"unknown component type", R"({ "include": "prefabs/can.json", "set": { "Prob.number": 2 } })",
       "set \"Prob.number\": unknown component type \"Prob\"", "prefabs/can.json:3"},
      {"component the object lacks", R"({ "include": "prefabs/can.json", "set": { "Can/Lid/Probe.number": 2 } })",
       "object \"Can/Lid\": set \"Can/Lid/Probe.number\": \"Lid\" has no Probe", "prefabs/can.json:6"},
      {"unknown field", R"({ "include": "prefabs/can.json", "set": { "Probe.numbr": 2 } })",
       "level.json:3: object \"Can\": field \"Probe.numbr\": unknown field of Probe", "prefabs/can.json:4"},
      {"wrong value type", R"({ "include": "prefabs/can.json", "set": { "Probe.number": "two" } })",
       "level.json:3: object \"Can\": field \"Probe.number\": expected a whole number, got a string", "prefabs/can.json:4"},
      {"wrong list element", R"({ "include": "prefabs/can.json", "set": { "Probe.weights": [1, "x"] } })",
       "field \"Probe.weights[1]\": expected a number", "prefabs/can.json:4"},
      {"value outside its list", R"({ "include": "prefabs/can.json", "set": { "Probe.mode": "wild" } })",
       "\"wild\" is not a mode (calm, busy)", "prefabs/can.json:4"},
      {"bad pose", R"({ "include": "prefabs/can.json", "set": { "Can/Lid/position": [1, 2] } })",
       "object \"Can/Lid\": \"position\" must be a list of 3 numbers", "prefabs/can.json:6"},
      {"bad tag", R"({ "include": "prefabs/can.json", "set": { "tag": 3 } })",
       "set \"tag\": \"tag\" must be a string", "prefabs/can.json:3"},
      {"nothing to set", R"({ "include": "prefabs/can.json", "set": { "Can/colour": 1 } })",
       "expected name, tag, active, position, rotation, scale or Component.field", "prefabs/can.json:3"},
      {"set reference to nobody", R"({ "include": "prefabs/can.json", "set": { "Probe.other": "@ghost" } })",
       "field \"Probe.other\": no object, component or template has the id \"ghost\"", ""},
      {"set not an object", R"({ "include": "prefabs/can.json", "set": [ "Probe.number", 2 ] })",
       "level.json:3: \"set\" must be a JSON object of path: value", ""},
      {"unknown entry key", R"({ "include": "prefabs/can.json", "colour": "red" })",
       "an include entry takes id, name, position, rotation, scale, set and shared, not \"colour\"", ""},
      {"bad instance id", R"({ "include": "prefabs/can.json", "id": "a/b" })",
       "an instance's \"id\" must be a non-empty string without \"/\"", ""},
      {"shared with an id", R"({ "include": "prefabs/can.json", "id": "a", "shared": true })",
       "a shared include has no ids of its own to name", ""},
      {"two instances, one id", R"({ "include": "prefabs/can.json", "id": "a" }, { "include": "prefabs/can.json", "id": "a" })",
       "level.json:3: the instance id \"a\" is used twice", ""},
      {"shared twice, ids collide", R"({ "include": "prefabs/can.json", "shared": true }, { "include": "prefabs/can.json", "shared": true })",
       "prefabs/can.json:3: object \"Can\": the id \"body\" is used twice", "level.json:3)"},
      {"a mistake in the prefab", R"({ "include": "prefabs/broken.json", "position": [0, 1, 0] })",
       "prefabs/broken.json:2: object \"Broken\": field \"Probe.number\": expected a whole number", "level.json:3)"},
      {"a dangling id in the prefab", R"({ "include": "prefabs/dangling.json" })",
       "prefabs/dangling.json:2: object \"D\": field \"Probe.other\": no object, component or template has the id \"ghost\"",
       "level.json:3)"},
      {"an id into an instance that lacks it", R"({ "include": "prefabs/can.json", "id": "a" }, { "name": "S", "components": [ { "type": "Probe", "other": "@a/cap" } ] })",
       "level.json:3: object \"S\": field \"Probe.other\": the instance \"a\" has no id \"cap\"", ""},
      {"an id into no instance", R"({ "name": "S", "components": [ { "type": "Probe", "other": "@b/lid" } ] })",
       "no instance has the id \"b\"", ""},
      {"a local id is not the level's", R"({ "include": "prefabs/can.json" }, { "name": "S", "components": [ { "type": "Probe", "other": "@lid" } ] })",
       "no object, component or template has the id \"lid\"", ""},
      {"a pose for nothing", R"({ "include": "prefabs/nothing.json", "position": [0, 0, 0] })",
       "nothing.json\" makes no object to place or name", ""},
  };
  for (const Case& c : cases) {
    const std::string path = write("level.json", std::string("{ \"templates\": [ { \"name\": \"Tpl\", \"id\": \"tpl\" } ],\n \"objects\": [\n ") +
                                                     c.entry + " ] }");
    LoadedScene s;
    DataError err;
    EXPECT_FALSE(loadSceneFile(engine, path, s, err)) << c.what;
    const std::string msg = err.str();
    EXPECT_NE(msg.find(c.expect), std::string::npos) << c.what << ": " << msg;
    EXPECT_NE(msg.find(c.prefab), std::string::npos) << c.what << ": " << msg;
    EXPECT_TRUE(engine.objects().empty()) << c.what << ": a failed load leaves nothing behind";
  }
}

// Damaged include entries and damaged files with instances: each loads or gives a message that
// names a file, and leaves nothing behind.
TEST_F(SceneFileTest, DamagedIncludesNeverCrashTheLoader) {
  write("prefabs/can.json", kCanPrefab);
  // Empty parts, doubled slashes, ids with nothing after them and fields with no name stand beside
  // well-formed paths. Each is tried with each value below, 22 times 13 or 286 loads.
  const char* paths[] = {"", "/", "//", "@", "@/", "@body", "@body/", "@lid/Probe.", "Can/", "Can//Lid/tag", ".",
                         "Probe.", ".number", "Probe.number.x", "Can/Lid/Lid/scale", "@body/Lid/Probe.other",
                         "Probe.enabled", "Probe.spawn", "Probe.peer", "Probe.weights", "Label/active", "rotation"};
  // These are pasted into the file as raw JSON, so the string values carry their own quotes.
  const char* values[] = {"null", "true", "3", "-1e300", "\"\"", "\"@\"", "\"@lid\"", "\"@body/x\"", "[]", "[1, 2, 3]",
                          "{}", "[[1]]", "\"#ff0000\""};
  int loaded = 0;
  for (const char* p : paths)
    for (const char* v : values) {
      const std::string text = std::string("{ \"templates\": [ { \"name\": \"Tpl\", \"id\": \"tpl\" } ],\n \"objects\": [\n { \"include\": \"prefabs/can.json\", \"id\": \"c\", \"set\": { \"") +
                               p + "\": " + v + " } } ] }";
      const std::string path = write("level.json", text);
      LoadedScene s;
      DataError err;
      // Either outcome is accepted, since some pairs are valid, such as "rotation" with [1, 2, 3].
      // What matters is that a refusal names a file and that the engine is empty afterwards.
      if (loadSceneFile(engine, path, s, err)) {
        ++loaded;
        // Destroyed at once rather than at the end of a frame, because the check for an empty
        // engine follows directly. Roots and templates are separate lists, so both have to be
        // cleared.
        for (GameObject* r : s.roots) engine.destroyImmediate(r);
        for (GameObject* r : s.templates) engine.destroyImmediate(r);
      } else {
        EXPECT_NE(err.str().find(".json"), std::string::npos) << p << " = " << v << ": " << err.str();
      }
      EXPECT_TRUE(engine.objects().empty()) << p << " = " << v;
    }
  EXPECT_GT(loaded, 0) << "some of the changes are good ones";
  // A whole file with instances, cut short at every point.
  const std::string good = R"({ "objects": [ { "include": "prefabs/can.json", "id": "a", "name": "A", "position": [1, 2, 3],
      "set": { "Probe.number": 4, "@lid/scale": 2 } }, { "include": "prefabs/can.json", "shared": true } ] })";
  // Tries lengths 0, 3, 6 and so on, always short of the full text. The last character is the
  // closing brace, so a cut text is never complete JSON and must be refused.
  for (size_t cut = 0; cut < good.size(); cut += 3) {
    const std::string path = write("level.json", good.substr(0, cut));
    LoadedScene s;
    DataError err;
    EXPECT_FALSE(loadSceneFile(engine, path, s, err));
    EXPECT_TRUE(engine.objects().empty()) << cut;
  }
}

TEST_F(SceneFileTest, BuildListLoadsByIndexAndNameAndRejectsMissingFiles) {
  write("menu.json", R"({ "objects": [ { "name": "Menu" } ] })");
  write("one.json", R"({ "objects": [ { "name": "One" } ] })");
  // An entry may be a bare file name or an object that also gives the scene a name. Its position
  // in the list, counted from 0, is its build index, so TimeLimit is 1.
  write("build.json", R"({ "scenes": [ "menu.json", { "name": "TimeLimit", "file": "one.json" } ] })");
  DataError err;
  SceneManager& sm = engine.scenes();
  ASSERT_TRUE(sm.loadBuildList((dir / "build.json").string(), err)) << err.str();
  // loadScene only accepts or refuses the request; the scene is changed in applyPending, so the
  // active scene is looked at after that call.
  EXPECT_TRUE(sm.loadScene("TimeLimit"));
  ASSERT_TRUE(sm.applyPending(err));
  EXPECT_EQ(sm.activeScene().buildIndex, 1);
  EXPECT_NE(engine.find("One"), nullptr);
  // The list has entries 0 and 1. A refused index must not leave a request behind either, or the
  // next applyPending would act on it.
  EXPECT_FALSE(sm.loadScene(7)) << "a scene that is not there is refused, not a crash";
  EXPECT_FALSE(sm.hasPending());
  EXPECT_TRUE(sm.loadScene(0));
  ASSERT_TRUE(sm.applyPending(err));
  // Applying the new scene takes the old one's objects away before the new ones are used.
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
  // Every file gets the same content, so a match can only come from the path.
  for (const char* f : {"list/menu.json", "list/levels/level_01.json", "list/timed.json", "list/level_01.json",
                        "list/extra.json", "copy/levels/level_01.json", "copy/timed.json", "copy/level_01.json",
                        "copy/levels/other.json"})
    write(f, scene);
  // The indexes are 0 for the menu, 1 for the level in its folder, 2 for TimeLimit and 3 for Old.
  // Two entries end in level_01.json, and the "./" in the last must not stop it from matching.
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
  // "copy/levels/level_01.json" ends like both entry 1 and entry 3, and the longer match gives 1;
  // "copy/level_01.json" fits only entry 3. The path with ".." must be reduced before it is
  // compared. A file that is not in the list gets -1 and takes its name from the file, without the
  // extension.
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
  // Put back before the result is checked: the working folder belongs to the whole process, and
  // TearDown is about to delete the folder it was moved into.
  fs::current_path(cwd);
  EXPECT_EQ(relative, 1);
}

TEST_F(SceneFileTest, ABadSceneLeavesTheCurrentOneRunning) {
  write("good.json", R"({ "objects": [ { "name": "Good" } ] })");
  // Valid JSON with a number where the name belongs, so the failure comes from reading the scene
  // and not from its syntax.
  write("bad.json", R"({ "objects": [ { "name": 3 } ] })");
  DataError err;
  engine.scenes().loadSceneFile((dir / "good.json").string());
  ASSERT_TRUE(engine.scenes().applyPending(err));
  engine.scenes().loadSceneFile((dir / "bad.json").string());
  // The error comes out here, not at the request above. The new scene has to be loaded in full
  // before the old one is given up, or this failure would leave the engine with neither.
  EXPECT_FALSE(engine.scenes().applyPending(err));
  EXPECT_NE(engine.find("Good"), nullptr);
  EXPECT_EQ(engine.scenes().activeScene().name, "good");
}

}  // namespace
}  // namespace tt::test
