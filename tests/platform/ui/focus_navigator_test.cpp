// The keyboard and gamepad focus over a screen of widgets made in code, through the real frame
// loop: the ring shows from the first key on, arrows go to the nearest widget that way, Tab
// walks the reading order, Enter taps, a slider steps, a pop-up keeps the focus inside it and
// the player's pointer hides the ring.
#include "ui_fixture.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

#include <algorithm>
#include <map>
#include <string>

namespace tt::test {
namespace {

//   A  B  C        buttons 200 x 100, rows 200 apart
//   D    S         S a slider 400 x 40
//   T        E     T a toggle, E a button that takes no presses
class FocusTest : public UIFixture {
 protected:
  void SetUp() override {
    canvas = &makeCanvas().gameObject();
    for (auto [name, pos] : std::initializer_list<std::pair<const char*, Vec2>>{
             {"A", {-300, 200}}, {"B", {0, 200}}, {"C", {300, 200}}, {"D", {-300, 0}}, {"E", {300, -200}}}) {
      GameObject& g = makeImage(*canvas, name, pos, {200, 100});
      Button* b = g.addComponent<Button>();
      b->onClick.addListener([this, n = std::string(name)] { ++clicks[n]; });
      widgets[name] = b;
    }
    widgets["E"]->interactable = false;
    GameObject& s = makeImage(*canvas, "S", {150, 0}, {400, 40});
    slider = s.addComponent<Slider>();
    slider->setMaxValue(4);
    slider->setMinValue(1);
    slider->setValue(2);
    widgets["S"] = slider;
    GameObject& t = makeImage(*canvas, "T", {-300, -200}, {200, 100});
    toggle = t.addComponent<Toggle>();
    widgets["T"] = toggle;
    loop.frame();
  }

  void tap(Key k, bool shift = false) {
    backend.input.keysTapped.push_back(k);
    if (shift) backend.input.keysHeld.push_back(Key::Shift);
    loop.frame();
    std::erase(backend.input.keysHeld, Key::Shift);
  }
  FocusNavigator& nav() { return engine.subsystem<FocusNavigator>(); }
  std::string focus() {
    Selectable* s = nav().ringVisible() ? nav().focused() : nullptr;
    return s ? s->gameObject().name : "-";
  }
  void focusOn(const std::string& name) { nav().focus(widgets.at(name)); }

  GameObject* canvas = nullptr;
  std::map<std::string, Selectable*> widgets;
  std::map<std::string, int> clicks;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
};

TEST_F(FocusTest, TheFirstKeyShowsTheRingOnTheFirstChoiceAndArrowsGoToTheNearestThatWay) {
  EXPECT_EQ(focus(), "-") << "no ring before a key";
  tap(Key::Down);
  EXPECT_EQ(focus(), "T") << "the first key only shows the ring (of equal widgets the last in reading order)";
  struct Case {
    const char* from;
    Key key;
    const char* to;
  };
  const Case cases[] = {
      {"A", Key::Right, "B"}, {"B", Key::Right, "C"}, {"C", Key::Right, "C"},  // nothing further
      {"C", Key::Down, "S"},  {"A", Key::Down, "D"},  {"D", Key::Down, "T"},  {"T", Key::Up, "D"},
      {"D", Key::Right, "S"}, {"S", Key::Up, "B"},    {"S", Key::Down, "T"},  // E takes no presses
      {"T", Key::Right, "S"}, {"B", Key::Left, "A"},  {"A", Key::Up, "A"},
      // The D-pad moves it as the arrows do.
      {"A", Key::PadRight, "B"}, {"B", Key::PadDown, "S"}, {"D", Key::PadUp, "A"},
  };
  for (const Case& c : cases) {
    focusOn(c.from);
    tap(c.key);
    EXPECT_EQ(focus(), c.to) << "from " << c.from;
  }
  // Straight that way first: from a wide card beside another, left goes to it and not to a
  // nearer button below between the two.
  GameObject& wide = makeImage(*canvas, "W", {800, 200}, {300, 160});
  wide.addComponent<Button>();
  GameObject& under = makeImage(*canvas, "U", {620, 60}, {160, 60});
  under.addComponent<Button>();
  loop.frame();
  nav().focus(wide.getComponent<Button>());
  tap(Key::Left);
  EXPECT_EQ(focus(), "C");
  nav().focus(wide.getComponent<Button>());
  tap(Key::Down);
  EXPECT_EQ(focus(), "U") << "U overlaps it below";
  wide.setActive(false);
  under.setActive(false);
  // The stick, pushed past half way along its stronger axis.
  focusOn("A");
  backend.input.padStick = {0.9f, 0.3f};
  loop.frame();
  backend.input.padStick = {0, 0};
  loop.frame();
  EXPECT_EQ(focus(), "B");
}

TEST_F(FocusTest, TabWalksTheReadingOrderRoundAndShiftTabGoesBack) {
  tap(Key::Tab);
  std::string order = focus();
  for (int i = 0; i < 6; ++i) {
    tap(Key::Tab);
    order += focus();
  }
  EXPECT_EQ(order, "TABCDST");
  tap(Key::Tab, true);
  EXPECT_EQ(focus(), "S");
}

TEST_F(FocusTest, EnterTapsTheFocusedWidgetAndASliderStepsWithLeftAndRight) {
  tap(Key::Enter);  // shows the ring only
  EXPECT_EQ(clicks["A"] + clicks["B"] + clicks["C"] + clicks["D"], 0);
  focusOn("A");
  for (Key press : {Key::Enter, Key::Space, Key::PadA}) tap(press);
  EXPECT_EQ(clicks["A"], 3);
  focusOn("T");
  const bool was = toggle->isOn();
  tap(Key::Enter);
  EXPECT_NE(toggle->isOn(), was);
  focusOn("S");
  tap(Key::Right);
  EXPECT_FLOAT_EQ(slider->value(), 2.15f) << "a twentieth of the range";
  tap(Key::Left);
  tap(Key::Left);
  EXPECT_FLOAT_EQ(slider->value(), 1.85f);
  EXPECT_EQ(focus(), "S") << "left and right stay on the slider";
  slider->wholeNumbers = true;
  tap(Key::Right);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f) << "whole numbers step by one";
  // A held Enter presses once; a held direction walks on after the delay.
  focusOn("A");
  backend.input.keysHeld = {Key::Enter};
  for (int i = 0; i < 60; ++i) loop.frame();
  backend.input.keysHeld.clear();
  loop.frame();
  EXPECT_EQ(clicks["A"], 4);
  backend.input.keysHeld = {Key::Right};
  for (int i = 0; i < 60 * InputSystem::kNavRepeatDelay - 2; ++i) loop.frame();
  EXPECT_EQ(focus(), "B") << "no repeat before the delay";
  for (int i = 0; i < 60 * InputSystem::kNavRepeatEvery + 2; ++i) loop.frame();
  EXPECT_EQ(focus(), "C");
  backend.input.keysHeld.clear();
}

TEST_F(FocusTest, APopUpTakesTheFocusKeepsItInsideAndGivesItBackWhenItCloses) {
  tap(Key::Down);
  focusOn("C");
  // A pop-up over everything: a backdrop across the screen and two buttons; its biggest is the
  // first choice.
  GameObject& pop = makeCanvas("Pop", 1).gameObject();
  makeImage(pop, "Backdrop", {0, 0}, {1920, 1080});
  GameObject& yes = makeImage(pop, "Yes", {-150, 0}, {200, 100});
  yes.addComponent<Button>();
  GameObject& no = makeImage(pop, "No", {150, 0}, {260, 120});
  int noClicks = 0;
  no.addComponent<Button>()->onClick.addListener([&] { ++noClicks; });
  loop.frame();
  EXPECT_EQ(focus(), "No") << "the covered widget lost the focus at once";
  EXPECT_EQ(nav().reachable().size(), 2u) << "only the pop-up's buttons are in reach";
  for (Key k : {Key::Up, Key::Down, Key::Right, Key::Tab, Key::Tab, Key::Left}) tap(k);
  EXPECT_EQ(focus(), "Yes");
  tap(Key::Right);
  tap(Key::Enter);
  EXPECT_EQ(noClicks, 1);
  pop.setActive(false);
  loop.frame();
  EXPECT_EQ(focus(), "T") << "back on the screen's first choice";
  EXPECT_EQ(clicks["C"], 0);
}

TEST_F(FocusTest, ThePlayersPointerHidesTheRingAndTheNextKeyOnlyShowsItAgain) {
  tap(Key::Down);
  focusOn("A");
  tap(Key::Right);
  ASSERT_EQ(focus(), "B");
  backend.input.pointerPresent = true;
  backend.input.pointer = {10, 10};
  loop.frame();
  backend.input.pointer = {20, 15};  // the mouse moves
  loop.frame();
  EXPECT_EQ(focus(), "-");
  tap(Key::Enter);
  EXPECT_EQ(clicks["B"], 0) << "a press with the ring hidden only shows it";
  EXPECT_EQ(focus(), "B");
  // A tap of the pointer on A presses A, and hides the ring.
  tt::test::UIFixture::tap(centre({-300, 200}));
  EXPECT_EQ(clicks["A"], 1);
  EXPECT_EQ(focus(), "-");
  // Something else taking the keys for a frame (a level aiming with them): nothing moves.
  tap(Key::Down);
  nav().yieldThisFrame();
  tap(Key::Right);
  EXPECT_EQ(focus(), "-");
  tap(Key::Right);
  EXPECT_EQ(focus(), "C");
}

}  // namespace
}  // namespace tt::test
