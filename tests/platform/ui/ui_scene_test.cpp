// A UI built from a scene file: registered fields, named alignments, and buttons bound to game
// operations by name.
#include "platform/core/registry.h"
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

class UISceneTest : public UIFixture {
 protected:
  void SetUp() override {
    registerUIComponents(Registry::global());
    Registry::global().add<Controller>("Controller");
    Actions::global().add("Controller.PauseGame", &Controller::PauseGame);
    Actions::global().add("Controller.SoundToggle", &Controller::SoundToggle);
    dir = fs::temp_directory_path() /
          ("tt_ui_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  bool load(const std::string& text, LoadedScene& s, DataError& err) {
    const fs::path p = dir / "ui.json";
    std::ofstream(p) << text;
    if (!loadSceneFile(engine, p.string(), s, err)) return false;
    for (GameObject* r : s.roots) engine.makeLive(*r);
    return true;
  }

  fs::path dir;
};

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

  tap({1920 - 20 - 60, 1080 - 20 - 60});  // the pause button in the top-right corner
  EXPECT_EQ(gm->pauses, 1);

  auto* toggle = engine.findByPath("Canvas/Sound")->getComponent<Toggle>();
  EXPECT_FALSE(toggle->isOn());
  toggle->setIsOn(true);  // from code, as the level start sets the sound switch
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
  ASSERT_TRUE(load(R"({ "objects": [
      { "name": "Nobody", "id": "nobody" },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Next", "components": [ { "type": "Image" },
          { "type": "Button", "onClickTargets": ["@nobody", "@nobody"],
            "onClickMethods": ["Controller.NextLevl", "Controller.PauseGame", "Controller.PauseGame"] } ] } ] } ] })",
                   s, err))
      << err.str();
  const std::vector<std::string> problems = checkUIBindings(engine);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("Canvas/Next: Button.onClickMethods: 3 methods for 2 targets"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Canvas/Next: Button.onClickMethods[0]: \"Controller.NextLevl\" is not"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("Button.onClickMethods[1]: the target Nobody has no component"), std::string::npos) << problems[2];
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
  GameObject* copy = engine.instantiate(*s.templates[0], &canvas->transform());
  tap({960, 540});
  EXPECT_EQ(copy->getComponent<Controller>()->pauses, 1);
  EXPECT_EQ(s.templates[0]->getComponent<Controller>()->pauses, 0);
}

}  // namespace
}  // namespace tt::test
