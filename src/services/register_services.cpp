/*
 * Ties the service components, and the ad operations a button can trigger, to the text names they
 * are looked up by.
 */
#include "services/register_services.h"

#include "platform/core/registry.h"
#include "platform/ui/actions.h"
#include "services/ads_manager.h"
#include "services/facebook_manager.h"
#include "services/firebase_analytics_manager.h"
#include "services/leader_board_script.h"
#include "services/services.h"

void registerServicesComponents(tt::Registry& r) {
  r.add<ServicesPump>("ServicesPump");
  // checkPersistentObjects finds this type and two of those below by these exact strings, so a
  // rename must be made there too.
  r.add<AdsManager>("AdsManager");
  r.add<FirebaseAnalyticsManager>("FirebaseAnalyticsManager");
  r.add<LeaderBoardScript>("LeaderBoardScript");
  r.add<FacebookManager>("FacebookManager");

  // Each key is text separate from its member pointer: renaming a method leaves the bound name
  // unchanged.
  tt::Actions::global()
      .add("AdsManager.RequestBannerAd", &AdsManager::RequestBannerAd)
      .add("AdsManager.DestroyBannerAd", &AdsManager::DestroyBannerAd)
      .add("AdsManager.LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
      .add("AdsManager.ShowMeAd", &AdsManager::ShowMeAd)
      .add("AdsManager.LoadRewardAd", &AdsManager::LoadRewardAd);
}
