// The panel pop-in and pop-out of every panel and pop-up.
#include "platform/tween/panel_pop.h"
#include "tween_fixture.h"

namespace tt::test {
namespace {

// Starts each test from a closed panel: an image on the panel itself as background, a child that
// carries the scale, and the panel inactive.
class PanelPopTest : public TweenFixture {
 protected:
  PanelPopTest() {
    panel = engine.createObject("GamePauseMenu");
    background = panel->addComponent<Image>();
    content = &engine.createObject("Content", panel)->transform();
    panel->setActive(false);
  }
  GameObject* panel;
  Image* background;
  Transform* content;
};

TEST_F(PanelPopTest, PopInShowsThePanelAndStartsFromNothing) {
  popIn(*panel, Vec3(1), false);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(background->color.a, 0);
  EXPECT_EQ(content->localScale(), Vec3(0));
  // Four frames of 0.25 s make up the full second that both tweens last.
  frames(4);
  EXPECT_FLOAT_EQ(background->color.a, 0.7f);
  EXPECT_EQ(content->localScale(), Vec3(1));
}

TEST_F(PanelPopTest, PopOutHidesThePanelWhenTheNamedTweenCompletes) {
  for (PopTween named : {PopTween::Fade, PopTween::Scale}) {
    panel->setActive(true);
    popOut(*panel, false, named);
    // In the second round the first has left opacity and scale at 0, so these checks hold only if
    // popOut puts its own start values on at once.
    EXPECT_FLOAT_EQ(background->color.a, 0.7f);
    EXPECT_EQ(content->localScale(), Vec3(1));
    frames(3);
    EXPECT_TRUE(panel->activeSelf());
    frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(background->color.a, 0);
    EXPECT_EQ(content->localScale(), Vec3(0));
  }
}

TEST_F(PanelPopTest, ThePausePanelPlaysOnRealTimeWhileTheGameStands) {
  engine.clock.timeScale = 0;
  popIn(*panel, Vec3(1), true);
  frames(4);
  EXPECT_EQ(content->localScale(), Vec3(1));
  popOut(*panel, true, PopTween::Fade);
  frames(4);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PanelPopTest, ReopeningWhileClosingKeepsThePanelUp) {
  // Pause, resume and pause again within a second: the resume's late end must not hide the
  // panel of the second pause.
  popIn(*panel, Vec3(1), true);
  frames(4);
  popOut(*panel, true, PopTween::Fade);
  frames(2);
  popIn(*panel, Vec3(1), true);
  // The pop-out was halfway, so its end would fall two frames into the second pop-in, which itself
  // needs four. Eight frames run past both.
  frames(8);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(background->color.a, 0.7f);
  EXPECT_EQ(content->localScale(), Vec3(1));
}

TEST_F(PanelPopTest, APanelWithoutItsPartsStillOpensAndCloses) {
  GameObject* bare = engine.createObject("Bare");
  popIn(*bare, Vec3(1), false);
  EXPECT_TRUE(bare->activeSelf());
  popOut(*bare, false, PopTween::Scale);
  // With no image and no content there is no tween whose completion could hide the panel, so
  // popOut has to hide it within the call; no frame runs in between.
  EXPECT_FALSE(bare->activeSelf()) << "nothing to wait for";
}

}  // namespace
}  // namespace tt::test
