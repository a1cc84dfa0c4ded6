// The desktop's services, from the settings in <data>/services.json.
#include "services/local_backends.h"

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "services/local_ui.h"
#include "services/services.h"

#include <cstdio>

namespace svc {

// The order matters: the settings are read before any service is built, and unusable ones make
// every service the unavailable kind, not only the one whose key was wrong.
Backends makeLocalBackends(tt::Engine& engine, MainThreadQueue& queue) {
  const std::string dir = tt::dataFolder();
  LocalSettings s;
  std::string error;
  if (!readLocalSettings(dir + "/services.json", s, error)) {
    tt::log::warn("tintoss: %s; the services are unavailable this run\n", error.c_str());
    return makeOffBackends(queue);
  }
  // One cover serves both ads and leaderboards, so its count spans them; the log is shared
  // likewise, by Firebase and Facebook.
  auto cover = std::make_shared<ui::Cover>(engine);
  auto log = std::make_shared<AnalyticsLog>(dir + "/analytics.jsonl");
  Backends b;
  b.ads = makeLocalAds(engine, queue, s.ads, cover);
  b.firebase = makeLocalFirebase(engine, queue, s.firebase, dir, log);
  b.playGames = makeLocalPlayGames(engine, queue, s.playGames, dir, cover);
  b.facebook = makeLocalFacebook(engine, queue, s.facebook, log);
  return b;
}

}  // namespace svc
