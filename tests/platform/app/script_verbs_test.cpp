// Input-script verbs on a small level-like scene: stand-ins registered under the names the
// script player looks up (GameManager, playerHealth, playerRelease), played through the frame loop.
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/app/script.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/physics/register.h"
#include "platform/render/camera.h"
#include "platform/ui/actions.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tt {
namespace {

// Registered as playerRelease. The scene sets ballCount to 2, and a dump reads it back through
// playerHealth.player, so the value has to travel across a reference between two components.
class FakeRelease : public Component {
 public:
  int ballCount = 0;
};

// Registered as playerHealth. Its one field is a reference, which the dump test follows and later
// empties to see that the path then reads null.
class FakeHealth : public Component {
 public:
  Ref<FakeRelease> player;
};

// Registered as GameManager. The references, the list and Score are registered as fields, so a
// script can name them; the counters and loaded are left unregistered and are read by the tests
// directly through gm. The four methods are bound as actions and do no more than record the call.
class FakeManager : public Component {
 public:
  Ref<GameObject> spawnPos, gameOverMenu;
  Ref<Slider> speedSlider;
  Ref<Text> scoreText;
  // A list of object references, although FakeRelease has an int of the same name. The scene fills
  // it with m0, which is inactive, and m1, which is active, so a dump of the list shows two
  // different values in order.
  std::vector<Ref<GameObject>> ballCount;
  int Score = 7;
  int nextLevels = 0, extraBalls = 0, speedChanges = 0, sounds = 0;
  // Keeps the argument of each LoadLevel call in order, so a wrong number and a click that fired
  // twice both show up.
  std::vector<int> loaded;
  void NextLevel() { ++nextLevels; }
  void LoadLevel(int n) { loaded.push_back(n); }
  void SpeedChanged() { ++speedChanges; }
  void SoundToggle() { ++sounds; }
};

// Sits on the Ball beside its SphereCollider and counts mouse messages. One press and release
// should leave downs and ups at 1; a press taken by something on the canvas leaves downs at 0.
class BallProbe : public Component {
 public:
  int downs = 0, ups = 0;
  void OnMouseDown() override { ++downs; }
  void OnMouseUp() override { ++ups; }
};

// A button with a text label under it.
std::string button(const std::string& name, const std::string& label, const std::string& method,
                   bool interactable = true) {
  // Out of the way in a corner: the ball in the middle of the screen takes the presses there.
  return R"({ "name": ")" + name + R"(", "components": [
      { "type": "RectTransform", "anchoredPosition": [-900, -500], "sizeDelta": [10, 10] }, { "type": "Image" },
      { "type": "Button", "interactable": )" + (interactable ? "true" : "false") +
         (method.empty() ? "" : R"(, "onClickTargets": ["@gm"], "onClickMethods": [")" + method + R"("])") +
         R"( } ], "children": [ { "name": "Label", "components": [ { "type": "RectTransform" },
      { "type": "Text", "text": ")" + label + R"(", "raycastTarget": false } ] } ] })";
}

// The scene as JSON, with cameraPose spliced in as ready-made members without a trailing comma. An
// "@name" refers to the object or component whose "id" is that name. Spot and Ball share one
// position, so aiming at the spot hits the ball. Ball, Ahead, Behind and the second Twin have a
// Rigidbody; Spot and Aside have none. Two buttons read "Go" to make that label ambiguous, and
// "+4" tests how a bound number is compared. A change to names, positions or bodies here moves the
// expectations of several tests.
std::string level(const std::string& cameraPose) {
  return R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", )" + cameraPose + R"(,
    "components": [ { "type": "Camera", "fieldOfView": 50 } ] },
  { "name": "Spot", "id": "spot", "position": [0.4, 1, 2] },
  { "name": "Ball", "position": [0.4, 1, 2], "scale": 0.4, "components": [ { "type": "SphereCollider" }, { "type": "BallProbe" },
      { "type": "Rigidbody", "isKinematic": true } ] },
  { "name": "Ahead", "position": [0, 1, 6], "components": [ { "type": "Rigidbody", "isKinematic": true } ] },
  { "name": "Behind", "position": [0, 1, -9], "components": [ { "type": "Rigidbody", "isKinematic": true } ] },
  { "name": "Aside", "position": [60, 1, 0] },
  { "name": "Twin", "active": false }, { "name": "Twin", "position": [-1, 2, 4],
      "components": [ { "type": "Rigidbody", "isKinematic": true } ] },
  { "name": "Loop", "components": [ { "type": "playerHealth", "player": "@release" },
                                    { "type": "playerRelease", "id": "release", "ballCount": 2 } ] },
  { "name": "Controller", "id": "gm", "components": [ { "type": "GameManager", "spawnPos": "@spot",
      "speedSlider": "@speed", "scoreText": "@score", "gameOverMenu": "@over", "ballCount": ["@m0", "@m1"] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1920, 1080] } ], "children": [
    { "name": "Score", "id": "score", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "SCORE: 7", "raycastTarget": false } ] },
    { "name": "m0", "id": "m0", "active": false }, { "name": "m1", "id": "m1" },
    { "name": "Speed", "id": "speed", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 500], "sizeDelta": [400, 40] },
        { "type": "Slider", "minValue": 1, "maxValue": 4, "value": 2,
          "onValueChangedTargets": ["@gm"], "onValueChangedMethods": ["GameManager.SpeedChanged"] } ] },
    { "name": "Sound", "components": [ { "type": "RectTransform", "anchoredPosition": [900, 500], "sizeDelta": [10, 10] },
        { "type": "Image" }, { "type": "Toggle", "isOn": false,
          "onValueChangedTargets": ["@gm"], "onValueChangedMethods": ["GameManager.SoundToggle"] } ] },
    { "name": "Over", "id": "over", "children": [ )" + button("Next", "Next", "GameManager.NextLevel") + R"( ] },
    )" + button("Level3", "Go", "GameManager.LoadLevel(3)") + "," + button("Level4", "Go", "GameManager.LoadLevel(+4)") +
         "," + button("Locked", "Locked", "GameManager.LoadLevel(5)", false) + "," + button("Extra", "Watch", "") +
         "," + button("Hidden", "Hidden", "GameManager.NextLevel") + R"(
  ] } ] })";
}

// Two camera poses, each seeing the ball off the middle of the screen.
const char* const kPoses[] = {R"("position": [-2, 0, -5])", R"("position": [3, 4, -3], "rotation": [20, -40, 0])"};

// Each test gets a fresh engine, while the component registry and the actions are global. A test
// calls open() to build the scene and then play() to run script text against it. Play can be
// called again on the same scene, and what earlier scripts changed stays changed.
class ScriptVerbsTest : public ::testing::Test {
 protected:
  // The type names must be registered before a scene is loaded or a script parsed: the scene file
  // names its components by them, and the parser checks Type.field paths against them.
  void SetUp() override {
    Registry& r = Registry::global();
    registerPhysicsComponents(r);
    registerCameraComponent(r);
    registerUIComponents(r);
    r.add<FakeRelease>("playerRelease").field("ballCount", &FakeRelease::ballCount);
    r.add<FakeHealth>("playerHealth").field("player", &FakeHealth::player);
    r.add<FakeManager>("GameManager")
        .field("spawnPos", &FakeManager::spawnPos)
        .field("gameOverMenu", &FakeManager::gameOverMenu)
        .field("speedSlider", &FakeManager::speedSlider)
        .field("scoreText", &FakeManager::scoreText)
        .field("ballCount", &FakeManager::ballCount)
        .field("Score", &FakeManager::Score);
    r.add<BallProbe>("BallProbe");
    // The signature bound here decides what a click line may carry: LoadLevel takes an int, so a
    // script must give it a whole number, and NextLevel must be given none. GameManager.ExtraBall
    // is left out on purpose of the table; open() attaches it in code.
    Actions::global()
        .add("GameManager.NextLevel", &FakeManager::NextLevel)
        .add("GameManager.LoadLevel", &FakeManager::LoadLevel)
        .add("GameManager.SpeedChanged", &FakeManager::SpeedChanged)
        .add("GameManager.SoundToggle", &FakeManager::SoundToggle);
    // Fixes the pixel size that viewport coordinates are multiplied by: 0.5 0.5 becomes (960,
    // 540). It equals the canvas's reference resolution.
    engine.screenSize = Vec2(1920, 1080);
  }

  // Builds the scene through a real file, since the loader takes a path. The process id in the
  // name keeps test processes running side by side from overwriting each other's file. The default
  // pose looks straight along z at the height of Ahead and Behind.
  void open(const std::string& cameraPose = R"("position": [0, 1, -5])") {
    const fs::path p = fs::temp_directory_path() / ("tt_script_" + std::to_string(::getpid()) + ".json");
    std::ofstream(p) << level(cameraPose);
    LoadedScene s;
    DataError err;
    ASSERT_TRUE(loadSceneFile(engine, p.string(), s, err)) << err.str();
    fs::remove(p);
    // Loading gives the roots; they are made live here, before the lookups below and before any
    // frame runs.
    for (GameObject* g : s.roots) engine.makeLive(*g);
    // button() writes no active flag, so the hidden button is switched off after loading. It
    // shares GameManager.NextLevel with the button Next, which is what makes a click on that
    // action a test of skipping inactive buttons.
    engine.findByPath("Canvas/Hidden")->setActive(false);
    gm = engine.find("Controller")->getComponent<FakeManager>();
    // A handler added by code, with a name a script can click by. The lambda reads gm when it is
    // clicked, so it counts on the manager of the scene now open.
    engine.findByPath("Canvas/Extra")->getComponent<Button>()->addOnClick("GameManager.ExtraBall", [this] {
      ++gm->extraBalls;
    });
  }

  // Clears the scene so that open() can build the next one in the same engine; with no roots it
  // does nothing. Pointers taken from the old scene, gm among them, must not be used until open()
  // has set them again.
  void close() {
    for (GameObject* r : engine.roots()) engine.destroyImmediate(r);
  }

  // Path to screen point (and to position) of every body, from one `dump scene`.
  std::map<std::string, nlohmann::json> sceneScreens(std::map<std::string, Vec3>* positions = nullptr) {
    // The parse below accepts exactly one JSON document, so output left by earlier scripts has to
    // go first. This also discards whatever a test had dumped before.
    dumps.str("");
    std::string err;
    EXPECT_TRUE(play("0 dump scene\n", err)) << err;
    std::map<std::string, nlohmann::json> out;
    const nlohmann::json line = nlohmann::json::parse(dumps.str());
    for (const auto& b : line["scene"]) {
      out[b["path"].get<std::string>()] = b["screen"];
      if (positions) (*positions)[b["path"].get<std::string>()] = Vec3(b["position"][0], b["position"][1], b["position"][2]);
    }
    return out;
  }

  // Runs the script frame by frame until it is done; false with the error when it failed.
  bool play(const std::string& text, std::string& error) {
    // Player and loop are new for each call and end with it, while dumps and notes belong to the
    // fixture and gather text over several calls. A parse error returns here, before any frame has
    // run.
    ScriptPlayer script;
    script.out = &dumps;
    script.notes = &notes;
    if (!script.parse(text, "s.txt", error)) return false;
    FrameLoop loop(engine, backend);
    // Script times count from the start of this call. Without the subtraction, a second script in
    // the same test would find its 0.1 and 0.2 already past, because the engine's clock keeps
    // running.
    const double start = engine.clock.realtimeSinceStartup;
    loop.beforeInput = [&](RawInput& raw) { script.apply(engine.clock.realtimeSinceStartup - start, raw, engine); };
    // The limit of 120 frames keeps a script that never finishes from hanging the test. Reaching
    // it is not reported as a failure: the result tells only whether the script failed.
    for (int i = 0; i < 120 && !script.finished() && !script.failed(); ++i) loop.frame();
    // One more frame after the last line was applied, with the script still hooked in. It runs
    // after a failure too, and the error is read after it.
    loop.frame();
    error = script.runError();
    return !script.failed();
  }

  Engine engine;
  HeadlessBackend backend{1.0 / 60.0};
  FakeManager* gm = nullptr;
  std::ostringstream dumps, notes;
};

// No scene is opened: these mistakes are found by parsing alone, from the registered types, fields
// and actions. What depends on live objects, such as a missing button or an empty reference, is
// left for the run and tested further down.
TEST_F(ScriptVerbsTest, BadLinesNameTheLine) {
  struct Case {
    const char* line;
    const char* expect;
  };
  const Case cases[] = {
      {"1 press 0.5", "s.txt:1: press takes X Y in viewport coordinates, spot or the path of an object"},
      {"1 drag 0.5 up", "s.txt:1: drag takes X Y in viewport coordinates, spot or the path of an object"},
      {"1 release", "s.txt:1: release takes X Y in viewport coordinates, spot or the path of an object"},
      {"1 press 1.5 0.5", "s.txt:1: viewport coordinates run from 0 to 1"},
      {"1 drag Canvas//Score", "s.txt:1: drag \"Canvas//Score\": an object path has a name between each '/'"},
      {"1 press Canvas/ ", "s.txt:1: press \"Canvas/\": an object path has a name between each '/'"},
      {"1 click \"Next", "s.txt:1: click \"LABEL\": the label needs its closing quote"},
      {"1 click \"Next\" now", "s.txt:1: click \"LABEL\": the label needs its closing quote, and nothing after it"},
      {"1 click GameManager.LoadLevel(three)", "s.txt:1: GameManager.LoadLevel takes a whole number, not \"three\""},
      {"1 click GameManager.LoadLevel", "s.txt:1: GameManager.LoadLevel takes a whole number in parentheses"},
      {"1 click GameManager.NextLevel(1)", "s.txt:1: GameManager.NextLevel takes no argument, not \"1\""},
      {"1 click GameManager.LoadLevel(3", "s.txt:1: \"GameManager.LoadLevel(3\": the argument's \")\" is missing"},
      {"1 slide GameManager.speedSlider", "s.txt:1: slide takes Type.field VALUE"},
      {"1 slide GameManager.speedSlider fast", "s.txt:1: slide GameManager.speedSlider: \"fast\" is not a number"},
      {"1 slide GameManager.Score 3", "s.txt:1: GameManager.Score does not hold a slider"},
      {"1 slide GameManager.ballCount[0] 3", "s.txt:1: slide takes Type.field VALUE"},
      {"1 slide GameManager.speedSlidr 3", "s.txt:1: GameManager has no field \"speedSlidr\""},
      {"1 slide Manager.speedSlider 3", "s.txt:1: no component type \"Manager\""},
      {"1 dump GameManager.scoreText.txt", "s.txt:1: dump Text has no field \"txt\""},
      {"1 dump GameManager.Score.value", "s.txt:1: dump \"GameManager.Score\" is a value; it has no \"value\""},
      {"1 dump GameManager.gameOverMenu.visible", "s.txt:1: dump \"GameManager.gameOverMenu\" is an object"},
      {"1 dump GameManager.Score[0]", "s.txt:1: dump \"GameManager.Score[0]\": GameManager.Score is not a list"},
      {"1 dump GameManager.ballCount[x]", "s.txt:1: dump \"GameManager.ballCount[x]\": \"ballCount[x]\" is not field[INDEX]"},
      {"1 dump GameManager.", "s.txt:1: dump \"GameManager.\" is not Component.field"},
      {"1 dump playerHealth.player.ballcount", "s.txt:1: dump playerRelease has no field \"ballcount\""},
  };
  for (const Case& c : cases) {
    ScriptPlayer p;
    std::string err;
    EXPECT_FALSE(p.parse(std::string(c.line) + "\n", "s.txt", err)) << c.line;
    // The expected text need only occur somewhere in the message, so a message may say more than
    // is listed here.
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.line << "\n  gave: " << err;
  }
}

// The spot is where GameManager.spawnPos stands, the same point as the Ball. From the first pose
// the ball lies 2.4 to the right, 1 up and 7 ahead, so a press at the middle of the screen would
// not do; the point has to be worked out from the camera.
TEST_F(ScriptVerbsTest, PressSpotPressesTheBallWhereverTheCameraStands) {
  for (const char* pose : kPoses) {
    open(pose);
    std::string err;
    ASSERT_TRUE(play("0.1 press spot\n0.2 release spot\n", err)) << err;
    auto* probe = engine.find("Ball")->getComponent<BallProbe>();
    EXPECT_EQ(probe->downs, 1) << pose;
    EXPECT_EQ(probe->ups, 1) << pose;
    close();
  }
}

// Calls apply() directly instead of going through play(), to see the input just as the script
// leaves it. Each call starts from a new RawInput holding the player's finger, so a changed
// pointer can only come from the script.
TEST_F(ScriptVerbsTest, TheHandsPointerPassesUntilTheScriptTakesIt) {
  open();
  ScriptPlayer script;
  script.out = &dumps;
  std::string err;
  ASSERT_TRUE(script.parse("0.1 dump GameManager.Score\n0.2 press 0.5 0.5\n", "s.txt", err)) << err;
  auto frame = [&](double now) {
    RawInput raw;
    raw.pointerPresent = raw.pointerHeld = true;
    raw.pointer = Vec2(10, 20);  // a finger of the player's
    script.apply(now, raw, engine);
    return raw;
  };
  // The dump line has run but takes no pointer, so the finger at (10, 20) passes through
  // untouched.
  const RawInput watched = frame(0.1);
  EXPECT_TRUE(watched.pointerHeld);
  EXPECT_EQ(watched.pointer, Vec2(10, 20));
  // The press has now taken over: half of 1920 by 1080 is (960, 540), and the finger's position is
  // gone.
  const RawInput scripted = frame(0.2);
  EXPECT_EQ(scripted.pointer, Vec2(960, 540));
}

TEST_F(ScriptVerbsTest, PressSpotUnderAScreenElementSaysWhichTakesThePress) {
  open();
  // Anchors from (0, 0) to (1, 1) tie the cover to the whole canvas, and the Image gives it
  // something to be pressed. It is created after the scene's own children of the canvas.
  GameObject* cover = engine.createObject("Cover", engine.find("Canvas"));
  auto* rt = cover->addComponent<RectTransform>();
  rt->anchorMin = Vec2(0, 0);
  rt->anchorMax = Vec2(1, 1);
  cover->addComponent<Image>();
  std::string err;
  // The script succeeds although the ball gets nothing. A covered spot is reported as a note, not
  // an error, because the press itself was delivered, to the cover.
  ASSERT_TRUE(play("0.1 press spot\n0.2 release spot\n", err)) << err;
  EXPECT_EQ(engine.find("Ball")->getComponent<BallProbe>()->downs, 0);
  EXPECT_NE(notes.str().find("s.txt:1: spot: the throw spot is under Canvas/Cover, which takes the press"),
            std::string::npos)
      << notes.str();
}

TEST_F(ScriptVerbsTest, PressSpotWithoutAThrowSpotStopsAtItsLine) {
  open();
  gm->spawnPos = nullptr;
  std::string err;
  EXPECT_FALSE(play("0.1 dump GameManager.Score\n0.2 press spot\n", err));
  EXPECT_EQ(err, "s.txt:2: spot: GameManager.spawnPos names no object");
}

TEST_F(ScriptVerbsTest, DumpSceneGivesEachBodysScreenPointAsPressTakesIt) {
  open();
  std::map<std::string, Vec3> positions;
  std::map<std::string, nlohmann::json> screen = sceneScreens();
  // One entry for each active object with a Rigidbody. The first Twin is inactive and has no body,
  // so the path Twin is not listed twice.
  ASSERT_EQ(screen.size(), 4u);  // Ball, Ahead, Behind and the active twin
  EXPECT_NEAR(screen["Ahead"][0].get<double>(), 0.5, 1e-6) << "straight ahead of the camera";
  EXPECT_NEAR(screen["Ahead"][1].get<double>(), 0.5, 1e-6);
  // The camera stands at z -5 and the object at z -9. A point behind the camera has no place on
  // the screen, so null stands in for coordinates that would mislead.
  EXPECT_TRUE(screen["Behind"].is_null());

  for (const char* pose : kPoses) {
    close();
    open(pose);
    // The positions are overwritten path by path. Both poses load the same objects, so no entry
    // from the earlier scene is left over.
    screen = sceneScreens(&positions);
    for (const auto& [path, at] : screen) {
      // The z of a viewport point is its distance in front of the camera; zero or less means there
      // is no screen point, and the dump must say null.
      const Vec3 v = Camera::main()->worldToViewportPoint(positions[path]);
      if (v.z <= 0) {
        EXPECT_TRUE(at.is_null()) << pose << ": " << path;
        continue;
      }
      ASSERT_TRUE(at.is_array()) << pose << ": " << path;
      EXPECT_NEAR(at[0].get<double>(), v.x, 1e-5) << pose << ": " << path;
      EXPECT_NEAR(at[1].get<double>(), v.y, 1e-5) << pose << ": " << path;
    }
    // Pressed as X Y, the ball's point presses the ball.
    const std::string xy = std::to_string(screen["Ball"][0].get<double>()) + " " + std::to_string(screen["Ball"][1].get<double>());
    std::string err;
    // The coordinates went through to_string, which keeps six decimals. That is off by at most
    // 0.0000005 of the width, about a thousandth of a pixel at 1920, so the press still lands on
    // the ball.
    ASSERT_TRUE(play("0.1 press " + xy + "\n0.2 release " + xy + "\n", err)) << err;
    EXPECT_EQ(engine.find("Ball")->getComponent<BallProbe>()->downs, 1) << pose;
  }
}

TEST_F(ScriptVerbsTest, PressDragAndReleaseAimAtAnObjectWhereItIsThen) {
  for (const char* pose : kPoses) {
    // On the first pass nothing is open yet and this does nothing; on the second it removes the
    // previous pose's scene.
    close();
    open(pose);
    std::string err;
    ASSERT_TRUE(play("0.1 press Ball\n0.2 release Ball\n", err)) << err;
    auto* probe = engine.find("Ball")->getComponent<BallProbe>();
    EXPECT_EQ(probe->downs, 1) << pose;
    EXPECT_EQ(probe->ups, 1) << pose;

    // The drag follows the object as it moves; the path is the one dump scene prints, though an
    // inactive object of the same name comes first.
    ScriptPlayer script;
    ASSERT_TRUE(script.parse("0.1 press Twin\n0.2 drag Twin\n", "s.txt", err)) << err;
    GameObject* twin = nullptr;
    // Looks through the roots for the active Twin, since a lookup by name alone could return the
    // inactive one that comes first.
    for (GameObject* r : engine.roots())
      if (r->name == "Twin" && r->activeSelf()) twin = r;
    RawInput raw;
    // The two lines are applied by hand, with the move between them and no frame run, so nothing
    // but setPosition changes where the twin is. Had the drag kept the point found at the press,
    // the pointer would stay put and the distance check below would fail.
    script.apply(0.1, raw, engine);
    const Vec2 pressed = raw.pointer;
    twin->transform().setPosition(Vec3(1.5f, 0.5f, 3));
    script.apply(0.2, raw, engine);
    ASSERT_FALSE(script.failed()) << script.runError();
    EXPECT_GT(glm::length(raw.pointer - pressed), 10) << pose;
    const Ray ray = Camera::main()->screenPointToRay(raw.pointer);
    const Vec3 off = twin->transform().position() - ray.origin;
    // Distance from the twin to the pointer's ray: the part of off along the ray is taken away and
    // what is left is measured. With direction (0, 0, 1) and off (3, 0, 4) that leaves (3, 0, 0),
    // a distance of 3. This needs a direction of length 1.
    EXPECT_LT(glm::length(off - ray.direction * glm::dot(off, ray.direction)), 1e-3) << pose << ": the ray through the pointer meets it";
  }
}

TEST_F(ScriptVerbsTest, AimingAtWhatCannotBeAimedAtStopsAtItsLine) {
  open();
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"drag Nothing", "s.txt:2: no object at \"Nothing\""},
      {"drag Canvas/Hidden", "s.txt:2: \"Canvas/Hidden\" is not active"},
      {"release Behind", "s.txt:2: \"Behind\" is behind the camera"},
      {"drag Aside", "s.txt:2: \"Aside\" is not on the screen"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(play(std::string("0.1 press 0.5 0.5\n0.2 ") + c.line + "\n", err)) << c.line;
    EXPECT_EQ(err, c.error) << c.line;
  }
  // The scene already holds an inactive and an active Twin. With this one there are three of the
  // name, and the message must count just the two active ones.
  engine.createObject("Twin");
  std::string err;
  EXPECT_FALSE(play("0.1 press Twin\n", err));
  EXPECT_EQ(err, "s.txt:1: 2 active objects at \"Twin\"");
}

// A click can name a label, a bound action with its argument, or an object path. The cases share
// one scene, so each must leave the buttons as it found them.
TEST_F(ScriptVerbsTest, ClicksFindTheOneActiveButton) {
  open();
  struct Case {
    const char* line;
    std::vector<int> loaded;
    int nextLevels, extraBalls;
    const char* error;  // "" when it runs
  };
  const Case cases[] = {
      {"click \"Next\"", {}, 1, 0, ""},
      {"click GameManager.NextLevel", {}, 1, 0, ""},  // the hidden button bound to it does not count
      {"click GameManager.LoadLevel(4)", {4}, 0, 0, ""},  // "+4" in the scene is 4
      {"click GameManager.LoadLevel( 3 )", {3}, 0, 0, ""},
      {"click GameManager.ExtraBall", {}, 0, 1, ""},  // a handler code added, by its name
      {"click \"Watch\"", {}, 0, 1, ""},
      {"click Canvas/Level3", {3}, 0, 0, ""},
      {"click GameManager.LoadLevel(5)", {}, 0, 0, ""},  // not interactable: ignored, as by a finger
      {"click \"Go\"", {}, 0, 0, "s.txt:1: 2 active buttons read \"Go\": Canvas/Level3, Canvas/Level4"},
      {"click \"Hidden\"", {}, 0, 0, "s.txt:1: no active button reads \"Hidden\""},
      {"click GameManager.LoadLevel(6)", {}, 0, 0, "s.txt:1: no active button is bound to GameManager.LoadLevel(6)"},
      {"click GameManager.Home", {}, 0, 0, "s.txt:1: no active button is bound to GameManager.Home"},
      {"click Canvas/Score", {}, 0, 0, "s.txt:1: \"Canvas/Score\" is not a button or toggle"},
      {"click Canvas/Nothing", {}, 0, 0, "s.txt:1: no object at \"Canvas/Nothing\""},
  };
  for (const Case& c : cases) {
    // The manager lives through all the cases, so its records are cleared before each one.
    gm->loaded.clear();
    gm->nextLevels = gm->extraBalls = 0;
    std::string err;
    const bool ran = play(std::string("0 ") + c.line + "\n", err);
    // An empty expected error means the script should run to its end. The click on the locked
    // button belongs to these: it succeeds and loads nothing.
    EXPECT_EQ(ran, *c.error == 0) << c.line << ": " << err;
    EXPECT_EQ(err, c.error) << c.line;
    EXPECT_EQ(gm->loaded, c.loaded) << c.line;
    EXPECT_EQ(gm->nextLevels, c.nextLevels) << c.line;
    EXPECT_EQ(gm->extraBalls, c.extraBalls) << c.line;
  }
  // The notes have gathered over all the cases; this one comes from LoadLevel(5), whose button is
  // not interactable.
  EXPECT_NE(notes.str().find("s.txt:1: \"Canvas/Locked\" did not take the click"), std::string::npos) << notes.str();

  // A toggle takes a tap too: it flips, with its change event.
  auto* sound = engine.findByPath("Canvas/Sound")->getComponent<Toggle>();
  std::string err;
  // The toggle starts off. The first click finds it by its bound action and turns it on, the
  // second by its path and turns it off, which makes two change events.
  ASSERT_TRUE(play("0 click GameManager.SoundToggle\n", err)) << err;
  EXPECT_TRUE(sound->isOn());
  ASSERT_TRUE(play("0 click Canvas/Sound\n", err)) << err;
  EXPECT_FALSE(sound->isOn());
  EXPECT_EQ(gm->sounds, 2);
}

TEST_F(ScriptVerbsTest, SlideMovesTheSliderAsADragWouldWithItsEvent) {
  open();
  Slider* speed = gm->speedSlider.get();
  std::string err;
  ASSERT_TRUE(play("0 slide GameManager.speedSlider 3.5\n", err)) << err;
  EXPECT_FLOAT_EQ(speed->value(), 3.5f);
  EXPECT_EQ(gm->speedChanges, 1);
  // The track runs from 1 to 4. The first line asks for 9 and moves the slider from 3.5 to 4, one
  // event; the second asks for 4, where it already stands, so the count goes from 1 to 2 and not
  // to 3.
  ASSERT_TRUE(play("0 slide GameManager.speedSlider 9\n0.1 slide GameManager.speedSlider 4\n", err)) << err;
  EXPECT_FLOAT_EQ(speed->value(), 4.0f) << "clamped to the end of the track";
  EXPECT_EQ(gm->speedChanges, 2) << "sliding to where it already is changes nothing";
  speed->interactable = false;
  // The script itself succeeds: a slider that is not interactable ignores the slide, as the locked
  // button ignores a click.
  ASSERT_TRUE(play("0 slide GameManager.speedSlider 1\n", err)) << err;
  EXPECT_FLOAT_EQ(speed->value(), 4.0f) << "a slider that takes no presses stays";
  // The field is still of slider type, so the line parses; the empty reference fails it at run
  // time.
  gm->speedSlider = nullptr;
  EXPECT_FALSE(play("0 slide GameManager.speedSlider 1\n", err));
  EXPECT_EQ(err, "s.txt:1: GameManager.speedSlider holds no slider");
}

TEST_F(ScriptVerbsTest, DumpFollowsReferences) {
  open();
  std::string err;
  // All the paths are given to one dump, which prints one JSON object with each path, as written,
  // for its key.
  ASSERT_TRUE(play("0 dump GameManager.scoreText.text GameManager.gameOverMenu.active GameManager.gameOverMenu.name "
                   "playerHealth.player.ballCount GameManager.ballCount.active GameManager.ballCount[1].name "
                   "GameManager.spawnPos.position GameManager.scoreText.active GameManager.speedSlider.value "
                   "GameManager.spawnPos.BallProbe\n",
                   err))
      << err;
  const auto line = nlohmann::json::parse(dumps.str());
  EXPECT_EQ(line["GameManager.scoreText.text"], "SCORE: 7");
  EXPECT_EQ(line["GameManager.gameOverMenu.active"], true);
  EXPECT_EQ(line["GameManager.gameOverMenu.name"], "Over");
  EXPECT_EQ(line["playerHealth.player.ballCount"], 2);
  // Without an index, a field after a list is read from every entry: m0 is inactive and m1 active.
  // With [1], as in the next check, the result is a single value.
  EXPECT_EQ(line["GameManager.ballCount.active"], nlohmann::json({false, true}));
  EXPECT_EQ(line["GameManager.ballCount[1].name"], "m1");
  // The comparison is exact. As a double, 0.4f is 0.4000000059604645, so the dump has to print
  // that many digits; a rounded 0.4 would not be equal.
  EXPECT_EQ(line["GameManager.spawnPos.position"], nlohmann::json({0.4f, 1.0f, 2.0f}));
  EXPECT_EQ(line["GameManager.scoreText.active"], true);
  EXPECT_EQ(line["GameManager.speedSlider.value"], 2.0);
  EXPECT_TRUE(line["GameManager.spawnPos.BallProbe"].is_null()) << "the spot object has no such component";

  dumps.str("");
  engine.find("Loop")->getComponent<FakeHealth>()->player = nullptr;
  ASSERT_TRUE(play("0 dump playerHealth.player.ballCount\n", err)) << err;
  EXPECT_TRUE(nlohmann::json::parse(dumps.str())["playerHealth.player.ballCount"].is_null()) << "an empty reference reads null";
  // The list's length is known only at run time, so the index passes the parser. With two entries,
  // 0 and 1 are valid and 2 stops the script, unlike an empty reference, which reads null.
  EXPECT_FALSE(play("0 dump GameManager.ballCount[2].active\n", err));
  EXPECT_EQ(err, "s.txt:1: dump \"GameManager.ballCount[2]\": GameManager.ballCount has 2 entries");
}

}  // namespace
}  // namespace tt
