// Cans, bombs, clean-up volumes, the stopper and self-removing objects, in the real level
// prefabs (their tracker, cleaner and sounds) with objects of each test's own.
#include "../match/level_fixture.h"

#include "level_objects/ball_stoper.h"
#include "level_objects/can.h"
#include "level_objects/can_bomb.h"
#include "level_objects/destroy_me.h"
#include "level_objects/game_cleaner.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"

namespace match_test {
namespace {

using LevelObjectsTest = LevelFixture;

// A contact report from `other`, as the physics world delivers one.
tt::Collision from(tt::GameObject& other) {
  // Fields other than gameObject keep their defaults, so the tests using this judge what a handler
  // makes of the other object, not of contact points or speeds.
  tt::Collision c;
  c.gameObject = &other;
  return c;
}

tt::GameObject* object(tt::Engine& e, const std::string& name, const std::string& tag) {
  tt::GameObject* g = e.createObject(name);
  g->tag = tag;
  return g;
}

// Each case drops one object into the volume and compares the tracker's absolute counts, so cases
// must not share a level: the second expects 1 fall, where a count carried over from the first
// would give 2.
TEST_F(LevelObjectsTest, TheCleanUpVolumeCountsCansAndRemovesAllButTheUntaggedHand) {
  struct Case {
    const char* tag;
    const char* name;
    bool tutorial;
    bool removed;
    int points;
    int falls;
  } cases[] = {
      {"cane", "Can", false, true, 1, 1},
      {"cane", "hand", false, true, 1, 1},     // the name counts only without the tag
      {"Untagged", "hand", false, false, 0, 0},
      {"Player", "Ball", false, true, 0, 0},
      {"subPlayer", "Part", false, true, 0, 0},
      {"cane", "Can", true, true, 0, 1},       // the tutorial counts but gives no point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.name + (c.tutorial ? " tutorial" : ""));
    // The override text is split around the tutorial flag, so the closing brace comes with the
    // last piece. totalCan stays above the single can a case drops.
    open({.extra = "", .overrides = std::string(R"({ "on": "@tracker", "type": "playerHealth", "totalCan": 9 },
                                      { "on": "@cleaner", "type": "gameCleaner", "isTutorial": )") +
                       (c.tutorial ? "true" : "false") + " }"});
    // Dropped just above the floor, inside the volume.
    tt::GameObject* g = object(engine, c.name, c.tag);
    g->transform().setPosition(tt::Vec3(1, 0.25f, 2));
    g->addComponent<tt::Rigidbody>();
    g->addComponent<tt::SphereCollider>()->setRadius(0.1f);
    // The volume may destroy g during the frames below and leave the raw pointer dangling; the Ref
    // turns false instead, and that is what shows the removal.
    tt::Ref<tt::GameObject> ref(g);
    frames(3);
    EXPECT_EQ(!ref, c.removed);
    EXPECT_EQ(health().scoreCount, c.points);
    EXPECT_EQ(health().canCount, c.falls);
  }
}

TEST_F(LevelObjectsTest, ACanReachingTwoVolumesInOneStepCountsOnce) {
  // This volume is laid around the spot where the can is dropped, on top of the level's own
  // cleaner, so both triggers meet the same can. Counting once per volume would give 2 falls and 2
  // points.
  open({.extra = R"({ "name": "Second Volume", "position": [1, 0.2, 2], "components": [
      { "type": "BoxCollider", "isTrigger": true }, { "type": "gameCleaner" } ] })"});
  tt::GameObject* g = object(engine, "Can", "cane");
  g->transform().setPosition(tt::Vec3(1, 0.25f, 2));
  g->addComponent<tt::Rigidbody>();
  g->addComponent<tt::SphereCollider>()->setRadius(0.1f);
  frames(3);
  EXPECT_EQ(health().canCount, 1);
  EXPECT_EQ(health().scoreCount, 1);
}

// The untagged hand, which the ordinary clean-up volume spares, has to go here too, and a tagged
// can leaves both counters at zero.
TEST_F(LevelObjectsTest, TheBonusStageVolumeRemovesEverythingAndCountsNothing) {
  open({.extra = R"({ "name": "Bonus Volume", "position": [0, 3, 0], "scale": 2, "components": [
      { "type": "BoxCollider", "isTrigger": true }, { "type": "bonouseStageCleaner" } ] })"});
  std::vector<tt::Ref<tt::GameObject>> dropped;
  for (const char* tag : {"cane", "Untagged", "Player"}) {
    tt::GameObject* g = object(engine, "hand", tag);
    g->transform().setPosition(tt::Vec3(0, 3, 0));
    // Without gravity the objects stay up in the bonus volume at height 3. Falling, they could
    // reach the ordinary cleaner near the floor, and its count for the can would spoil the zeros
    // below.
    g->addComponent<tt::Rigidbody>()->setUseGravity(false);
    g->addComponent<tt::SphereCollider>()->setRadius(0.1f);
    dropped.emplace_back(g);
  }
  frames(3);
  for (auto& r : dropped) EXPECT_FALSE(r);
  EXPECT_EQ(health().canCount, 0);
  EXPECT_EQ(health().scoreCount, 0);
}

// Two balls fly into a floating bomb from both sides and reach it in the same physics step.
TEST_F(LevelObjectsTest, ABombHitByTheBallAndASplitPartInOneStepExplodesOnce) {
  // The set-up is mirrored about x = 0 so that both contacts fall in one step. The bomb's box is
  // 0.9 x 0.3 = 0.27 wide, so each ball has 0.6 - 0.135 - 0.15 = 0.315 to go, about 0.063 s at
  // speed 5. Moving one ball or changing its speed alone would pull the contacts apart.
  open({.extra = R"(
      { "name": "Bomb", "id": "bomb", "tag": "cane", "position": [0, 4, 0], "scale": [0.3, 0.2, 0.3], "components": [
          { "type": "MeshRenderer", "mesh": "cylinder", "texture": "bomb" },
          { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider", "size": [0.9, 2, 0.9] },
          { "type": "canBomb", "blastParticle": "@blast" } ],
        "children": [ { "name": "Fuse", "components": [ { "type": "MeshRenderer", "mesh": "cylinder" } ] } ] },
      { "name": "Ball A", "tag": "Player", "position": [-0.6, 4, 0], "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider", "radius": 0.15 } ] },
      { "name": "Ball B", "tag": "subPlayer", "position": [0.6, 4, 0], "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider", "radius": 0.15 } ] })"});
  tt::GameObject* bombObj = engine.find("Bomb");
  auto* bomb = bombObj->getComponent<canBomb>();
  tt::Ref<tt::GameObject> bombRef(bombObj);
  engine.find("Ball A")->getComponent<tt::Rigidbody>()->setVelocity(tt::Vec3(5, 0, 0));
  engine.find("Ball B")->getComponent<tt::Rigidbody>()->setVelocity(tt::Vec3(-5, 0, 0));
  const int before = voices();
  run(0.3);
  // i counts touches, not explosions: the second ball raises it to 2 while the checks below still
  // find a single blast.
  EXPECT_EQ(bomb->i, 2) << "both touched it";
  EXPECT_EQ(health().canCount, 1) << "one fallen can";
  EXPECT_EQ(health().scoreCount, 0) << "and no point";
  EXPECT_EQ(voices(), before + 1) << "one blast";
  int blasts = 0;
  // A template can carry the same name as its copies, so templates are left out and the live
  // blasts counted.
  for (auto& o : engine.objects()) blasts += (o->name == "Blast" && !o->isTemplate()) ? 1 : 0;
  EXPECT_EQ(blasts, 1);
  EXPECT_FALSE(bomb->canRender->enabled());
  EXPECT_FALSE(bomb->planeRender->enabled());
  EXPECT_FALSE(bomb->col->enabled());
  // The blast comes at about 0.06 s, so the removal is due near 1.26 s. The two checks stand on
  // either side of it: 0.3 + 0.8 = 1.1 s, still there, and 1.3 s, gone.
  run(0.8);
  EXPECT_TRUE(bombRef) << "it goes 1.2 s after the blast";
  run(0.2);
  EXPECT_FALSE(bombRef);
}

TEST_F(LevelObjectsTest, OnlyBallsSetOffABomb) {
  open({.extra = R"({ "name": "Bomb", "tag": "cane", "components": [
      { "type": "MeshRenderer", "mesh": "cylinder" }, { "type": "BoxCollider" }, { "type": "canBomb" } ] })"});
  auto* bomb = engine.find("Bomb")->getComponent<canBomb>();
  // The handler is called directly, so the things need neither colliders nor a physics step. The
  // list includes the bomb's own tag: another can knocked against it must not set it off.
  for (const char* tag : {"cane", "wall", "lift", "Untagged"}) bomb->OnCollisionEnter(from(*object(engine, "Thing", tag)));
  EXPECT_EQ(bomb->i, 0);
  EXPECT_TRUE(bomb->canRender->enabled());
  EXPECT_EQ(health().canCount, 0);
}

TEST_F(LevelObjectsTest, TheStopperGivesWayAfterSevenStepsOfBallContactAddedOverTouches) {
  open({.extra = R"({ "name": "Stopper", "components": [ { "type": "BoxCollider" }, { "type": "ballStoper" } ] })"});
  tt::GameObject* stopperObj = engine.find("Stopper");
  auto* stopper = stopperObj->getComponent<ballStoper>();
  tt::GameObject* ball = object(engine, "Ball", "Player");
  tt::GameObject* part = object(engine, "Part", "subPlayer");
  for (int k = 0; k < 3; ++k) stopper->OnCollisionStay(from(*ball));
  // Placed between two runs of three, this touch shows that a part neither adds to the count nor
  // resets it. Were it counted, the stopper would already be gone at the six-step check.
  stopper->OnCollisionStay(from(*part));  // the stopper waits for the ball only
  for (int k = 0; k < 3; ++k) stopper->OnCollisionStay(from(*ball));
  EXPECT_TRUE(stopperObj->activeSelf()) << "six steps";
  stopper->OnCollisionStay(from(*ball));
  EXPECT_FALSE(stopperObj->activeSelf()) << "the seventh";
  EXPECT_EQ(stopper->i, 0);
}

TEST_F(LevelObjectsTest, ASelfRemovingObjectLosesItsColliderAtAFifthOfASecondAndGoesAtItsTime) {
  struct Case {
    float life;
    double colliderOffAt;  // < 0: gone before that
  } cases[] = {{0, -1}, {0.1f, -1}, {0.5f, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    open({.extra = R"({ "name": "Spark", "position": [0, 5, 0], "components": [
        { "type": "BoxCollider" }, { "type": "DestroyMe", "DestroyTimeRat": )" + std::to_string(c.life) + " } ] }"});
    tt::GameObject* g = engine.find("Spark");
    // open has run at least one frame by the time it returns, so an object with no life cannot be
    // looked up any more.
    if (c.life == 0) {
      EXPECT_EQ(g, nullptr) << "gone at the end of its first frame";
      continue;
    }
    ASSERT_NE(g, nullptr);
    tt::Ref<tt::GameObject> ref(g);
    auto* me = g->getComponent<DestroyMe>();
    EXPECT_EQ(me->myCollider.get(), g->getComponent<tt::Collider>()) << "its own collider";
    // Stops 0.05 s short of the end of life. For 0.5 that is 0.45 s, past 0.2, so the collider
    // must be off; for 0.1 it is 0.05 s, and the collider is still on.
    run(c.life - 0.05);
    ASSERT_TRUE(ref);
    EXPECT_EQ(me->myCollider->enabled(), c.colliderOffAt < 0 || c.life - 0.05 < c.colliderOffAt);
    run(0.1);
    EXPECT_FALSE(ref);
  }
}

TEST_F(LevelObjectsTest, ACanRidesTheLiftItTouchesAndLetsGoWhenAnyContactEnds) {
  // The lifts have no colliders and the can no body: contacts are reported by hand, so each change
  // of parent can be tied to one call.
  open({.extra = R"({ "name": "Can", "tag": "cane", "position": [1, 2, 3], "components": [ { "type": "can" } ] },
                    { "name": "Lift A", "tag": "lift", "position": [0, 1, 0] },
                    { "name": "Lift B", "tag": "lift", "position": [5, 1, 0] },
                    { "name": "Shelf", "tag": "wall" })"});
  tt::GameObject* canObj = engine.find("Can");
  auto* c = canObj->getComponent<can>();
  tt::GameObject* a = engine.find("Lift A");
  tt::GameObject* b = engine.find("Lift B");
  c->OnCollisionEnter(from(*engine.find("Shelf")));
  EXPECT_EQ(canObj->transform().parent(), nullptr) << "only lifts carry cans";
  c->OnCollisionEnter(from(*a));
  EXPECT_EQ(canObj->transform().parent(), &a->transform());
  // Being taken by the lift left the can at its world height of 2, so raising the lift from 1 to
  // 1.5 must carry it to 2.5.
  a->transform().setPosition(tt::Vec3(0, 1.5f, 0));
  EXPECT_NEAR(canObj->transform().position().y, 2.5f, 1e-5) << "moves with it";
  c->OnCollisionEnter(from(*b));
  EXPECT_EQ(canObj->transform().parent(), &b->transform()) << "the second lift takes it";
  // The can rides B by now, yet the end of contact with A frees it: which lift is the parent makes
  // no difference.
  c->OnCollisionExit(from(*a));
  EXPECT_EQ(canObj->transform().parent(), nullptr) << "an end with either lets go";
  EXPECT_NEAR(canObj->transform().position().y, 2.5f, 1e-5) << "where it was";
}

}  // namespace
}  // namespace match_test
