#pragma once
// The advertising SDK as the game uses it: a banner, an interstitial and a rewarded video, each
// named by an ad-unit identifier. Shaped like the mobile ads SDK it stands for:
//
//  - Initialize returns at once; requests made before initialisation ends are accepted, and a
//    repeated Initialize after success is ignored.
//  - Every event reaches the game on the main thread: the SDK queues it and the queue is drained
//    once a frame in arrival order (services/services.h). No handler ever runs inside a Load or
//    Show call.
//
// Backends: local_ads.cpp (the desktop: our own banner strip and full-screen cards), off
// (unavailable: nothing ever fills) and the tests' scripted fake.
#include "services/sdk_event.h"

#include <functional>
#include <memory>
#include <string>

namespace svc::ads {

enum class AdSize { Banner };        // the standard 320x50 banner
enum class AdPosition { Bottom };

class BannerView {
 public:
  SdkEvent<> OnAdLoaded;
  SdkEvent<std::string> OnAdFailedToLoad;  // the message says why
};

class InterstitialAd {
 public:
  SdkEvent<> OnAdLoaded;  // also raised again when the SDK reloads it after a close
  SdkEvent<std::string> OnAdFailedToLoad;
  SdkEvent<> OnAdOpening;
  SdkEvent<> OnAdClosed;
  SdkEvent<std::string> OnAdFailedToShow;
};

class RewardedAd {
 public:
  SdkEvent<> OnAdLoaded;
  SdkEvent<std::string> OnAdFailedToLoad;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void Initialize() = 0;

  // Keeps at most one banner: an existing one is returned as it is and nothing new loads;
  // otherwise a new banner is created, starts loading and is returned. It stays (loaded or
  // not) until DestroyBanner.
  virtual std::shared_ptr<BannerView> LoadBanner(const std::string& adUnit, AdSize size,
                                                 AdPosition position) = 0;
  // Removes the current banner; the next LoadBanner creates a new one.
  virtual void DestroyBanner() = 0;

  // Drops any previous interstitial, creates a new one and starts loading it. After it has been
  // shown and closed, the SDK loads the same interstitial again by itself.
  virtual std::shared_ptr<InterstitialAd> LoadInterstitial(const std::string& adUnit) = 0;
  // Shows the current interstitial if it has loaded and marks it used; otherwise does nothing
  // and raises no event.
  virtual void ShowInterstitial() = 0;

  // Drops any previous rewarded video, creates a new one and starts loading it.
  virtual std::shared_ptr<RewardedAd> LoadRewarded(const std::string& adUnit) = 0;
  // If the current rewarded video has loaded: shows it, and when the player closes it calls
  // onClosed once (main thread, a later frame) with whether the reward was earned before the
  // close; the video is then discarded and not reloaded. With no loaded video, or when showing
  // fails, onClosed is never called.
  virtual void ShowRewarded(std::function<void(bool)> onClosed) = 0;
};

}  // namespace svc::ads
