#include "services/persistent_objects.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_rules.h"

namespace {

bool has(const tt::GameObject& g, const std::string& type) {
  for (const auto& c : g.components())
    if (c->type() && c->type()->name == type) return true;
  return false;
}

}  // namespace

bool createPersistentObjects(tt::Engine& engine, const std::string& scenesDir, std::string& error) {
  tt::LoadedScene loaded;
  tt::DataError err;
  if (!tt::loadSceneFile(engine, scenesDir + "/prefabs/persistent.json", loaded, err)) {
    error = err.str();
    return false;
  }
  for (tt::GameObject* root : loaded.roots) engine.makeLive(*root);
  return true;
}

void checkPersistentObjects(tt::SceneCheck& c) {
  // AdsManager takes its neighbours from its own object at creation; a missing one stays empty
  // for the run, and its callers then do nothing, without a word.
  const struct {
    const char* type;
    const char* without;
  } neighbours[] = {
      {"LeaderBoardScript", "no score would be posted and the leaderboard button would only show its notice"},
      {"FirebaseAnalyticsManager",
       "no analytics event would be sent, nor the remote spacing read, so no interstitial would come "
       "between levels"},
  };
  for (tt::Component* ads : c.components("AdsManager"))
    for (const auto& n : neighbours)
      if (!has(ads->gameObject(), n.type))
        c.report(ads, "", std::string("its object has no ") + n.type + ": " + n.without);
  if (c.buildIndex != 0) return;
  // A scene opened with --scene gets them made first, so only a normal start goes without.
  if (c.components("SaveData").empty())
    c.report(nullptr, "",
             "the first scene of the build list has no SaveData (prefabs/persistent.json): nothing the "
             "player wins or sets would be saved");
  if (c.components("AdsManager").empty())
    c.report(nullptr, "",
             "the first scene of the build list has no AdsManager (prefabs/persistent.json): no ads, "
             "analytics or leaderboards in a run");
}

void registerPersistentObjectRules() { tt::SceneRules::global().add("persistent objects", checkPersistentObjects); }
