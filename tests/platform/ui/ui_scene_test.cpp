// A UI built from a scene file: registered fields, named alignments, and buttons bound to game
// operations by name.
#include "platform/core/registry.h"
#include "platform/core/scene_rules.h"
#include "platform/core/scene_file.h"
#include "platform/ui/actions.h"
#include "platform/ui/button.h"
#include "platform/ui/register.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tt::test {
namespace {

// Stands in for a game controller whose operations buttons call.
class Controller : public Component {
 public:
  int pauses = 0;
  int sounds = 0;
  void PauseGame() { ++pauses; }
  void SoundToggle() { ++sounds; }
};

// A menu whose operations take one constant argument from the binding.
class Menu : public Component {
 public:
  // Calls in the order they arrive, with their argument, so a test can compare both at once.
  std::vector<std::string> calls;
  void SelectMode(bool timed) { calls.push_back(timed ? "mode timed" : "mode levels"); }
  void LoadLevel(int n) { calls.push_back("level " + std::to_string(n)); }
  void Show(const std::string& panel) { calls.push_back("show " + panel); }
  // Accepts null and notes it as "nothing"; otherwise the object's path tells which one was
  // passed.
  void Pick(GameObject* o) { calls.push_back("pick " + (o ? o->path() : std::string("nothing"))); }
};

// Runs scene text through the real loader with two component types made for these tests. Component
// types and operations go into global tables that TearDown does not clear, so registering the same
// names again for the next test must be accepted.
class UISceneTest : public UIFixture {
 protected:
  void SetUp() override {
    registerUIComponents(Registry::global());
    Registry::global().add<Controller>("Controller");
    Actions::global().add("Controller.PauseGame", &Controller::PauseGame);
    Actions::global().add("Controller.SoundToggle", &Controller::SoundToggle);
    Registry::global().add<Menu>("Menu");
    Actions::global()
        .add("Menu.SelectMode", &Menu::SelectMode)
        .add("Menu.LoadLevel", &Menu::LoadLevel)
        .add("Menu.Show", &Menu::Show)
        .add("Menu.Pick", &Menu::Pick);
    // Process id and test name together keep the folders of tests running at the same time apart.
    dir = fs::temp_directory_path() /
          ("tt_ui_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes the text to ui.json, loads it into the fixture's engine and makes the roots live. On
  // failure it returns false with the reason in err and makes nothing live. Templates are loaded
  // into s but stay as they are until a test instantiates them.
  bool load(const std::string& text, LoadedScene& s, DataError& err) {
    const fs::path p = dir / "ui.json";
    // The temporary stream is closed at the end of this statement, so the loader finds the whole
    // text on disk.
    std::ofstream(p) << text;
    if (!loadSceneFile(engine, p.string(), s, err)) return false;
    for (GameObject* r : s.roots) engine.makeLive(*r);
    return true;
  }

  fs::path dir;
};

// "@gm" refers to the object whose id is "gm", and each onClickTargets entry pairs with the method
// at the same index. The slider's value of 9 lies beyond its maximum of 4 on purpose.
const char* kHud = R"({
  "objects": [
    { "name": "GameManager", "id": "gm", "components": [ { "type": "Controller" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1920, 1080] } ],
      "children": [
        { "name": "Pause", "components": [
            { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "anchoredPosition": [-20, -20], "sizeDelta": [120, 120] },
            { "type": "Image", "sprite": "pause", "color": "#ffffffcc" },
            { "type": "Button", "onClickTargets": ["@gm"], "onClickMethods": ["Controller.PauseGame"] } ] },
        { "name": "Sound", "components": [
            { "type": "RectTransform", "sizeDelta": [80, 80] },
            { "type": "Image" },
            { "type": "Toggle", "isOn": false,
              "onValueChangedTargets": ["@gm"], "onValueChangedMethods": ["Controller.SoundToggle"] } ] },
        { "name": "Speed", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 40] },
            { "type": "Slider", "minValue": 1, "maxValue": 4, "value": 9 } ] },
        { "name": "Score", "components": [
            { "type": "RectTransform", "sizeDelta": [300, 60] },
            { "type": "Text", "text": "SCORE: 0", "fontSize": 48, "alignment": "MiddleCenter", "bold": true,
              "raycastTarget": false } ] }
      ] }
  ]
})";

TEST_F(UISceneTest, BuildsAWorkingHudFromTheFile) {
  LoadedScene s;
  DataError err;
  ASSERT_TRUE(load(kHud, s, err)) << err.str();
  auto* gm = engine.find("GameManager")->getComponent<Controller>();

  // The button's top-right corner is 20 in from the screen's, at (1900, 1060), and it is 120 on a
  // side, so its centre is 60 further in: (1840, 1000).
  tap({1920 - 20 - 60, 1080 - 20 - 60});  // the pause button in the top-right corner
  EXPECT_EQ(gm->pauses, 1);

  auto* toggle = engine.findByPath("Canvas/Sound")->getComponent<Toggle>();
  EXPECT_FALSE(toggle->isOn());
  toggle->setIsOn(true);  // from code, as the level start sets the sound switch
  // Setting the state from code calls the bound operation too, just as a tap would.
  EXPECT_EQ(gm->sounds, 1);

  auto* slider = engine.findByPath("Canvas/Speed")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 4) << "a value past the end is clamped when the slider comes alive";

  auto* text = engine.findByPath("Canvas/Score")->getComponent<Text>();
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text->fontSize, 48);
  EXPECT_TRUE(text->bold);
  EXPECT_TRUE(checkUIBindings(engine).empty());
}

TEST_F(UISceneTest, AnUnknownAlignmentIsABadField) {
  LoadedScene s;
  DataError err;
  EXPECT_FALSE(load(R"({ "objects": [ { "name": "Label",
      "components": [ { "type": "Text", "alignment": "Centre" } ] } ] })", s, err));
  EXPECT_EQ(err.field, "Text.alignment");
  EXPECT_EQ(err.line, 2);
}

TEST_F(UISceneTest, BadBindingsAreReportedWithTheObjectAndField) {
  LoadedScene s;
  DataError err;
  // Loading succeeds with these bindings; it is checkUIBindings that reports them.
  ASSERT_TRUE(load(R"({ "objects": [
      { "name": "Nobody", "id": "nobody" },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Next", "components": [ { "type": "Image" },
          { "type": "Button", "onClickTargets": ["@nobody", "@nobody"],
            "onClickMethods": ["Controller.NextLevl", "Controller.PauseGame", "Controller.PauseGame"] } ] } ] } ] })",
                   s, err))
      << err.str();
  // The mismatch in number comes first, then the entries by index. The third method has no target
  // to pair with, so it shows up only in the count.
  const std::vector<std::string> problems = checkUIBindings(engine);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("Canvas/Next: Button.onClickMethods: 3 methods for 2 targets"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Canvas/Next: Button.onClickMethods[0]: \"Controller.NextLevl\" is not"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("Button.onClickMethods[1]: the target Nobody has no component"), std::string::npos) << problems[2];
  // Next has no RectTransform and so fills the canvas, which puts the tap at the screen centre on
  // the button.
  tap({960, 540});  // the bad entries are skipped, nothing breaks
}

TEST_F(UISceneTest, ACopiedButtonCallsItsOwnCopy) {
  LoadedScene s;
  DataError err;
  ASSERT_TRUE(load(R"({ "objects": [ { "name": "Canvas", "id": "canvas", "components": [ { "type": "Canvas" } ] } ],
    "templates": [ { "name": "Row", "components": [ { "type": "Controller" } ], "children": [
        { "name": "Go", "components": [ { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" },
          { "type": "Button", "onClickTargets": ["@row"], "onClickMethods": ["Controller.PauseGame"] } ] } ],
      "id": "row" } ] })",
                   s, err))
      << err.str();
  GameObject* canvas = engine.find("Canvas");
  // "@row" names the template's own root. In the copy that reference has to lead to the copied
  // root; if it still led to the template, the counters checked below would be swapped. Row fills
  // the canvas and Go is centred in it, so the tap hits the copied button.
  GameObject* copy = engine.instantiate(*s.templates[0], &canvas->transform());
  tap({960, 540});
  EXPECT_EQ(copy->getComponent<Controller>()->pauses, 1);
  EXPECT_EQ(s.templates[0]->getComponent<Controller>()->pauses, 0);
}

// A button of the menu bound to `method`, as a scene file writes it.
std::string menuScene(const std::string& methods) {
  // The methods are pasted into the array as they are, so the caller supplies quotes, commas and
  // line breaks. Both targets are the same Menu, one for each of the two methods a case passes. B
  // has no RectTransform and fills the canvas, so a tap at the screen centre reaches it.
  return R"({ "objects": [
  { "name": "Menu", "id": "menu", "components": [ { "type": "Menu" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "B", "components": [ { "type": "Image" },
      { "type": "Button", "onClickTargets": ["@menu", "@menu"],
        "onClickMethods": [)" + methods + R"(] } ] } ] } ] })";
}

TEST_F(UISceneTest, BindingsCarryTheirConstantArgument) {
  struct Case {
    const char* methods;
    std::vector<std::string> calls;
  };
  // The x in the raw strings is needed because the text itself contains a parenthesis followed by
  // a quote, which would end a plain raw string. The quoted argument is unescaped twice, first as
  // JSON and then as an argument, which leaves two (words) "quoted". The word self stands for the
  // object that holds the button, here Canvas/B.
  const Case cases[] = {
      {R"x("Menu.SelectMode(true)", "Menu.SelectMode(false)")x", {"mode timed", "mode levels"}},
      {R"x("Menu.LoadLevel(12)", "Menu.LoadLevel(-3)")x", {"level 12", "level -3"}},
      {R"x("Menu.Show(settings)", "Menu.Show(\"two (words) \\\"quoted\\\"\")")x", {"show settings", "show two (words) \"quoted\""}},
      {R"x("Menu.Pick(self)", "Menu.Pick(Canvas)")x", {"pick Canvas/B", "pick Canvas"}},
  };
  for (const Case& c : cases) {
    LoadedScene s;
    DataError err;
    ASSERT_TRUE(load(menuScene(c.methods), s, err)) << err.str();
    // One tap runs both bindings, in the order of the array.
    tap({960, 540});
    EXPECT_EQ(engine.find("Menu")->getComponent<Menu>()->calls, c.calls) << c.methods;
    // All cases share one engine. Without this, the next search for Menu and the next tap could
    // meet the objects of this case.
    for (GameObject* g : s.roots) engine.destroyImmediate(g);
  }
  // The opposite direction: callText builds the binding from an operation and a value, and puts
  // quotes round a text that holds parentheses.
  EXPECT_EQ(callText("Menu.Show", "two (words)"), "Menu.Show(\"two (words)\")");
  EXPECT_EQ(callText("Menu.LoadLevel", 7), "Menu.LoadLevel(7)");
}

TEST_F(UISceneTest, TheSceneCheckNamesFileLineObjectAndFieldOfABadBinding) {
  struct Case {
    const char* method;
    const char* finding;
  };
  // Each finding is only a part of the expected message. The number with eleven digits does not
  // fit in an int and must be refused like a word, not cut down to some other value.
  const Case cases[] = {
      {"Menu.LoadLevel(twelve)", "Menu.LoadLevel takes a whole number, not \"twelve\""},
      {"Menu.LoadLevel(99999999999)", "Menu.LoadLevel takes a whole number, not \"99999999999\""},
      {"Menu.LoadLevel", "Menu.LoadLevel takes a whole number in parentheses"},
      {"Menu.SelectMode(yes)", "Menu.SelectMode takes true or false, not \"yes\""},
      {"Menu.Show()", "Menu.Show takes a text in parentheses"},
      {"Menu.LoadLevel(3", "the argument's \")\" is missing"},
      {"Menu.Pick(Canvas/Nowhere)", "no object at \"Canvas/Nowhere\" for Menu.Pick"},
      {"Menu.Hide(x)", "\"Menu.Hide(x)\" is not an operation a widget can call"},
      {"LoadLevel(3)", "\"LoadLevel(3)\" is not Type.Operation or Type.Operation(ARGUMENT)"},
  };
  for (const Case& c : cases) {
    LoadedScene s;
    DataError err;
    ASSERT_TRUE(load(menuScene(std::string("\"Menu.SelectMode(true)\",\n \"") + c.method + "\""), s, err)) << err.str();
    SceneCheck check(engine, s, "menu.json", 0, 1);
    SceneRules::global().runAll(check);
    // All registered rules run, so the rest of this small scene must give no finding under any of
    // them. Stopping here on another count also protects the access to the first finding.
    ASSERT_EQ(check.findings.size(), 1u) << c.method;
    const std::string line = check.describe(check.findings[0]);
    // The file named is the ui.json that load wrote, not the name handed to the check above.
    EXPECT_NE(line.find("ui.json:7: object \"Canvas/B\": field \"Button.onClickMethods[1]\": "), std::string::npos) << line;
    EXPECT_NE(line.find(c.finding), std::string::npos) << line;
    for (GameObject* g : s.roots) engine.destroyImmediate(g);
  }
}

}  // namespace
}  // namespace tt::test
