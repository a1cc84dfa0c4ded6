// Buttons, toggles and sliders driven by presses through the frame loop.
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

#include <vector>

namespace tt::test {
namespace {

// These tests drive buttons, toggles and sliders through the fixture's simulated presses and check
// both the resulting state and the events sent. Each fixture builds its widget on a canvas in the
// constructor and adds a listener that counts or records events, so a test presses, drags and
// releases, then compares the record. A press has to come before its drag and release, and tap
// covers the short case. Positions are screen pixels for the slider and offsets from the canvas
// centre for the other two.
void expectValues(const std::vector<float>& got, const std::vector<float>& want) {
  // ASSERT_EQ leaves this helper when the counts differ, which keeps the loop from indexing past
  // the shorter list; the calling test still runs on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << "event " << i;
}

class ButtonTest : public UIFixture {
 protected:
  ButtonTest() {
    canvas = &makeCanvas();
    GameObject& g = makeImage(canvas->gameObject(), "Play", {0, 0}, {200, 100});
    button = g.addComponent<Button>();
    button->onClick.addListener([this] { ++clicks; });
  }
  Canvas* canvas;
  Button* button;
  int clicks = 0;
};

// The button reaches 100 units left and right of the centre and 50 up and down, so an offset of
// {50, 20} is inside and {300, 0} is outside. A click needs both ends of the press inside.
TEST_F(ButtonTest, FiresOnReleaseOverItselfOnly) {
  struct Case {
    const char* name;
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", centre(), centre({50, 20}), 1},
      {"slid off before release", centre(), centre({300, 0}), 0},
      {"press outside, release inside", centre({300, 0}), centre(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the count from the case before must be cleared.
    clicks = 0;
    press(c.down);
    EXPECT_EQ(clicks, 0) << "a press alone fires nothing";
    drag(c.up);
    release(c.up);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonTest, AcceptPressesSwitchIsReadAtRelease) {
  button->interactable = false;
  tap(centre());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->state(), Selectable::State::Disabled);

  // The switch goes off while the button is held. A button that looked at it only when pressed
  // would still count a click here.
  button->interactable = true;
  press(centre());
  EXPECT_EQ(button->state(), Selectable::State::Pressed);
  button->interactable = false;  // e.g. a locked level button
  release(centre());
  EXPECT_EQ(clicks, 0);
}

// The label is a child lying over the middle of the button and has no Button of its own, so the
// click has to be found on its parent.
TEST_F(ButtonTest, ALabelOnTheButtonPassesThePressToIt) {
  GameObject& label = makeRect(button->gameObject(), "Label", {0, 0}, {180, 80});
  label.addComponent<Text>()->text = "PLAY";
  tap(centre());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheTopmostControlTakesThePress) {
  // A later sibling is drawn over an earlier one; a higher sortOrder canvas over both.
  int coverClicks = 0, overlayClicks = 0;
  // The cover spans x -50 to 150 and the first button -100 to 100. Offset -80 therefore hits the
  // first alone, while 20 lies in both.
  GameObject& cover = makeImage(canvas->gameObject(), "Cover", {50, 0}, {200, 100});
  cover.addComponent<Button>()->onClick.addListener([&] { ++coverClicks; });
  tap(centre({-80, 0}));  // only the first button is there
  tap(centre({20, 0}));   // both are; the cover is on top
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(coverClicks, 1);

  Canvas& overlay = makeCanvas("Overlay", 5);
  GameObject& popup = makeImage(overlay.gameObject(), "Popup", {0, 0}, {600, 400});
  popup.addComponent<Button>()->onClick.addListener([&] { ++overlayClicks; });
  tap(centre());
  EXPECT_EQ(overlayClicks, 1);
  // The two earlier taps gave one click each, so a sum of 2 shows that neither lower button heard
  // the third.
  EXPECT_EQ(clicks + coverClicks, 2) << "nothing under the overlay fired";

  popup.setActive(false);
  tap(centre({20, 0}));
  EXPECT_EQ(coverClicks, 2) << "an inactive panel hides nothing";
}

// The return value tells whether the click went through: the second call is refused because the
// object is inactive, and the count stays at 1.
TEST_F(ButtonTest, ClickFromCodeHonoursTheSwitchAndActivity) {
  EXPECT_TRUE(button->click());
  button->gameObject().setActive(false);
  EXPECT_FALSE(button->click());
  EXPECT_EQ(clicks, 1);
}

class ToggleTest : public UIFixture {
 protected:
  ToggleTest() {
    Canvas& c = makeCanvas();
    GameObject& g = makeImage(c.gameObject(), "Sound", {0, 0}, {80, 80});
    GameObject& mark = makeImage(g, "Check", {0, 0}, {60, 60});
    // The mark lies over the toggle's own image; with raycastTarget off it is no target for
    // presses.
    mark.getComponent<Image>()->raycastTarget = false;
    toggle = g.addComponent<Toggle>();
    toggle->graphic = mark.getComponent<Image>();
    toggle->onValueChanged.addListener([this](bool on) { events.push_back(on); });
  }
  Toggle* toggle;
  std::vector<bool> events;
};

TEST_F(ToggleTest, ChangeEventFiresOnEveryChangeFromTapsAndCodeAlike) {
  ASSERT_TRUE(toggle->isOn());
  tap(centre());
  toggle->setIsOn(true);
  toggle->setIsOn(true);  // no change, no event
  // This turns the value off silently. The next tap then turns it on, so the last event is true;
  // had the value stayed on, that tap would have reported false.
  toggle->setIsOnWithoutNotify(false);
  tap(centre());
  EXPECT_EQ(events, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(ToggleTest, CheckMarkShowsTheValue) {
  Graphic* mark = toggle->graphic.get();
  // The toggle starts on, so it is switched off first to make both calls real changes.
  toggle->setIsOn(false);
  EXPECT_FALSE(mark->enabled());
  toggle->setIsOn(true);
  EXPECT_TRUE(mark->enabled());
}

// A 400-unit track centred on screen with a fill and a handle, like the speed slider.
class SliderTest : public UIFixture {
 protected:
  SliderTest() {
    Canvas& c = makeCanvas();
    GameObject& root = makeRect(c.gameObject(), "Speed", {0, 0}, {400, 40});
    GameObject& bg = makeImage(root, "Background", {0, 0}, {0, 0});
    stretch(bg);
    GameObject& fillArea = makeRect(root, "Fill Area", {0, 0}, {0, 0});
    stretch(fillArea);
    GameObject& fill = makeImage(fillArea, "Fill", {0, 0}, {0, 0});
    stretch(fill);
    GameObject& area = makeRect(root, "Handle Slide Area", {0, 0}, {0, 0});
    stretch(area);
    // The handle has a fixed width of 40 and hangs on a single point across the track, which the
    // slider moves. Its vertical anchors run from 0 to 1 with no extra size, so it is as tall as
    // the slide area.
    GameObject& handle = makeImage(area, "Handle", {0, 0}, {40, 0});
    handle.getComponent<RectTransform>()->anchorMin.y = 0;
    handle.getComponent<RectTransform>()->anchorMax.y = 1;
    slider = root.addComponent<Slider>();
    slider->fillRect = fill.getComponent<RectTransform>();
    slider->handleRect = handle.getComponent<RectTransform>();
    slider->setMaxValue(4);
    slider->setMinValue(1);
    slider->setValue(2);
    // The listener is added after the starting range and value are set, so values holds only what
    // a test causes.
    slider->onValueChanged.addListener([this](float v) { values.push_back(v); });
  }
  // With the anchors on the parent's corners, sizeDelta is the difference from the parent's size,
  // so zero makes the two rectangles equal.
  static void stretch(GameObject& g) {
    auto* rt = g.getComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
  }
  // Screen x of a value along the track (760..1160 px).
  float xOf(float v) const { return 760 + 400 * (v - 1) / 3; }

  Slider* slider;
  std::vector<float> values;
};

TEST_F(SliderTest, PressOnTheTrackJumpsAndDragFollows) {
  // At value 2 the handle covers about x 873 to 913. This press is at about 1093, on the bare
  // track, so the value jumps to it.
  press({xOf(3.5f), 540});
  EXPECT_NEAR(slider->value(), 3.5f, 1e-4);
  drag({xOf(1.5f), 560});
  EXPECT_NEAR(slider->value(), 1.5f, 1e-4);
  drag({2000, 560});  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 4.0f);
  release({2000, 560});
  // One event for each change; the release adds none.
  expectValues(values, {3.5f, 1.5f, 4.0f});
}

// The press lands 10 px off the handle's centre but within its half width of 20. The slider keeps
// that offset during the drag; without it the press alone would move the value to about 2.075.
TEST_F(SliderTest, PressOnTheHandleKeepsTheGrip) {
  const float handleX = xOf(2);
  press({handleX + 10, 540});  // right of the handle's centre
  EXPECT_FLOAT_EQ(slider->value(), 2);
  drag({handleX + 10 + 400.0f / 3, 540});  // one unit of value to the right
  EXPECT_NEAR(slider->value(), 3, 1e-4);
  release({handleX + 10 + 400.0f / 3, 540});
}

TEST_F(SliderTest, PartsFollowTheValue) {
  // 2.5 is half way from 1 to 4, (2.5 - 1) / 3 = 0.5, so the fill ends at half the track and the
  // handle's centre is at 760 + 200 = 960.
  slider->setValue(2.5f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
  const Rect handle = slider->handleRect->screenRect();
  EXPECT_NEAR(handle.center().x, 960, 1e-3);
}

TEST_F(SliderTest, LimitsClampTheValueAndWholeNumbersRound) {
  slider->setValue(10);
  EXPECT_FLOAT_EQ(slider->value(), 4);
  // Lowering the limit below the current value pulls the value down from 4 to 3, and that counts
  // as a change with its own event.
  slider->setMaxValue(3);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  slider->wholeNumbers = true;
  slider->setValue(1.6f);
  EXPECT_FLOAT_EQ(slider->value(), 2);
  expectValues(values, {4, 3, 2});
}

// Both the press and the drag must be ignored; otherwise the value would end at 3.9.
TEST_F(SliderTest, NotAcceptingPressesLeavesTheValue) {
  slider->interactable = false;
  press({xOf(3.5f), 540});
  drag({xOf(3.9f), 540});
  release({xOf(3.9f), 540});
  EXPECT_FLOAT_EQ(slider->value(), 2);
}

}  // namespace
}  // namespace tt::test
