// The immediate GUI records what OnGUI draws, in order, for the renderer.
#include "platform/ui/gui.h"
#include "ui_fixture.h"

namespace tt::test {
namespace {

class Overlay : public Component {
 public:
  void OnGUI() override {
    GUI::box(Rect{1, 1, 192, 64}, "");
    GUIStyle style;
    style.fontSize = 52;
    GUI::label(Rect{1, 1, 192, 64}, " 58.8fps", style);
  }
};

TEST(ImmediateGUI, RecordsEachFramesCallsInOrder) {
  Engine engine;
  engine.createObject("Fps")->addComponent<Overlay>();
  engine.runStarts();
  for (int frame = 0; frame < 2; ++frame) {
    const auto& cmds = GUI::record(engine);
    ASSERT_EQ(cmds.size(), 2u) << "the previous frame's commands are gone";
    EXPECT_EQ(cmds[0].kind, GUICommand::Kind::Box);
    EXPECT_EQ(cmds[1].kind, GUICommand::Kind::Label);
    EXPECT_EQ(cmds[1].text, " 58.8fps");
    EXPECT_EQ(cmds[1].style.fontSize, 52);
    EXPECT_EQ(cmds[1].style.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(cmds[1].style.textColor, (Color{1, 1, 1, 1}));
  }
}

TEST(ImmediateGUI, OnGUIRunOutsideARecordingLeavesNothingBehind) {
  // A headless run calls OnGUI without drawing; those calls must not pile up.
  Engine engine;
  engine.createObject("Fps")->addComponent<Overlay>();
  engine.runStarts();
  for (int frame = 0; frame < 3; ++frame) engine.runGUI();
  EXPECT_TRUE(GUI::commands(engine).empty());
  EXPECT_EQ(GUI::record(engine).size(), 2u);
}

TEST(ImmediateGUI, TopLeftRectanglesConvertToBottomLeftPixels) {
  EXPECT_EQ(guiToScreen(Rect{1, 1, 192, 64}, 1080), (Rect{1, 1015, 192, 64}));
}

}  // namespace
}  // namespace tt::test
