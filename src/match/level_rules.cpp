#include "match/level_rules.h"

#include "platform/core/scene_rules.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using tt::Component;
using tt::GameObject;
using tt::SceneCheck;

namespace {

const char* const kKnownTags[] = {"Player", "subPlayer", "cane", "wall", "lift", "GameController", "NextCan",
                                  "MainCamera", "Untagged"};

bool sameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

Component* componentNamed(const GameObject& g, const std::string& type) { return g.getComponentByTypeName(type); }

bool hasCollider(const GameObject& g, bool* trigger = nullptr) {
  bool found = false;
  for (auto& c : g.components())
    if (c->type() && c->type()->name.ends_with("Collider")) {
      found = true;
      if (trigger && tt::boolField(*c, "isTrigger")) *trigger = true;
    }
  return found;
}

GameObject* objectRef(Component& c, const std::string& field, size_t i = 0) {
  return dynamic_cast<GameObject*>(tt::refField(c, field, i));
}

std::string n(int64_t v) { return std::to_string(v); }

// A ball, placed or a template: tagged "Player", with a rigid body, a collider and its throw.
void checkBall(SceneCheck& c, GameObject& ball, const std::string& what) {
  if (ball.tag != "Player")
    c.report(&ball, "", what + " is tagged \"" + ball.tag + "\"; balls are tagged \"Player\"");
  if (!componentNamed(ball, "Rigidbody") || !hasCollider(ball))
    c.report(&ball, "", what + " needs a Rigidbody and a collider");
  if (!componentNamed(ball, "ballThrow")) c.report(&ball, "", what + " has no ballThrow, so it cannot be thrown");
}

// Marker, star and panel lists: every entry names an object.
void checkEntries(SceneCheck& c, Component& gm, const std::string& field) {
  for (size_t i = 0; i < tt::listSize(gm, field); ++i)
    if (!tt::refField(gm, field, i))
      c.report(&gm, "GameManager." + field + "[" + std::to_string(i) + "]", "names no object");
}

void checkPanel(SceneCheck& c, Component& gm, const std::string& field) {
  GameObject* p = objectRef(gm, field);
  if (!p) return;  // reported with the other empty references
  if (!componentNamed(*p, "Image") || p->transform().children().empty())
    c.report(&gm, "GameManager." + field,
             "the panel " + p->path() + " needs an Image (its background) and a first child (its content)");
}

}  // namespace

void checkLevelRules(SceneCheck& c) {
  const std::vector<Component*> trackers = c.components("playerHealth");
  if (trackers.empty()) return;
  Component& health = *trackers[0];
  GameObject& loop = health.gameObject();
  for (size_t i = 1; i < trackers.size(); ++i)
    c.report(trackers[i], "", "a level holds one playerHealth; the first is on " + loop.path());

  const bool timed = !c.components("TimeLevelManager").empty();
  const bool bonus = tt::boolField(health, "bonusStage") || !c.components("ballCollEnter").empty();
  const int64_t maxBall = tt::intField(health, "maxBall", 6);
  if (maxBall < 1) c.report(&health, "playerHealth.maxBall", "a level needs at least one ball, not " + n(maxBall));

  // The spawner, on the tracker's object, with the first ball as its first child.
  Component* spawner = componentNamed(loop, "playerRelease");
  bool tutorial = false;
  if (!spawner) {
    c.report(&loop, "", "the object with playerHealth needs the ball spawner playerRelease beside it");
  } else {
    tutorial = tt::boolField(*spawner, "isTutorial");
    const int64_t handedOut = tt::intField(*spawner, "maxBall");
    if (!tutorial && handedOut != maxBall)
      c.report(spawner, "playerRelease.maxBall",
               "hands out " + n(handedOut) + " balls while playerHealth.maxBall counts " + n(maxBall));
    const size_t kinds = tt::listSize(*spawner, "releaseObj");
    if (kinds == 0) c.report(spawner, "playerRelease.releaseObj", "needs at least one ball template");
    for (size_t i = 0; i < kinds; ++i) {
      auto* t = objectRef(*spawner, "releaseObj", i);
      if (!t) c.report(spawner, "playerRelease.releaseObj[" + std::to_string(i) + "]", "names no template");
      else checkBall(c, *t, "the ball template " + t->path());
    }
    if (loop.transform().children().empty())
      c.report(spawner, "", "the spawner's first child is the level's first ball; it has none");
    else
      checkBall(c, loop.transform().children()[0]->gameObject(), "the first ball");
  }
  // Other balls placed in the scene (the spawner's first child was checked above).
  for (Component* t : c.components("ballThrow"))
    if (t->gameObject().tag != "Player" &&
        !(spawner && !loop.transform().children().empty() && &loop.transform().children()[0]->gameObject() == &t->gameObject()))
      c.report(&t->gameObject(), "", "a ball is tagged \"" + t->gameObject().tag + "\"; balls are tagged \"Player\"");

  // The level controller and its screen.
  const std::vector<Component*> managers = c.components("GameManager");
  if (managers.empty()) c.report(&loop, "", "the level has no GameManager");
  for (size_t i = 1; i < managers.size(); ++i)
    c.report(managers[i], "", "a level holds one GameManager; the first is on " + managers[0]->gameObject().path());
  if (!managers.empty()) {
    Component& gm = *managers[0];
    // Markers for balls 0 to maxBall - 1; the extra ball hides the last one again, so a row
    // longer than the balls would leave the real last marker shown.
    const int64_t markers = static_cast<int64_t>(tt::listSize(gm, "ballCount"));
    if (!bonus && markers < maxBall)
      c.report(&gm, "GameManager.ballCount",
               "needs a marker for each of the " + n(maxBall) + " balls the tracker counts (playerHealth.maxBall); has " +
                   n(markers));
    else if (!bonus && markers > maxBall)
      c.report(&gm, "GameManager.ballCount",
               "has " + n(markers) + " markers for " + n(maxBall) +
                   " balls: the extra ball would hide a marker no ball shows");
    checkEntries(c, gm, "ballCount");
    if (tt::listSize(gm, "Stars") != 3)
      c.report(&gm, "GameManager.Stars", "needs three stars, has " + n(static_cast<int64_t>(tt::listSize(gm, "Stars"))));
    checkEntries(c, gm, "Stars");
    // Every screen element the controller uses is set in the scene.
    if (gm.type())
      for (const tt::FieldDesc& f : gm.type()->fields) {
        if (f.list || !(f.kind == tt::FieldKind::Object || f.kind == tt::FieldKind::Component)) continue;
        if (!tt::refField(gm, f.name)) c.report(&gm, "GameManager." + f.name, "is not set");
      }
    for (const char* panel : {"gameOverMenu", "gameWinMenu", "gamePauseMenu"}) checkPanel(c, gm, panel);
  }

  // Cans: no more falls to win than the level can give (the timed mode releases its cans). A bomb
  // tagged "cane" is one fall, by its blast or by the volume, so it is counted with the cans;
  // `loose` are the other bombs, which only their blast counts (the volume removes them uncounted).
  int64_t cans = 0, bombs = 0, loose = 0;
  for (GameObject* g : c.objects()) {
    if (g->tag == "cane") ++cans;
    if (componentNamed(*g, "canBomb")) {
      ++bombs;
      if (g->tag != "cane") ++loose;
    }
  }
  const int64_t totalCan = tt::intField(health, "totalCan");
  if (totalCan < 0)
    c.report(&health, "playerHealth.totalCan", "cannot be below 0 (" + n(totalCan) + ")");
  else if (!timed && totalCan > cans + loose)
    c.report(&health, "playerHealth.totalCan",
             "the level is won after " + n(totalCan) + " cans fall, but it holds " + n(cans + loose) + " (" + n(cans) +
                 " tagged \"cane\", " + n(loose) + " canBomb)");
  // Cans, bombs, lifts, cages, switches and split balls check themselves (their validate); what
  // is left here is about several of them.
  std::vector<const tt::Object*> started;
  for (Component* s : c.components("switchScript"))
    for (size_t i = 0; i < tt::listSize(*s, "theCage"); ++i)
      if (const tt::Object* cage = tt::refField(*s, "theCage", i)) started.push_back(cage);
  // A cage waits for a switch; one that no switch names keeps its cans shut in for good.
  for (Component* cage : c.components("cageScript"))
    if (!tt::boolField(*cage, "moveIs") && std::find(started.begin(), started.end(), cage) == started.end())
      c.report(cage, "", "no switch starts this cage (switchScript.theCage) and it does not move from the start, "
                         "so it never opens");
  // Split balls' parts, placed or templates: each a body tagged "subPlayer" (so bombs take it for
  // a ball, and switches and stoppers do not).
  std::vector<GameObject*> parts;
  for (bool inTemplates : {false, true})
    for (Component* m : c.components("magicBall", inTemplates))
      for (const char* f : {"magicBallLeft", "magicBallRight"})
        if (GameObject* g = objectRef(*m, f); g && std::find(parts.begin(), parts.end(), g) == parts.end())
          parts.push_back(g);
  for (GameObject* part : parts) {
    if (part->tag != "subPlayer")
      c.report(part, "", "a split ball's part is tagged \"" + part->tag + "\"; parts are tagged \"subPlayer\"");
    if (!componentNamed(*part, "Rigidbody") || !hasCollider(*part))
      c.report(part, "", "a split ball's part needs a Rigidbody and a collider");
  }

  // Clean-up volumes: at least one, each a trigger; the tutorial's cans earn no score.
  const std::vector<Component*> counting = c.components("gameCleaner");
  const std::vector<Component*> clearing = c.components("bonouseStageCleaner");
  if (counting.empty() && clearing.empty())
    c.report(&loop, "", "the level has no clean-up volume (gameCleaner or bonouseStageCleaner)");
  else if (counting.empty() && !timed && totalCan > bombs)
    c.report(&health, "playerHealth.totalCan",
             "only bonouseStageCleaner volumes, which count no can: " + n(totalCan) + " falls can never be reached");
  for (const auto* list : {&counting, &clearing})
    for (Component* v : *list) {
      bool trigger = false;
      if (!hasCollider(v->gameObject(), &trigger) || !trigger)
        c.report(v, "", v->type()->name + " needs a trigger collider on its object");
    }
  for (Component* v : counting)
    if (!timed && tt::boolField(*v, "isTutorial") != tutorial)
      c.report(v, "gameCleaner.isTutorial",
               tutorial ? "is false in the tutorial: its cans would earn points"
                        : "is true outside the tutorial: the level's cans would earn no points");

  // Walls, and tags that are one of the game's own but for their letters' case.
  bool walls = false;
  std::vector<GameObject*> all = c.objects();
  for (GameObject* t : c.templates()) all.push_back(t);
  for (GameObject* g : all) {
    if (g->tag == "wall") walls = true;
    for (const char* known : kKnownTags)
      if (g->tag != known && sameLetters(g->tag, known))
        c.report(g, "", "is tagged \"" + g->tag + "\"; the game looks for \"" + known + "\"");
  }
  if (!walls && !timed) c.report(&loop, "", "no object is tagged \"wall\"; balls hitting walls make no sound");

  // The scenes a level leads to.
  auto checkIndex = [&](const char* field) {
    const int64_t i = tt::intField(health, field);
    if (c.sceneCount > 0 && (i < 0 || i >= c.sceneCount))
      c.report(&health, std::string("playerHealth.") + field,
               "build index " + n(i) + " is not in the build list (0 to " + n(c.sceneCount - 1) + ")");
  };
  if (bonus) checkIndex("AfterBonouseStage");
  else if (tt::boolField(health, "jumpBonouseStage")) checkIndex("jumpBonouseStageInt");

  // The tutorial's cans (each checks its own step): the hand they point and the volume they
  // fall into.
  const std::vector<Component*> steps = c.components("tutorialCan");
  if (!steps.empty()) {
    bool hand = false, nextCan = false;
    for (GameObject* g : c.objects()) {
      hand = hand || g->name == "hand";
      bool trigger = false;
      if (g->tag == "NextCan" && hasCollider(*g, &trigger) && trigger) nextCan = true;
    }
    if (!hand) c.report(steps[0], "", "tutorial cans point the object named \"hand\" at the next can; there is none");
    if (!nextCan)
      c.report(steps[0], "", "a tutorial can goes on when it enters a trigger tagged \"NextCan\"; there is none");
  }

  // The timed mode's controller is found by its tag; it shows the countdown, the hits and the
  // result on labels and a panel of the scene, and releases copies of its can templates.
  for (Component* t : c.components("TimeLevelManager")) {
    if (t->gameObject().tag != "GameController")
      c.report(&t->gameObject(), "", "the TimeLevelManager's object is tagged \"GameController\", not \"" +
                                         t->gameObject().tag + "\"");
    for (const char* f : {"TimeOverMenu", "TimeText", "HitCountWall", "HitCountText", "BestTxt"})
      if (!tt::refField(*t, f)) c.report(t, std::string("TimeLevelManager.") + f, "is not set");
    const size_t kinds = tt::listSize(*t, "releaseCan");
    if (kinds == 0) c.report(t, "TimeLevelManager.releaseCan", "needs at least one can template");
    for (size_t i = 0; i < kinds; ++i)
      if (!tt::refField(*t, "releaseCan", i))
        c.report(t, "TimeLevelManager.releaseCan[" + std::to_string(i) + "]", "names no template");
    if (GameObject* p = objectRef(*t, "TimeOverMenu");
        p && (!componentNamed(*p, "Image") || p->transform().children().empty()))
      c.report(t, "TimeLevelManager.TimeOverMenu",
               "the panel " + p->path() + " needs an Image (its background) and a first child (its content)");
  }
}

void registerLevelRules() {
  // Every field the rule reads by name, resolved now: a misspelt one stops the game here.
  tt::SceneRules::global().add(
      "level", checkLevelRules,
      {"playerHealth.bonusStage", "playerHealth.maxBall", "playerHealth.totalCan", "playerHealth.AfterBonouseStage",
       "playerHealth.jumpBonouseStage", "playerHealth.jumpBonouseStageInt", "playerRelease.isTutorial",
       "playerRelease.maxBall", "playerRelease.releaseObj", "GameManager.ballCount", "GameManager.Stars",
       "GameManager.gameOverMenu", "GameManager.gameWinMenu", "GameManager.gamePauseMenu", "switchScript.theCage",
       "cageScript.moveIs", "magicBall.magicBallLeft", "magicBall.magicBallRight", "gameCleaner.isTutorial",
       "TimeLevelManager.TimeOverMenu", "TimeLevelManager.TimeText", "TimeLevelManager.HitCountWall",
       "TimeLevelManager.HitCountText", "TimeLevelManager.BestTxt", "TimeLevelManager.releaseCan",
       "BoxCollider.isTrigger", "SphereCollider.isTrigger", "CylinderCollider.isTrigger",
       "CapsuleCollider.isTrigger"});
}
