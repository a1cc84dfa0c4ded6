/*
 * Runs an engine through a frame loop on a headless backend with a fixed time step, and checks
 * when callbacks, fixed steps, routines and destruction happen. Probe components append each
 * callback to one log shared by the process; the tests clear it, run frames or single engine
 * phases, and compare what was added. Since a frame is 0.02 s unless a test changes it, delays can
 * be counted in frames. Ref handles show whether an object still exists without touching a pointer
 * that may be dead. The random number test at the end needs no engine.
 */
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"
#include "probe.h"

#include <gtest/gtest.h>

namespace tt::test {
namespace {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    probeLog().clear();
  }
  // The label is set while the object is dormant. On a live object Awake would already have been
  // logged under the default label "p", and of(label) would miss it.
  Probe* makeProbe(const std::string& label, GameObject* parent = nullptr) {
    GameObject* o = engine.createDormant(label, parent);
    auto* p = o->addComponent<Probe>();
    p->label = label;
    engine.makeLive(*o);
    return p;
  }
  // Only the entries of one label, in order.
  static std::vector<std::string> of(const std::string& label) {
    // The dot is part of the match, so "a" does not pick up entries of "ab". It is cut off with
    // the label: "a.Start" becomes "Start".
    std::vector<std::string> out;
    for (auto& s : probeLog())
      if (s.rfind(label + ".", 0) == 0) out.push_back(s.substr(label.size() + 1));
    return out;
  }
  Engine engine;
  // Declared before loop, which is constructed from both engine and backend.
  HeadlessBackend backend{1.0 / 50.0};  // one fixed step per frame
  FrameLoop loop{engine, backend};
};

TEST_F(EngineTest, CallbacksRunInTheFrameOrder) {
  Probe* a = makeProbe("a");
  // The coroutine reaches its captures through this lambda object, so the lambda must be kept in a
  // variable that outlives the routine. Passing a temporary would leave it reading dead memory
  // after its first wait.
  auto everyFrame = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      a->note("routine");
    }
  };
  startRoutine(*a, everyFrame());
  // The delay is shorter than the 0.02 s frame, so the call falls due within the first frame,
  // between Update and LateUpdate.
  invoke(*a, [&] { a->note("invoke"); }, 0.001);
  loop.frame();
  engine.destroy(&a->gameObject());
  loop.frame();
  EXPECT_EQ(of("a"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                               "routine", "invoke", "LateUpdate", "OnGUI",
                                               "OnDisable", "OnDestroy"}))
      << "destroyed between frames, it sees no second frame";
}

TEST_F(EngineTest, ASecondFrameRepeatsTheSteadyCallbacks) {
  makeProbe("a");
  loop.frame();
  // Drops the first frame's entries, Awake, OnEnable and Start among them, so the comparison shows
  // the second frame alone.
  probeLog().clear();
  loop.frame();
  EXPECT_EQ(of("a"), (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "OnGUI"}));
}

TEST_F(EngineTest, FramesRunAsManyFixedStepsAsGameTimeAllows) {
  makeProbe("a");
  struct Case {
    double dt;
    double scale;
    int fixed;
  };
  // The cases build on each other. The first 0.01 s is half a step and runs none, the second
  // completes it, 0.06 s makes three, and scale 0 adds no game time. A full second would be 50
  // steps but is held to 8.
  for (Case c : {Case{0.01, 1, 0}, Case{0.01, 1, 1}, Case{0.06, 1, 3}, Case{0.06, 0, 0}, Case{1.0, 1, 8}}) {
    backend.setFrameStep(c.dt);
    Time::setTimeScale(static_cast<float>(c.scale));
    loop.frame();
    EXPECT_EQ(loop.fixedStepsLastFrame(), c.fixed) << "dt " << c.dt << " scale " << c.scale;
  }
}

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrameAndEmptiesRefs) {
  Probe* a = makeProbe("a");
  Probe* child = makeProbe("child", &a->gameObject());
  Ref<Probe> ra(a), rc(child);
  Ref<GameObject> ro(&a->gameObject());
  loop.frame();
  probeLog().clear();

  engine.destroy(&a->gameObject());
  // Still there for the rest of the frame, but no longer found.
  EXPECT_TRUE(ra);
  EXPECT_EQ(engine.find("a"), nullptr);
  // The phases are called one by one here to look inside a frame: the update skips the doomed
  // object, and endFrame then sends the callbacks and empties the references, the child's
  // included.
  engine.runUpdate();
  EXPECT_TRUE(of("a").empty()) << "a destroyed object gets no more updates";
  engine.endFrame();

  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(ro);
  EXPECT_EQ(of("a"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(of("child"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

TEST_F(EngineTest, DelayedDestructionCountsGameTime) {
  Probe* a = makeProbe("a");
  Ref<Probe> ra(a);
  engine.destroy(&a->gameObject(), 0.5);
  Time::setTimeScale(0);
  for (int i = 0; i < 60; ++i) loop.frame();
  EXPECT_TRUE(ra) << "paused game time must not run the delay down";
  Time::setTimeScale(1);
  for (int i = 0; i < 24; ++i) loop.frame();  // 0.48 s
  EXPECT_TRUE(ra);
  // Two more frames bring game time to 0.52 s. Stopping at 0.50 would let the rounding of the
  // summed steps decide the result.
  loop.frame();
  loop.frame();
  EXPECT_FALSE(ra);
}

TEST_F(EngineTest, ActivationRunsEnableAndDisableThroughTheTree) {
  Probe* a = makeProbe("a");
  makeProbe("b", &a->gameObject());
  probeLog().clear();
  // The child's own active flag is not touched; it goes inactive because its parent does, and
  // comes back with it.
  a->gameObject().setActive(false);
  EXPECT_EQ(of("b"), (std::vector<std::string>{"OnDisable"}));
  EXPECT_EQ(engine.find("b"), nullptr);
  loop.frame();
  EXPECT_TRUE(of("b").size() == 1) << "an inactive object is not updated";
  a->gameObject().setActive(true);
  EXPECT_EQ(of("b").back(), "OnEnable");
}

TEST_F(EngineTest, InactiveObjectsAwakeOnFirstActivation) {
  GameObject* o = engine.createDormant("panel");
  // Switched off before makeLive, so going live runs no callback and Awake is put off until the
  // first activation.
  o->setActive(false);
  o->addComponent<Probe>()->label = "panel";
  engine.makeLive(*o);
  EXPECT_TRUE(of("panel").empty());
  o->setActive(true);
  EXPECT_EQ(of("panel"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST_F(EngineTest, CopyOfATemplateRemapsReferencesInsideTheTree) {
  GameObject* outside = engine.createObject("outside");
  GameObject* tpl = engine.createDormant("ball", nullptr, /*asTemplate=*/true);
  GameObject* tplChild = engine.createDormant("marker", tpl);
  auto* p = tpl->addComponent<Probe>();
  p->label = "tpl";
  // References of both kinds are covered: to an object and a component inside the tree, which must
  // point into the copy, and below to an object outside it, which must not change.
  p->other = tplChild;
  p->peer = p;
  auto* q = tplChild->addComponent<Probe>();
  q->label = "tplChild";
  q->other = outside;
  EXPECT_TRUE(probeLog().empty()) << "a template never runs callbacks";
  EXPECT_EQ(engine.find("ball"), nullptr);

  GameObject* copy = engine.instantiate(*tpl, Vec3(1, 2, 3), eulerDegrees(Vec3(0, 90, 0)));
  auto* cp = copy->getComponent<Probe>();
  auto* cq = copy->transform().child(0)->gameObject().getComponent<Probe>();
  EXPECT_EQ(cp->other.get(), &cq->gameObject());
  EXPECT_EQ(cp->peer.get(), cp);
  EXPECT_EQ(cq->other.get(), outside) << "references outside the tree stay as they are";
  EXPECT_NEAR(copy->transform().position().y, 2.0f, 1e-6);
  EXPECT_EQ(engine.find("ball"), copy);
  // The copy takes over the label, so these entries are its own; the template had logged nothing
  // before instantiate.
  EXPECT_EQ(of("tpl"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST_F(EngineTest, KeptObjectsSurviveASceneLoadAndOthersGo) {
  Probe* kept = makeProbe("kept");
  kept->gameObject().dontDestroyOnLoad();
  Probe* gone = makeProbe("gone");
  Ref<Probe> rk(kept), rg(gone);
  engine.unloadScene();
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rg);
}

TEST_F(EngineTest, RealTimeWaitsFinishDuringPauseAndGameTimeWaitsDoNot) {
  Probe* a = makeProbe("a");
  int realDone = 0, gameDone = 0, frames = 0;
  auto real = [&]() -> Routine {
    co_await WaitForSecondsRealtime(1.0);
    ++realDone;
  };
  auto game = [&]() -> Routine {
    co_await WaitForSeconds(1.0);
    ++gameDone;
  };
  auto perFrame = [&]() -> Routine {
    for (;;) {
      ++frames;
      co_await NextFrame();
    }
  };
  startRoutine(*a, real());
  startRoutine(*a, game());
  startRoutine(*a, perFrame());
  EXPECT_EQ(frames, 1) << "a routine runs to its first wait at once";
  Time::setTimeScale(0);
  for (int i = 0; i < 60; ++i) loop.frame();  // 1.2 s real
  EXPECT_EQ(realDone, 1);
  EXPECT_EQ(gameDone, 0);
  // One pass when the routine was started and one for each of the 60 paused frames, since
  // NextFrame counts frames and not game time.
  EXPECT_EQ(frames, 61);
  Time::setTimeScale(1);
  for (int i = 0; i < 50; ++i) loop.frame();
  EXPECT_EQ(gameDone, 1);
}

TEST_F(EngineTest, RoutinesStopWithTheirObject) {
  Probe* a = makeProbe("a");
  int after = 0;
  auto r = [&]() -> Routine {
    co_await WaitForSeconds(0.1);
    ++after;
  };
  RoutineHandle h = startRoutine(*a, r());
  EXPECT_TRUE(h.running());
  engine.destroy(&a->gameObject());
  // 20 frames are 0.4 s, well past the 0.1 s wait, so a routine that outlived its object would
  // have counted by now.
  for (int i = 0; i < 20; ++i) loop.frame();
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(engine.subsystem<Scheduler>().routineCount(), 0u);
}

TEST_F(EngineTest, InvokeRunsAfterItsDelayInGameTime) {
  Probe* a = makeProbe("a");
  double calledAt = -1;
  invoke(*a, [&] { calledAt = engine.clock.time; }, 0.3);
  // 14 frames reach 0.28 s, just short of the delay, and two more reach 0.32. The tolerance below
  // is one frame and a little for rounding.
  for (int i = 0; i < 14; ++i) loop.frame();
  EXPECT_LT(calledAt, 0);
  loop.frame();
  loop.frame();
  EXPECT_NEAR(calledAt, 0.3, 0.021);
}

TEST(RandomTest, WholeNumbersExcludeMaxAndRealsReachBothEnds) {
  Random r(7);
  std::vector<int> seen(3);
  for (int i = 0; i < 3000; ++i) {
    int v = r.range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++seen[static_cast<size_t>(v)];
  }
  // Each value is expected about 1000 times in 3000 draws, so 800 leaves room for chance, and the
  // fixed seed makes the outcome repeatable.
  for (int n : seen) EXPECT_GT(n, 800);
  EXPECT_EQ(r.range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000)) << "a seed replays";
}

}  // namespace
}  // namespace tt::test
