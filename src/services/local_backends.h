#pragma once
// The desktop's stand-ins for the outside services, working with no network from files in the
// data folder (services.json sets their behaviour, see local_settings.h):
//   ads        our own banner strip and full-screen interstitial and rewarded cards
//   firebase   <data>/analytics.jsonl (one event a line) and <data>/remote_config.json (the
//              remote-configuration server; missing = no network); activated values are kept in
//              <data>/remote_config_active.json for the next launch
//   play games a local profile that signs in, scores in <data>/leaderboards.db, our own screen
//   facebook   starts on a later frame and records the app activation in analytics.jsonl
// Each completion waits its delay on the real-time clock and lands in the frame that delay
// ends; the threads the real SDKs use (the dependency check, the sign-in, score reports) are
// real threads here too, let go and awaited in that frame.
#include "platform/core/engine.h"
#include "services/ads_sdk.h"
#include "services/facebook_sdk.h"
#include "services/firebase_sdk.h"
#include "services/local_settings.h"
#include "services/play_games.h"
#include "services/sdk_event.h"

#include <memory>
#include <mutex>
#include <string>

namespace svc {

namespace ui {
class Cover;
}

// One line of JSON per event appended to <data>/analytics.jsonl: {"name":...,"time":UTC,...}.
class AnalyticsLog {
 public:
  explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}
  void append(const std::string& name, const std::string& source);
  const std::string& path() const { return path_; }

 private:
  std::mutex m_;
  std::string path_;
  bool reported_ = false;
};

std::unique_ptr<ads::AdsSdk> makeLocalAds(tt::Engine& engine, MainThreadQueue& queue,
                                          const LocalSettings::Ads& settings,
                                          std::shared_ptr<ui::Cover> cover);
std::unique_ptr<firebase::FirebaseSdk> makeLocalFirebase(tt::Engine& engine, MainThreadQueue& queue,
                                                         const LocalSettings::Firebase& settings,
                                                         const std::string& dataDir,
                                                         std::shared_ptr<AnalyticsLog> log);
std::unique_ptr<playgames::PlayGames> makeLocalPlayGames(tt::Engine& engine, MainThreadQueue& queue,
                                                         const LocalSettings::PlayGames& settings,
                                                         const std::string& dataDir,
                                                         std::shared_ptr<ui::Cover> cover);
std::unique_ptr<facebook::FacebookSdk> makeLocalFacebook(tt::Engine& engine, MainThreadQueue& queue,
                                                         const LocalSettings::Facebook& settings,
                                                         std::shared_ptr<AnalyticsLog> log);

}  // namespace svc
