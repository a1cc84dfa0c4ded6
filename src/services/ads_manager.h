#pragma once
// The game's one coordinator of advertising, on the persistent ads object (prefabs/persistent.json)
// beside LeaderBoardScript and FirebaseAnalyticsManager, which it holds for everyone else.
//
// It decides when the single banner is requested, how often an interstitial is shown between
// levels (one counted request in every `afterLevel`; the remote setting "AdAfterLevels"), when
// one is shown on leaving a level (restart, home), and plays the rewarded video for the extra
// ball. Callers test isAdLoaded before asking for a show and clear it after. Load failures only
// clear the matching flag; nothing is ever shown to the player.
//
// Every SDK event arrives on the main thread, in a later frame than the request (services.h).
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <functional>
#include <string>

class LeaderBoardScript;
class FirebaseAnalyticsManager;

class AdsManager : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<AdsManager>& b);  // its fields for scene files and scripts
  AdsManager();

  // Ad-unit identifiers (build settings TINTOSS_AD_UNIT_BANNER, _INTERSTITIAL, _REWARDED).
  std::string levelBanner;
  std::string interstitial;
  std::string rewardAds;

  // The one live coordinator; empty until the first ads object is created.
  static tt::Ref<AdsManager> instance;

  // Spacing: the counted request that brings currentLevel to this value shows an ad. The
  // creation step sets it to 0 (no counted ad) until remote configuration delivers a value.
  int afterLevel = 3;
  // Counted requests since the last counted show (despite the name: requests, not levels).
  int currentLevel = 0;
  bool isAdLoaded = false;      // the game believes an interstitial is ready
  bool isRewardLoaded = false;  // ... and a rewarded video
  tt::Ref<LeaderBoardScript> LeaderBoard;
  tt::Ref<FirebaseAnalyticsManager> Analytics;
  // The interstitial now showing was asked for by restart or home (uncounted).
  bool isUIAd = false;
  // A banner has loaded and is held: further banner requests do nothing.
  bool bannnerLoad = false;

  void Awake() override;

  void Initialize();
  void RequestBannerAd();
  // Destroys the banner and clears bannnerLoad, so the next request loads a new one.
  void DestroyBannerAd();
  void LoadInterstitialAd();
  // The counted show: true when it asked the SDK to show; onClosed then runs when the player
  // closes the ad (in a later frame, on the main thread), and otherwise never.
  bool ShowInterstitialAd(std::function<void()> onClosed = {});
  // The uncounted show for restart and home; onClosed runs when the player closes it.
  void ShowMeAd(std::function<void()> onClosed);
  void ShowMeAd() { ShowMeAd(std::function<void()>{}); }
  void LoadRewardAd();
  // Fun(true) when the reward was earned before the player closed the video, Fun(false) when
  // not; in a later frame, on the main thread. Never called when nothing could be shown.
  void ShowReward(std::function<void(bool)> Fun);

  // SDK events.
  void BannerLoaded();
  void BannerFailed(const std::string& ms);
  void InterstitialAd_OnAdLoaded();
  void InterstitialAd_OnAdFailedToLoad(const std::string& obj);
  void InterstitialAd_OnAdClosed();
  void RewardAd_OnAdLoaded();
  void RewardAd_OnAdFailedToLoad(const std::string& obj);

 private:
  std::function<void()> onInterstitialClosed_;  // the showing interstitial's close, taken once
};
