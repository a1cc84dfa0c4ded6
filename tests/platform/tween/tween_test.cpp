// Opacity and scale tweens: start values, easing, loops, time bases, completion and kill-all.
#include "tween_fixture.h"

#include <vector>

namespace tt::test {
namespace {

// Both targets sit on one object: fades use the image, scales the transform. Two tweens can then
// run side by side without writing the same value.
class TweenTest : public TweenFixture {
 protected:
  TweenTest() {
    GameObject* g = engine.createObject("Panel");
    image = g->addComponent<Image>();
    target = &g->transform();
  }
  Image* image;
  Transform* target;
};

TEST_F(TweenTest, FromPutsTheStartValueOnAtOnce) {
  image->color.a = 1;
  Tween::fade(*image, 0.7f, 1).from(0);
  EXPECT_EQ(image->color.a, 0) << "before any frame";
  Tween::scale(*target, Vec3(2), 1).from(Vec3(0.5f));
  EXPECT_EQ(target->localScale(), Vec3(0.5f));
}

TEST_F(TweenTest, WithoutFromItStartsAtTheCurrentValueAndMovesFromTheNextFrame) {
  image->color.a = 0.2f;
  frames(1);
  Tween::fade(*image, 1, 1).setEase(Ease::Linear);
  EXPECT_FLOAT_EQ(image->color.a, 0.2f);
  // A quarter of the remaining way: 0.2 + (1 - 0.2) * 0.25 = 0.4.
  frames(1);  // made in this frame's gap: a quarter of the way after one full frame
  EXPECT_FLOAT_EQ(image->color.a, 0.4f);
}

TEST_F(TweenTest, EasesOutQuadUnlessToldOtherwise) {
  struct Case {
    const char* name;
    bool linear;
    float atHalf;
  };
  // At half time out-quad gives 1 - (1 - 0.5)^2 = 0.75, while linear gives 0.5.
  for (const Case& c : {Case{"default (out-quad)", false, 0.75f}, Case{"linear", true, 0.5f}}) {
    SCOPED_TRACE(c.name);
    TweenHandle h = Tween::scale(*target, Vec3(1), 1).from(0);
    if (c.linear) h.setEase(Ease::Linear);
    frames(2);
    EXPECT_FLOAT_EQ(target->localScale().x, c.atHalf);
    // The tween is only half done; left running, it would write to the same scale during the next
    // case.
    Tween::killAll();
  }
}

TEST_F(TweenTest, CompletesOnceWithTheEndValue) {
  int done = 0;
  Tween::fade(*image, 0.7f, 1).from(0).onComplete([&] {
    ++done;
    EXPECT_FLOAT_EQ(image->color.a, 0.7f) << "the end value is on before the callback";
  });
  frames(3);
  EXPECT_EQ(done, 0);
  frames(1);
  EXPECT_EQ(done, 1);
  // Another second past the end shows that the callback does not repeat and that the finished
  // tween has left the running list.
  frames(4);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(engine.subsystem<TweenSystem>().running(), 0u);
}

TEST_F(TweenTest, PingPongRunsForwardThenBackForEver) {
  // The main menu's pulsing play button: towards (1.1, 1.1, 0) and back, linear here to read it.
  int done = 0;
  Tween::scale(*target, Vec3(1.1f, 1.1f, 0), 1).setEase(Ease::Linear).setLoopPingPong().onComplete([&] { ++done; });
  // Each frame moves a quarter of 0.1, so 1.025 after the first. The fourth frame reaches 1.1, the
  // eighth is back at 1.0 and the ninth heads out again.
  const float expected[] = {1.025f, 1.05f, 1.075f, 1.1f, 1.075f, 1.05f, 1.025f, 1.0f, 1.025f};
  for (float x : expected) {
    frames(1);
    EXPECT_NEAR(target->localScale().x, x, 1e-5);
  }
  frames(40);
  EXPECT_EQ(done, 0) << "an endless loop never completes";
  EXPECT_EQ(engine.subsystem<TweenSystem>().running(), 1u);
}

TEST_F(TweenTest, DuringAPauseOnlyRealTimeTweensMove) {
  engine.clock.timeScale = 0;
  Tween::fade(*image, 1, 1).from(0).setEase(Ease::Linear).setRealtime();
  Tween::scale(*target, Vec3(1), 1).from(0).setEase(Ease::Linear);
  frames(2);
  // Two frames of real time are half of the one second, though the clock's time scale is 0.
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_EQ(target->localScale(), Vec3(0)) << "game time stands still at time scale 0";
  engine.clock.timeScale = 1;
  // The scale tween gets its first game time here, so two frames bring it to 0.5. The time spent
  // paused is not made up.
  frames(2);
  EXPECT_FLOAT_EQ(target->localScale().x, 0.5f);
}

TEST_F(TweenTest, KillAllStopsEverythingWhereItIsWithoutCallbacks) {
  int done = 0;
  Tween::fade(*image, 1, 1).from(0).setEase(Ease::Linear).onComplete([&] { ++done; });
  Tween::scale(*target, Vec3(2), 1).setLoopPingPong();
  frames(2);
  Tween::killAll();
  frames(4);
  // The fade stays at the value of its second frame; killing neither jumps to the end value nor
  // goes back to the start.
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine.subsystem<TweenSystem>().running(), 0u);
}

TEST_F(TweenTest, KillAllFromACompletionCallbackStopsTheRest) {
  // A scene change started from a tween's end stops every other tween in the same frame.
  int otherDone = 0;
  // Both tweens last 0.5 s and so fall due in the same frame. The kill arrives while the system is
  // still working through that frame, so it must cope with its tweens being stopped from inside a
  // callback.
  Tween::fade(*image, 1, 0.5).onComplete([] { Tween::killAll(); });
  Tween::scale(*target, Vec3(2), 0.5).onComplete([&] { ++otherDone; });
  frames(4);
  EXPECT_EQ(otherDone, 0);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutItsCallback) {
  int done = 0;
  Tween::fade(*image, 1, 1).onComplete([&] { ++done; });
  frames(1);
  engine.destroy(&image->gameObject());
  // Runs past the fourth frame, where the fade would have ended. From here on the test must not
  // use image or target, whose object is gone.
  frames(6);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine.subsystem<TweenSystem>().running(), 0u);
}

TEST_F(TweenTest, ACallbackCanStartTheNextTween) {
  // The "coming soon" label: fade in, then fade out, then hide.
  image->color.a = 0;
  Tween::fade(*image, 1, 1).from(0).onComplete([&] {
    // Started from inside a callback, the second fade takes the current opacity, 1, as its start.
    // The inner lambda uses image through the captured this pointer, so it stays valid after the
    // outer callback has ended.
    Tween::fade(*image, 0, 1).onComplete([&] { image->gameObject().setActive(false); });
  });
  frames(4);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  // The second fade has exactly four frames as well, so starting it from the callback may not cost
  // an extra frame.
  frames(4);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_FALSE(image->gameObject().activeSelf());
}

}  // namespace
}  // namespace tt::test
