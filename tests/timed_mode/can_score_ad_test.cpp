// Score cans: which contacts are hits, and that every contact counts.
#include "platform/physics/collision.h"
#include "timed_fixture.h"

namespace {

using timed_test::Timed;

// Counts the contacts that begin on its object with an object of one tag.
class BeginCounter : public tt::Component {
 public:
  std::string tag;
  int begins = 0;
  void OnCollisionEnter(const tt::Collision& c) override { begins += c.compareTag(tag); }
};

TEST_F(Timed, EveryContactOfABallOrASplitBallPartIsAHit) {
  struct Case {
    const char* tag;
    bool counts;
  };
  const Case cases[] = {{"Player", true}, {"subPlayer", true}, {"cane", false}, {"Untagged", false}};
  tt::Registry::global().add<BeginCounter>("BeginCounter");
  build(600, 1000);  // no can of its own comes in the few seconds this takes
  frame();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const int hitsBefore = manager->canHit, scoreBefore = tracker->scoreCount;
    // A can standing still, and a bouncy ball dropped on it: it lands more than once.
    tt::GameObject* can = engine.instantiate(*templates[0], {x, 0, 30}, tt::kIdentity);
    can->getComponent<tt::Rigidbody>()->setIsKinematic(true);
    auto* counter = can->addComponent<BeginCounter>();
    counter->tag = c.tag;
    tt::GameObject* ball = engine.createObject("Ball");
    ball->tag = c.tag;
    ball->transform().setPosition({x, 1.5f, 30});
    ball->addComponent<tt::SphereCollider>()->setRadius(0.2f);
    ball->getComponent<tt::SphereCollider>()->setBounciness(1);
    can->getComponent<tt::CylinderCollider>()->setBounciness(1);
    ball->addComponent<tt::Rigidbody>()->setMass(0.5f);
    runTo(now() + 3);
    ASSERT_GE(counter->begins, 2) << "the ball should bounce on the can";
    EXPECT_EQ(manager->canHit - hitsBefore, c.counts ? counter->begins : 0);
    EXPECT_EQ(tracker->scoreCount - scoreBefore, manager->canHit - hitsBefore) << "a point each";
    EXPECT_EQ(hitWall->text, std::to_string(manager->canHit));
    engine.destroy(ball);
    engine.destroy(can);
    x += 5;
  }
}

TEST_F(Timed, ACanFindsTheControllerOnTheObjectTaggedGameController) {
  build();
  tt::GameObject* decoy = engine.createObject("Decoy");
  decoy->addComponent<TimeLevelManager>();
  frame();
  tt::GameObject* can = engine.instantiate(*templates[1], {0, 0, 30}, tt::kIdentity);
  frame();
  EXPECT_EQ(can->getComponent<canScoreAd>()->theCanRelease.get(), manager);
}

}  // namespace
