// check-scenes' level rules on small levels, each broken in one way: the rules about several
// components and the level objects' own checks (their validate). The components the rules read
// by name are stood in for by components registered under their names with those fields; the
// ones that check themselves are the game's own.
#include "level_objects/cage_script.h"
#include "level_objects/can.h"
#include "level_objects/can_bomb.h"
#include "level_objects/lift.h"
#include "level_objects/magic_ball.h"
#include "level_objects/switch_script.h"
#include "match/level_rules.h"
#include "menus/tutorial_can.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_rules.h"
#include "platform/physics/register.h"
#include "platform/render/render_components.h"
#include "platform/ui/register.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Stands in for the game's controller: SetUp registers it as "GameManager", so a scene file
// creates it by that name and the rules read its fields by theirs. The JSON fills the references
// from "@id" strings.
struct Controller : tt::Component {
  std::vector<tt::Ref<tt::GameObject>> ballCount, Stars;
  tt::Ref<tt::GameObject> spawnPos, gameOverMenu, gameWinMenu, gamePauseMenu;
  float SpeedSliderValue = 0;
};
// Registered as "playerHealth". The defaults count only where a level leaves a field out; Level
// sets maxBall and totalCan itself. AfterBonouseStage and jumpBonouseStageInt are build indices,
// and the cases check them with the flag beside them switched on.
struct Tracker : tt::Component {
  int maxBall = 6, totalCan = 0, AfterBonouseStage = 0, jumpBonouseStageInt = 0;
  bool bonusStage = false, jumpBonouseStage = false;
};
// Registered as "playerRelease". Its maxBall is a second count of the balls, which has to agree
// with the one in Tracker unless the level is a bonus stage or a tutorial changes the terms.
struct Spawner : tt::Component {
  std::vector<tt::Prefab> releaseObj;
  int maxBall = 0;
  bool isTutorial = false;
};
struct Cleaner : tt::Component {
  bool isTutorial = false;
};
// Empty types for names whose presence on an object is enough here: Plain is registered as
// "ballThrow", Plain3 as "bonouseStageCleaner" and Plain4 as "ballCollEnter".
struct Plain : tt::Component {};
struct Plain3 : tt::Component {};
struct Plain4 : tt::Component {};
// Registered as "TimeLevelManager". releaseCan refers to templates, the other fields to objects in
// the scene, so a null entry in the list and a missing label are reported in different words.
struct Timed : tt::Component {
  std::vector<tt::Prefab> releaseCan;
  tt::Ref<tt::GameObject> TimeOverMenu, TimeText, HitCountWall, HitCountText, BestTxt;
};

Json ball(const std::string& name, const std::string& id = "") {
  // The order of the components is relied on: one case removes index 0 to take the body away, and
  // a component pushed later lands at index 3. The braces matter too: an inner pair makes an
  // object, and the list around those objects becomes the array.
  Json b = {{"name", name},
            {"tag", "Player"},
            {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}}, {{"type", "ballThrow"}}}}};
  // Without an id the ball is an ordinary child in the scene; with one, a spawner can name it as
  // "@ball".
  if (!id.empty()) b["id"] = id;
  return b;
}

Json panel(const std::string& id) {
  // Meets both demands on a panel, an Image and a first child. The triple braces make a list of
  // one object; with one pair fewer the library would read a bare object instead of a list.
  return {{"name", id}, {"id", id}, {"components", {{{"type", "Image"}}}}, {"children", {{{"name", "Box"}}}}};
}

// A level that keeps every rule: three balls, two cans and a bomb to win, its screen in a prefab.
struct Level {
  // The numbers agree with each other: maxBall is 3 on tracker and spawner, and totalCan 3 is two
  // objects tagged "cane" plus one canBomb. A case that changes one side must adjust the other or
  // expect a finding for it.
  Json scene = {
      {"objects",
       {{{"name", "Room"}, {"children", {{{"name", "Wall"}, {"tag", "wall"}, {"components", {{{"type", "BoxCollider"}}}}}}}},
        {{"name", "Cleaner"}, {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "gameCleaner"}}}}},
        {{"name", "Spot"}, {"id", "spot"}},
        {{"name", "Loop"},
         {"components",
          {{{"type", "playerHealth"}, {"id", "tracker"}, {"maxBall", 3}, {"totalCan", 3}},
           {{"type", "playerRelease"}, {"maxBall", 3}, {"releaseObj", {"@ball"}}}}},
         {"children", {ball("Ball")}}},
        {{"name", "Can 1"}, {"tag", "cane"}, {"components", {{{"type", "can"}}}}},
        {{"name", "Can 2"}, {"tag", "cane"}, {"components", {{{"type", "can"}}}}},
        {{"name", "Bomb"},
         {"components",
          {{{"type", "BoxCollider"}}, {{"type", "MeshRenderer"}}, {{"type", "canBomb"}, {"blastParticle", "@blast"}}}},
         {"children", {{{"name", "Top"}, {"components", {{{"type", "MeshRenderer"}}}}}}}},
        {{"include", "prefabs/ui.json"}, {"shared", true}}}},
      {"templates", {ball("Ball Template", "ball"), {{"name", "Blast"}, {"id", "blast"}}}}};
  // Kept apart from the scene so that it is written as its own file and findings can point into
  // it. Its three markers match maxBall 3, and "@spot" names an object declared in the level, not
  // here.
  Json ui = {
      {"objects",
       {{{"name", "Controller"},
         {"components",
          {{{"type", "GameManager"},
            {"ballCount", {"@m0", "@m1", "@m2"}},
            {"Stars", {"@s0", "@s1", "@s2"}},
            {"spawnPos", "@spot"},
            {"gameOverMenu", "@over"},
            {"gameWinMenu", "@win"},
            {"gamePauseMenu", "@pause"}}}}},
        {{"name", "Canvas"},
         {"children",
          {{{"name", "m0"}, {"id", "m0"}}, {{"name", "m1"}, {"id", "m1"}}, {{"name", "m2"}, {"id", "m2"}},
           {{"name", "s0"}, {"id", "s0"}}, {{"name", "s1"}, {"id", "s1"}}, {{"name", "s2"}, {"id", "s2"}},
           panel("over"), panel("win"), panel("pause")}}}}}};

  // Returns a reference into the JSON, so callers edit the level in place. It looks at the
  // top-level objects of both files and not at children, and gives the first match. Adding to the
  // same list can move its elements, so a reference must not be kept across a push_back.
  Json& object(const std::string& name) {
    for (Json* list : {&scene["objects"], &ui["objects"]})
      for (Json& o : *list)
        if (o.value("name", "") == name) return o;
    // A misspelt name in a case throws here, so it cannot pass as a level that was changed.
    throw std::runtime_error("no object " + name);
  }
  // Gives the first component of that type on a top-level object, again for editing in place. The
  // parameter hides the method of the same name, hence the this-> in the loop.
  Json& component(const std::string& object, const std::string& type) {
    for (Json& c : this->object(object)["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error("no component " + type);
  }
};

// Serves for both what is found and what is expected. object is the path from the root, as in
// "Loop/Ball"; field is "type.field", with an index for a list entry, and empty when the finding
// is about the object itself. On the expected side message needs to be just a part of the real
// text.
struct Expected {
  std::string object, field, message;
};

class LevelRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is global to the process, while SetUp runs before each test, so the same names
    // are registered again for each one.
    tt::Registry& r = tt::Registry::global();
    tt::registerPhysicsComponents(r);
    tt::registerRenderComponents(r);
    tt::registerUIComponents(r);
    r.add<Controller>("GameManager")
        .field("ballCount", &Controller::ballCount)
        .field("Stars", &Controller::Stars)
        .field("spawnPos", &Controller::spawnPos)
        .field("gameOverMenu", &Controller::gameOverMenu)
        .field("gameWinMenu", &Controller::gameWinMenu)
        .field("gamePauseMenu", &Controller::gamePauseMenu)
        .field("SpeedSliderValue", &Controller::SpeedSliderValue);
    r.add<Tracker>("playerHealth")
        .field("maxBall", &Tracker::maxBall)
        .field("totalCan", &Tracker::totalCan)
        .field("bonusStage", &Tracker::bonusStage)
        .field("AfterBonouseStage", &Tracker::AfterBonouseStage)
        .field("jumpBonouseStage", &Tracker::jumpBonouseStage)
        .field("jumpBonouseStageInt", &Tracker::jumpBonouseStageInt);
    r.add<Spawner>("playerRelease")
        .field("releaseObj", &Spawner::releaseObj)
        .field("maxBall", &Spawner::maxBall)
        .field("isTutorial", &Spawner::isTutorial);
    r.add<Cleaner>("gameCleaner").field("isTutorial", &Cleaner::isTutorial);
    // This is the game's own class, as are can, tutorialCan, lift, cageScript, switchScript and
    // magicBall, because the cases also cover what these components check about themselves.
    r.add<canBomb>("canBomb");
    r.add<Plain>("ballThrow");
    r.add<can>("can");
    r.add<Plain3>("bonouseStageCleaner");
    r.add<Plain4>("ballCollEnter");
    r.add<tutorialCan>("tutorialCan");
    r.add<Timed>("TimeLevelManager")
        .field("releaseCan", &Timed::releaseCan)
        .field("TimeOverMenu", &Timed::TimeOverMenu)
        .field("TimeText", &Timed::TimeText)
        .field("HitCountWall", &Timed::HitCountWall)
        .field("HitCountText", &Timed::HitCountText)
        .field("BestTxt", &Timed::BestTxt);
    r.add<lift>("lift");
    r.add<cageScript>("cageScript");
    r.add<switchScript>("switchScript");
    r.add<magicBall>("magicBall");
    // The process id keeps two runs at the same time apart. Tests within one run share the path,
    // which works because each removes the folder when it ends.
    dir = fs::temp_directory_path() / ("tt_rules_" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Loads the level and runs its components' checks and the rules, as check-scenes does; the
  // findings as (object, field, message).
  std::vector<Expected> check(const Level& l, std::vector<std::string>* lines = nullptr) {
    // Both files are written with the indentation of 2 that the line-number tests use when they
    // dump the same JSON again. The temporary stream closes at the end of the statement, so the
    // text is on disk before the load.
    std::ofstream(dir / "level.json") << l.scene.dump(2);
    std::ofstream(dir / "prefabs/ui.json") << l.ui.dump(2);
    tt::LoadedScene s;
    tt::DataError err;
    // EXPECT rather than ASSERT, since ASSERT can only return from a void function and this one
    // returns the findings.
    EXPECT_TRUE(tt::loadSceneFile(engine, (dir / "level.json").string(), s, err)) << err.str();
    // The 3 goes with the build-list cases, where index 3 is refused because the list runs from 0
    // to 2.
    tt::SceneCheck c(engine, s, (dir / "level.json").string(), 1, 3);
    // The components' own checks run before the level rules, and the findings keep that order. The
    // table compares them by position, so swapping the two calls could upset cases that expect
    // more than one.
    tt::validateComponents(c);
    checkLevelRules(c);
    std::vector<Expected> out;
    for (const tt::SceneFinding& f : c.findings) {
      std::string path;
      // A finding points at an object or at a component. The second cast is unchecked and relies
      // on there being no third kind; a component is reported under the path of its object.
      if (auto* g = dynamic_cast<const tt::GameObject*>(f.where)) path = g->path();
      else path = static_cast<const tt::Component*>(f.where)->gameObject().path();
      out.push_back({path, f.field, f.message});
      // Filled in step with the result, so lines[i] is the full text, with file and line, of
      // finding i.
      if (lines) lines->push_back(c.describe(f));
    }
    // The findings point into these objects, so paths and descriptions are taken before they go.
    // The engine outlives the call and the table runs all its cases on one, so without this the
    // objects of one case would still be there in the next.
    for (tt::GameObject* g : s.roots) engine.destroyImmediate(g);
    for (tt::GameObject* g : s.templates) engine.destroyImmediate(g);
    return out;
  }

  tt::Engine engine;
  fs::path dir;
};

// The cases below start from this same level and compare the exact number of findings, so a
// finding here would show up in them as well.
TEST_F(LevelRulesTest, AWellMadeLevelHasNoFindings) {
  EXPECT_TRUE(check(Level{}).empty());
}

// Adds the timed mode's controller on an object of that tag, its labels and its time-over panel.
void timedMode(Level& l, const std::string& tag = "GameController") {
  // Far more than the 3 cans in the scene. The case that uses this mode unchanged expects no
  // finding, which shows that the can count is not held against a level whose cans come from
  // templates.
  l.component("Loop", "playerHealth")["totalCan"] = 50;
  Json timer = {{"name", "Timer"},
                {"components",
                 {{{"type", "TimeLevelManager"},
                   {"releaseCan", {"@blast"}},
                   {"TimeOverMenu", "@timeOver"},
                   {"TimeText", "@clock"},
                   {"HitCountWall", "@hits"},
                   {"HitCountText", "@count"},
                   {"BestTxt", "@best"}}}}};
  // An empty tag leaves the key out, and the loaded object then reports itself as "Untagged".
  if (!tag.empty()) timer["tag"] = tag;
  l.scene["objects"].push_back(timer);
  for (const char* label : {"clock", "hits", "count", "best"}) l.scene["objects"].push_back({{"name", label}, {"id", label}});
  // Added at the top level, unlike the panels under Canvas, so object() can find it by name.
  l.scene["objects"].push_back(panel("timeOver"));
}

// Adds a lift, a cage with its switch, and makes the ball template a split ball.
void movingParts(Level& l) {
  // The lift names itself as the platform to move, and so does the cage below; both travel to the
  // shared object "end".
  l.scene["objects"].push_back(
      {{"name", "Lift"}, {"id", "lift"}, {"components", {{{"type", "lift"}, {"platFormTran", "@lift"}, {"targetTran", "@end"}}}}});
  l.scene["objects"].push_back({{"name", "End"}, {"id", "end"}});
  l.scene["objects"].push_back({{"name", "Cage"},
                                {"id", "cage"},
                                {"components", {{{"type", "cageScript"}, {"platFormTran", "@cage"}, {"targetTran", "@end"}}}}});
  l.scene["objects"].push_back({{"name", "Pressed"}, {"id", "pressed"}, {"active", false}});
  // The collider is left as a solid one, since the ball has to hit it, and theCage lists the cage,
  // which would otherwise be reported as started by no switch.
  l.scene["objects"].push_back(
      {{"name", "Switch"},
       {"components", {{{"type", "BoxCollider"}}, {{"type", "switchScript"}, {"switchOff", "@pressed"}, {"theCage", {"@cage"}}}}}});
  // This refers into the templates array, and the push_back calls in the loop below may move its
  // elements, so the ball is finished before the parts are added.
  Json& ball = l.scene["templates"][0];
  // Lands at index 3, after the three components ball() gives, and a case below reaches it by that
  // index.
  ball["components"].push_back({{"type", "magicBall"},
                                {"magicBallLeft", "@left"},
                                {"magicBallRight", "@right"},
                                {"leftPos", "@leftAt"},
                                {"rightPos", "@rightAt"}});
  ball["children"] = {{{"name", "Left At"}, {"id", "leftAt"}}, {{"name", "Right At"}, {"id", "rightAt"}}};
  // The templates are then 0 the ball, 1 the blast, 2 the left part and 3 the right part; cases
  // below use 2 and 3 directly.
  for (const char* side : {"Left", "Right"})
    l.scene["templates"].push_back(
        {{"name", std::string(side) + " Part"},
         {"id", side[0] == 'L' ? "left" : "right"},
         {"tag", "subPlayer"},
         {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}}}}});
}

TEST_F(LevelRulesTest, EachBrokenLevelNamesTheObjectAndField) {
  struct Case {
    const char* what;
    // Gets a fresh well-made level and changes it. findings lists what must be reported, in order
    // and with nothing besides; an empty list means the change is allowed.
    std::function<void(Level&)> breakIt;
    std::vector<Expected> findings;
  };
  const Case cases[] = {
      {"a marker short", [](Level& l) { l.component("Controller", "GameManager")["ballCount"].erase(2); },
       {{"Controller", "GameManager.ballCount", "needs a marker for each of the 3 balls the tracker counts (playerHealth.maxBall); has 2"}}},
      {"a marker too many", [](Level& l) { l.component("Controller", "GameManager")["ballCount"].push_back("@s0"); },
       {{"Controller", "GameManager.ballCount", "has 4 markers for 3 balls"}}},
      {"a marker that names nothing", [](Level& l) { l.component("Controller", "GameManager")["ballCount"][1] = nullptr; },
       {{"Controller", "GameManager.ballCount[1]", "names no object"}}},
      {"a bonus stage counts no ball, so needs no marker",
       [](Level& l) {
         // No markers against a maxBall of 3 would be a finding in an ordinary level; the flag set
         // next is what makes it acceptable.
         l.component("Controller", "GameManager")["ballCount"] = Json::array();
         l.component("Loop", "playerHealth")["bonusStage"] = true;
       },
       {}},
      {"two stars", [](Level& l) { l.component("Controller", "GameManager")["Stars"].erase(0); },
       {{"Controller", "GameManager.Stars", "needs three stars, has 2"}}},
      {"the spawner hands out another number of balls",
       [](Level& l) { l.component("Loop", "playerRelease")["maxBall"] = 4; },
       {{"Loop", "playerRelease.maxBall", "hands out 4 balls while playerHealth.maxBall counts 3"}}},
      {"the tutorial's spawner hands out balls without limit",
       [](Level& l) {
         l.component("Loop", "playerRelease")["isTutorial"] = true;
         // The clean-up volume has to be marked as well, or the finding of the next case would
         // appear here.
         l.component("Cleaner", "gameCleaner")["isTutorial"] = true;
       },
       {}},
      {"the tutorial's cans would score",
       [](Level& l) { l.component("Loop", "playerRelease")["isTutorial"] = true; },
       {{"Cleaner", "gameCleaner.isTutorial", "is false in the tutorial"}}},
      {"more cans to win than the level holds", [](Level& l) { l.component("Loop", "playerHealth")["totalCan"] = 4; },
       {{"Loop", "playerHealth.totalCan",
         "the level is won after 4 cans fall, but it holds 3 (2 tagged \"cane\", 1 canBomb)"}}},
      {"a bomb tagged \"cane\" counts once, by its blast or by its fall",
       [](Level& l) {
         // Three objects are now tagged "cane" and one of them is also a canBomb. Counted twice,
         // the bomb would bring the total to 4, equal to totalCan, and nothing would be reported;
         // counted once it gives 3, which is too few.
         l.object("Bomb")["tag"] = "cane";
         l.component("Loop", "playerHealth")["totalCan"] = 4;
       },
       {{"Loop", "playerHealth.totalCan", "the level is won after 4 cans fall, but it holds 3 (3 tagged \"cane\""}}},
      {"no clean-up volume", [](Level& l) { l.object("Cleaner")["components"].erase(1); },
       {{"Loop", "", "the level has no clean-up volume (gameCleaner or bonouseStageCleaner)"}}},
      {"a clean-up volume that counts no can",
       [](Level& l) { l.object("Cleaner")["components"][1]["type"] = "bonouseStageCleaner"; },
       {{"Loop", "playerHealth.totalCan", "only bonouseStageCleaner volumes, which count no can"}}},
      {"a clean-up volume that is not a trigger",
       [](Level& l) { l.object("Cleaner")["components"][0].erase("isTrigger"); },
       {{"Cleaner", "", "gameCleaner needs a trigger collider on its object"}}},
      {"the first ball untagged", [](Level& l) { l.object("Loop")["children"][0].erase("tag"); },
       {{"Loop/Ball", "", "the first ball is tagged \"Untagged\"; balls are tagged \"Player\""}}},
      {"a ball template without a body",
       [](Level& l) { l.scene["templates"][0]["components"].erase(0); },
       {{"Ball Template", "", "the ball template Ball Template needs a Rigidbody and a collider"}}},
      {"a spawner with no template", [](Level& l) { l.component("Loop", "playerRelease")["releaseObj"] = Json::array(); },
       {{"Loop", "playerRelease.releaseObj", "needs at least one ball template"}}},
      {"a can tagged in capitals",
       [](Level& l) {
         l.object("Can 1")["tag"] = "Cane";
         // Without the tag "cane" the first can no longer counts, which leaves one can and the
         // bomb. Lowering the goal to 2 keeps the can count out of the findings.
         l.component("Loop", "playerHealth")["totalCan"] = 2;
       },
       {{"Can 1", "", "a can is tagged \"Cane\"; cans are tagged \"cane\""},
        {"Can 1", "", "is tagged \"Cane\"; the game looks for \"cane\""}}},
      {"no walls", [](Level& l) { l.object("Room")["children"][0]["tag"] = "Untagged"; },
       {{"Loop", "", "no object is tagged \"wall\""}}},
      {"no throw spot", [](Level& l) { l.component("Controller", "GameManager").erase("spawnPos"); },
       {{"Controller", "GameManager.spawnPos", "is not set"}}},
      {"a panel without its background",
       [](Level& l) {
         // The panel is a child of Canvas, where object() does not look, so the children are
         // searched by hand. It keeps its first child and loses just the Image.
         for (Json& o : l.object("Canvas")["children"])
           if (o["name"] == "over") o.erase("components");
       },
       {{"Controller", "GameManager.gameOverMenu", "the panel Canvas/over needs an Image (its background) and a first child"}}},
      {"a bomb without its blast", [](Level& l) { l.component("Bomb", "canBomb").erase("blastParticle"); },
       {{"Bomb", "canBomb.blastParticle", "is not set"}}},
      {"a bomb without its top", [](Level& l) { l.object("Bomb").erase("children"); },
       {{"Bomb", "", "a bomb needs a BoxCollider, a MeshRenderer and a first child with a MeshRenderer"}}},
      {"a bonus stage leading past the build list",
       [](Level& l) {
         l.component("Loop", "playerHealth")["bonusStage"] = true;
         // One past the last index of a build list of three scenes; the next case takes -1, just
         // below the first.
         l.component("Loop", "playerHealth")["AfterBonouseStage"] = 3;
       },
       {{"Loop", "playerHealth.AfterBonouseStage", "build index 3 is not in the build list (0 to 2)"}}},
      {"a jump to a scene that is not there",
       [](Level& l) {
         l.component("Loop", "playerHealth")["jumpBonouseStage"] = true;
         l.component("Loop", "playerHealth")["jumpBonouseStageInt"] = -1;
       },
       {{"Loop", "playerHealth.jumpBonouseStageInt", "build index -1 is not in the build list"}}},
      {"a tutorial without its hand and its volume",
       [](Level& l) { l.object("Can 1")["components"].push_back({{"type", "tutorialCan"}, {"tutHand4", true}}); },
       {{"Can 1", "", "tutorial cans point the object named \"hand\" at the next can; there is none"},
        {"Can 1", "", "a tutorial can goes on when it enters a trigger tagged \"NextCan\""}}},
      {"a tutorial can on two steps, its next can not set",
       [](Level& l) {
         // Two flags are set where one is allowed. can3 is given a target and can4 is not, so the
         // second finding names can4 alone.
         l.object("Can 1")["components"].push_back(
             {{"type", "tutorialCan"}, {"tutHand2", true}, {"tutHand3", true}, {"can3", "@spot"}});
         // The hand and the "NextCan" trigger are what the case before reports as missing; with
         // both present, just the two findings about the can's own fields remain.
         l.scene["objects"].push_back({{"name", "hand"}});
         l.scene["objects"].push_back({{"name", "Bin"}, {"tag", "NextCan"},
                                       {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}});
       },
       {{"Can 1", "tutorialCan.tutHand1", "exactly one of tutHand1 to tutHand4 is set on a tutorial can; 2 are"},
        {"Can 1", "tutorialCan.can4", "is not set; step 2 shows or hides it"}}},
      {"the timed mode's cans come from templates", [](Level& l) { timedMode(l); }, {}},
      {"the timed mode's controller untagged", [](Level& l) { timedMode(l, ""); },
       {{"Timer", "", "the TimeLevelManager's object is tagged \"GameController\", not \"Untagged\""}}},
      {"the timed mode without its clock and its best, one of its cans unnamed",
       [](Level& l) {
         timedMode(l);
         l.component("Timer", "TimeLevelManager").erase("TimeText");
         l.component("Timer", "TimeLevelManager").erase("BestTxt");
         // timedMode already put one template in the list, so the null entry is reported as index
         // 1.
         l.component("Timer", "TimeLevelManager")["releaseCan"].push_back(nullptr);
       },
       {{"Timer", "TimeLevelManager.TimeText", "is not set"},
        {"Timer", "TimeLevelManager.BestTxt", "is not set"},
        {"Timer", "TimeLevelManager.releaseCan[1]", "names no template"}}},
      {"a time-over panel without its content",
       [](Level& l) {
         timedMode(l);
         l.object("timeOver").erase("children");
       },
       {{"Timer", "TimeLevelManager.TimeOverMenu", "the panel timeOver needs an Image (its background) and a first child"}}},
      {"a lift, a cage with its switch and a split ball as they should be", movingParts, {}},
      {"a lift without its far end",
       [](Level& l) {
         movingParts(l);
         l.component("Lift", "lift").erase("targetTran");
       },
       {{"Lift", "lift.targetTran", "is not set, so the platform would travel to the world's origin"}}},
      {"a cage that moves nothing, its switch starting no cage",
       [](Level& l) {
         movingParts(l);
         l.component("Cage", "cageScript").erase("platFormTran");
         // Emptying the list causes two findings: one on the switch, which starts nothing, and one
         // on the cage, which no switch starts any more. The missing platFormTran is the third.
         l.component("Switch", "switchScript")["theCage"] = Json::array();
       },
       {{"Cage", "cageScript.platFormTran", "is not set, so nothing moves"},
        {"Switch", "switchScript.theCage", "starts no cage"},
        {"Cage", "", "no switch starts this cage"}}},
      {"a switch the ball cannot press, one of its cages unnamed",
       [](Level& l) {
         movingParts(l);
         l.component("Switch", "BoxCollider")["isTrigger"] = true;
         // The valid entry at index 0 stays, so the cage still has its switch and only the null at
         // index 1 is reported.
         l.component("Switch", "switchScript")["theCage"].push_back(nullptr);
       },
       {{"Switch", "", "a switch needs a collider that is not a trigger, or the ball never presses it"},
        {"Switch", "switchScript.theCage[1]", "names no cage"}}},
      {"a split ball without its right marker, its left part tagged as a ball",
       [](Level& l) {
         movingParts(l);
         // Index 3 is the magicBall that movingParts appended, and template 2 in the next line is
         // the left part.
         l.scene["templates"][0]["components"][3].erase("rightPos");
         l.scene["templates"][2]["tag"] = "Player";
       },
       {{"Ball Template", "magicBall.rightPos", "is not set, so that part of the split is never made"},
        {"Left Part", "", "a split ball's part is tagged \"Player\"; parts are tagged \"subPlayer\""}}},
      {"a cage no switch starts beside one that moves from the start",
       [](Level& l) {
         movingParts(l);
         // Neither of the two added cages is listed by a switch. This one lacks moveIs and is
         // reported; the one after it sets moveIs and must not be.
         l.scene["objects"].push_back({{"name", "Locked"},
                                       {"id", "locked"},
                                       {"components", {{{"type", "cageScript"}, {"platFormTran", "@locked"}, {"targetTran", "@end"}}}}});
         l.scene["objects"].push_back(
             {{"name", "Running"},
              {"id", "running"},
              {"components",
               {{{"type", "cageScript"}, {"platFormTran", "@running"}, {"targetTran", "@end"}, {"moveIs", true}}}}});
       },
       {{"Locked", "", "no switch starts this cage (switchScript.theCage) and it does not move from the start"}}},
      {"a switch without its pressed look",
       [](Level& l) {
         movingParts(l);
         l.component("Switch", "switchScript").erase("switchOff");
       },
       {{"Switch", "switchScript.switchOff", "is not set, so a pressed switch vanishes"}}},
      {"a lift on a body that falls, a cage on a kinematic one",
       [](Level& l) {
         movingParts(l);
         // A plain Rigidbody on the lift is reported, while the kinematic one on the cage is not,
         // so the case covers both sides of the rule.
         l.object("Lift")["components"].push_back({{"type", "Rigidbody"}});
         l.object("Cage")["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
       },
       {{"Lift", "lift.platFormTran", "Lift has a Rigidbody that is not kinematic"}}},
      {"a split ball's part without a body",
       [](Level& l) {
         movingParts(l);
         l.scene["templates"][3].erase("components");
       },
       {{"Right Part", "", "a split ball's part needs a Rigidbody and a collider"}}},
  };
  for (const Case& c : cases) {
    Level l;
    c.breakIt(l);
    const std::vector<Expected> got = check(l);
    // Stops the whole test at a wrong count, so the loop below can index both lists without
    // running past the shorter one. The first message is added only when there is one to show.
    ASSERT_EQ(got.size(), c.findings.size()) << c.what << (got.empty() ? "" : ": first is " + got[0].message);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].object, c.findings[i].object) << c.what;
      EXPECT_EQ(got[i].field, c.findings[i].field) << c.what;
      // A search for a part of the text, so a case can leave out the tail of a long message;
      // object and field must match exactly.
      EXPECT_NE(got[i].message.find(c.findings[i].message), std::string::npos) << c.what << ": " << got[i].message;
    }
  }
}

TEST_F(LevelRulesTest, AFindingInAPrefabNamesThePrefabAndTheLine) {
  Level l;
  l.component("Controller", "GameManager")["Stars"].erase(0);
  std::vector<std::string> lines;
  // The count is asserted before lines[0] is read.
  ASSERT_EQ(check(l, &lines).size(), 1u);
  // The line of "Stars" in the prefab as written.
  const std::string text = l.ui.dump(2);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("\"Stars\""), '\n'));
  EXPECT_NE(lines[0].find("prefabs/ui.json:" + std::to_string(line) +
                          ": object \"Controller\": field \"GameManager.Stars\": needs three stars"),
            std::string::npos)
      << lines[0];
}

TEST_F(LevelRulesTest, AValueALevelOverridesIsFoundOnTheOverridesLine) {
  Level l;
  // The tracker keeps its own totalCan of 3 in the objects list, and the override raises it to 9
  // on loading. The level holds 3 cans, so the value that breaks the rule is the one in the
  // override.
  l.scene["overrides"] = {{{"on", "@tracker"}, {"type", "playerHealth"}, {"totalCan", 9}}};
  std::vector<std::string> lines;
  ASSERT_EQ(check(l, &lines).size(), 1u);
  const std::string text = l.scene.dump(2);
  // The value is part of the search, since the key also stands on the tracker with a 3. The single
  // space after the colon is how dump(2) writes a pair.
  const size_t at = text.find("\"totalCan\": 9");
  ASSERT_NE(at, std::string::npos);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
  // The finding still names the object "Loop", but the line must be that of the override, where a
  // maintainer has to change the number.
  EXPECT_NE(lines[0].find("level.json:" + std::to_string(line) + ": object \"Loop\": field \"playerHealth.totalCan\""),
            std::string::npos)
      << lines[0];
}

}  // namespace
