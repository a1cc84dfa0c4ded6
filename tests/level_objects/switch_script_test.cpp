// switchScript: the thrown ball presses it once; it shows its pressed look, clicks and starts
// its cages. Split-ball parts and other objects do not press it.
#include "level_fixture.h"
#include "level_objects/cage_script.h"
#include "level_objects/switch_script.h"

namespace {

using level_test::kChain;
using level_test::kSwitch;
using level_test::LevelTest;

// Frames of one physics step each, so a falling ball reaches the switch in a few frames.
class Switch : public LevelTest {
 protected:
  Switch() : LevelTest(0.02) {}

  cageScript* cage(const std::string& name) {
    tt::GameObject* bars = object(name, {0, 0, 5});
    auto* c = object(name + "Mover", {0, 0, 0})->addComponent<cageScript>();
    c->platFormTran = bars;
    c->targetTran = object(name + "Top", {0, 3, 5});
    c->moveSpeed = 1;
    return c;
  }
  // A switch plate at x with its pressed look beside it (inactive), starting `cages`.
  switchScript* plate(float x, std::vector<cageScript*> cages) {
    tt::GameObject* o = box("switch", {x, 0, 0}, {1, 0.2f, 1});
    auto* s = o->addComponent<switchScript>();
    s->switchOff = object("pressed", {x, -0.05f, 0});
    s->switchOff->setActive(false);
    for (cageScript* c : cages) s->theCage.push_back(c);
    return s;
  }
  void dropOn(float x, const std::string& tag) { ball("ball", {x, 0.5f, 0}, tag); }
};

TEST_F(Switch, OnlyTheThrownBallPressesIt) {
  struct Case {
    const char* tag;
    bool presses;
  };
  for (const Case c : {Case{"Player", true}, Case{"subPlayer", false}, Case{"cane", false}}) {
    cageScript* bars = cage("cage");
    switchScript* s = plate(0, {bars});
    tt::GameObject* pressed = s->switchOff.get();
    const float before = heard();
    dropOn(0, c.tag);
    frames(30);
    EXPECT_EQ(!s->gameObject().activeSelf(), c.presses) << c.tag << ": the switch hides itself";
    EXPECT_EQ(pressed->activeSelf(), c.presses) << c.tag << ": its pressed look shows";
    EXPECT_EQ(bars->moveIs, c.presses) << c.tag << ": the cage starts";
    EXPECT_NEAR(heard() - before, c.presses ? kSwitch + kChain : 0.0f, 1e-4)
        << c.tag << ": the click, and the chain of the cage on its way";
    engine.destroyImmediate(&s->gameObject());
    engine.destroyImmediate(engine.find("ball"));
  }
}

TEST_F(Switch, TwoSwitchesOnOneCageEachClickAndShowTheirOwnPressedLook) {
  cageScript* bars = cage("cage");
  switchScript* first = plate(-2, {bars});
  switchScript* second = plate(2, {bars});
  dropOn(-2, "Player");
  frames(30);
  ASSERT_TRUE(bars->moveIs);
  const tt::Vec3 travelled = bars->platFormTran->transform().position();
  EXPECT_GT(travelled.y, 0.0f);
  EXPECT_FALSE(second->switchOff->activeSelf());

  dropOn(2, "Player");
  frames(30);
  EXPECT_TRUE(first->switchOff->activeSelf());
  EXPECT_TRUE(second->switchOff->activeSelf());
  EXPECT_FALSE(second->gameObject().activeSelf());
  EXPECT_NEAR(heard(), 2 * kSwitch + kChain, 1e-4) << "both clicks, one chain";
  EXPECT_TRUE(bars->moveIs);
  EXPECT_GT(bars->platFormTran->transform().position().y, travelled.y) << "the cage travels on";
}

}  // namespace
