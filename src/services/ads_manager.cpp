#include "services/ads_manager.h"

#include "build_config.h"
#include "events/level_events.h"
#include "persistence/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "services/firebase_analytics_manager.h"
#include "services/leader_board_script.h"
#include "services/services.h"
#include "platform/core/registry.h"
#include "platform/storage/prefs.h"
#include "services/field_traits.h"

tt::Ref<AdsManager> AdsManager::instance;

AdsManager::AdsManager()
    : levelBanner(TINTOSS_AD_UNIT_BANNER),
      interstitial(TINTOSS_AD_UNIT_INTERSTITIAL),
      rewardAds(TINTOSS_AD_UNIT_REWARDED) {}

void AdsManager::Awake() {
  afterLevel = 0;
  // A Ref reads empty once its object is gone, so a destroyed coordinator counts as none. A
  // later copy (the main menu loaded again) removes its object at the end of the frame and
  // meanwhile touches only itself and the SDK.
  if (!instance) instance = this;
  else if (instance.get() != this) gameObject().engine().destroy(&gameObject());
  Initialize();
  gameObject().dontDestroyOnLoad();
  currentLevel = 0;
  LeaderBoard = gameObject().getComponent<LeaderBoardScript>();
  Analytics = gameObject().getComponent<FirebaseAnalyticsManager>();
  // The remote spacing, once fetched, replaces the 0 set above.
  if (Analytics) Analytics->adSpacingFetched.subscribe(*this, [this](int n) { afterLevel = n; });
  // The fifth ball of a level fetches the rewarded video the game-over panel may offer, unless
  // the player has already had the extra ball.
  if (instance.get() == this)
    LevelEvents::ballUsed.subscribe(*this, [this](int ball) {
      if (ball == 4 && tt::Prefs::getInt(PrefKey::adused, 0) == 0) LoadRewardAd();
    });
}

void AdsManager::Initialize() {
  Services::current().ads().Initialize();
  isAdLoaded = false;
  isRewardLoaded = false;
}

namespace {
// An SDK event handler calling `fn` on the coordinator. It holds the coordinator by Ref: an SDK
// object may outlive it (a test's scene ends first).
template <class... A>
auto handler(AdsManager* m, void (AdsManager::*fn)(A...)) {
  return [self = tt::Ref<AdsManager>(m), fn](A... a) {
    if (AdsManager* p = self.get()) (p->*fn)(a...);
  };
}
}  // namespace

void AdsManager::RequestBannerAd() {
  if (bannnerLoad) return;
  auto banner = Services::current().ads().LoadBanner(levelBanner, svc::ads::AdSize::Banner,
                                                     svc::ads::AdPosition::Bottom);
  // A reused banner gets one more pair of subscribers; both only set the flag.
  banner->OnAdLoaded += handler(this, &AdsManager::BannerLoaded);
  banner->OnAdFailedToLoad += handler(this, &AdsManager::BannerFailed);
}

// Destroying the banner clears its flag, so the next request (the main menu's, back from the
// tutorial) brings a banner back; with the flag kept, every request would return at once and
// the player would see no banner for the rest of the run.
void AdsManager::DestroyBannerAd() {
  Services::current().ads().DestroyBanner();
  bannnerLoad = false;
}

void AdsManager::BannerLoaded() { bannnerLoad = true; }
void AdsManager::BannerFailed(const std::string&) { bannnerLoad = false; }

void AdsManager::LoadInterstitialAd() {
  isUIAd = false;
  if (isAdLoaded) return;
  auto ad = Services::current().ads().LoadInterstitial(interstitial);
  ad->OnAdLoaded += handler(this, &AdsManager::InterstitialAd_OnAdLoaded);
  ad->OnAdFailedToLoad += handler(this, &AdsManager::InterstitialAd_OnAdFailedToLoad);
  ad->OnAdClosed += handler(this, &AdsManager::InterstitialAd_OnAdClosed);
}

void AdsManager::InterstitialAd_OnAdLoaded() { isAdLoaded = true; }
void AdsManager::InterstitialAd_OnAdFailedToLoad(const std::string&) { isAdLoaded = false; }

bool AdsManager::ShowInterstitialAd(std::function<void()> onClosed) {
  ++currentLevel;
  // Equality, not at-least: a spacing that arrives below the count already reached never shows.
  if (currentLevel != afterLevel) return false;
  currentLevel = 0;
  onInterstitialClosed_ = std::move(onClosed);
  Services::current().ads().ShowInterstitial();
  return true;
}

void AdsManager::ShowMeAd(std::function<void()> onClosed) {
  isUIAd = true;
  onInterstitialClosed_ = std::move(onClosed);
  Services::current().ads().ShowInterstitial();
}

void AdsManager::InterstitialAd_OnAdClosed() {
  // What asked for the ad goes on now (the restart or home, or the won level's next); a show
  // with nothing to go on with (the main menu's) closes to nothing.
  std::function<void()> next = std::move(onInterstitialClosed_);
  onInterstitialClosed_ = nullptr;
  if (next) next();
}

void AdsManager::LoadRewardAd() {
  if (isRewardLoaded) return;
  auto ad = Services::current().ads().LoadRewarded(rewardAds);
  ad->OnAdLoaded += handler(this, &AdsManager::RewardAd_OnAdLoaded);
  ad->OnAdFailedToLoad += handler(this, &AdsManager::RewardAd_OnAdFailedToLoad);
}

void AdsManager::RewardAd_OnAdLoaded() { isRewardLoaded = true; }
void AdsManager::RewardAd_OnAdFailedToLoad(const std::string&) { isRewardLoaded = false; }

void AdsManager::ShowReward(std::function<void(bool)> Fun) {
  Services::current().ads().ShowRewarded(std::move(Fun));
  isRewardLoaded = false;
}

void AdsManager::reflect(tt::TypeBuilder<AdsManager>& b) {
  b.field("levelBanner", &AdsManager::levelBanner)
      .field("interstitial", &AdsManager::interstitial)
      .field("rewardAds", &AdsManager::rewardAds)
      .field("afterLevel", &AdsManager::afterLevel)
      .field("currentLevel", &AdsManager::currentLevel)
      .field("isAdLoaded", &AdsManager::isAdLoaded)
      .field("isRewardLoaded", &AdsManager::isRewardLoaded)
      .field("LeaderBoard", &AdsManager::LeaderBoard)
      .field("Analytics", &AdsManager::Analytics)
      .field("isUIAd", &AdsManager::isUIAd)
      .field("bannnerLoad", &AdsManager::bannnerLoad);
}
