// The unavailable services (`--services off`, and every engine before backends are installed):
// each fails the way a phone without network or without the services fails.
#include "services/services.h"

#include <memory>

namespace svc {
namespace {

// Load failures are posted rather than raised inside the call, so the caller has the returned
// object in hand and can add its listeners first. The queue is held by reference and must outlive
// this object.
class OffAds : public ads::AdsSdk {
 public:
  explicit OffAds(MainThreadQueue& q) : q_(q) {}
  void Initialize() override {}
  std::shared_ptr<ads::BannerView> LoadBanner(const std::string&, ads::AdSize, ads::AdPosition) override {
    // Until DestroyBanner() is called, a repeated load returns the same banner and posts no second
    // failure.
    if (banner_) return banner_;
    banner_ = std::make_shared<ads::BannerView>();
    // The lambda shares ownership, so the banner lives until its event has been raised even if it
    // is destroyed meanwhile.
    q_.post([b = banner_] { b->OnAdFailedToLoad.raise("No fill"); });
    return banner_;
  }
  void DestroyBanner() override { banner_.reset(); }
  std::shared_ptr<ads::InterstitialAd> LoadInterstitial(const std::string&) override {
    auto ad = std::make_shared<ads::InterstitialAd>();
    q_.post([ad] { ad->OnAdFailedToLoad.raise("No fill"); });
    return ad;
  }
  void ShowInterstitial() override {}
  std::shared_ptr<ads::RewardedAd> LoadRewarded(const std::string&) override {
    auto ad = std::make_shared<ads::RewardedAd>();
    q_.post([ad] { ad->OnAdFailedToLoad.raise("No fill"); });
    return ad;
  }
  // The callback is dropped without being called, so a caller must not wait on it.
  void ShowRewarded(std::function<void(bool)>) override {}

 private:
  MainThreadQueue& q_;
  std::shared_ptr<ads::BannerView> banner_;
};

class OffFirebase : public firebase::FirebaseSdk {
 public:
  explicit OffFirebase(MainThreadQueue& q) : q_(q) {}
  // The task succeeds and is already complete on return; the bad news is in its value, so callers
  // must look at the status and not just at whether the task failed.
  Task<firebase::DependencyStatus> CheckAndFixDependenciesAsync() override {
    Task<firebase::DependencyStatus> t;
    t.complete(firebase::DependencyStatus::UnavailableOther);
    return t;
  }
  void DefaultInstance() override {}
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(const std::string&) override {}
  Task<> SetDefaultsAsync(const firebase::ConfigDefaults&) override { return failed(); }
  Task<> FetchAsync(double) override { return failed(); }
  // Zero for any key, even one passed to SetDefaultsAsync, whose defaults are not kept. Callers
  // have to take 0 as "no value".
  int64_t GetLongValue(const std::string&) override { return 0; }
  firebase::LastFetchStatus LastFetch() override { return firebase::LastFetchStatus::Failure; }
  Task<bool> ActivateAsync() override {
    Task<bool> t;
    t.fail();
    return t;
  }
  void ContinueWithOnMainThread(const Task<>& task, std::function<void(Task<>)> fn) override {
    // The lambda copies the queue's address instead of capturing `this`, so it needs the queue to
    // be alive but not this object. The task's continuation only posts; fn itself runs when the
    // queue does, and it receives failed tasks too.
    MainThreadQueue* q = &q_;
    task.continueWith([q, fn = std::move(fn)](Task<> t) { q->post([fn, t] { fn(t); }); });
  }

 private:
  // The task has already failed when it is handed back, so a continuation added later still has an
  // outcome to receive.
  static Task<> failed() {
    Task<> t;
    t.fail();
    return t;
  }
  MainThreadQueue& q_;
};

class OffPlayGames : public playgames::PlayGames {
 public:
  explicit OffPlayGames(MainThreadQueue& q) : q_(q) {}
  void DebugLogEnabled(bool) override {}
  void Activate() override {}
  // The answer comes through the queue, never from inside the call, so callers can finish their
  // own setup first.
  void Authenticate(playgames::SignInInteractivity, std::function<void(playgames::SignInStatus)> cb) override {
    q_.post([cb = std::move(cb)] { cb(playgames::SignInStatus::NetworkError); });
  }
  // Each report is answered with false and the score is discarded.
  void ReportScore(int64_t, const std::string&, std::function<void(bool)> done) override {
    q_.post([done = std::move(done)] { done(false); });
  }
  void ShowLeaderboardUI() override {}

 private:
  MainThreadQueue& q_;
};

class OffFacebook : public facebook::FacebookSdk {
 public:
  explicit OffFacebook(MainThreadQueue& q) : q_(q) {}
  // Remains false even after Init has reported completion; that is how a caller learns that
  // initialisation failed.
  bool IsInitialized() override { return false; }
  // Completion is still announced, since a caller may be waiting for it to continue. The second
  // callback is never used.
  void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
    q_.post(std::move(onInitComplete));
  }
  void ActivateApp() override {}

 private:
  MainThreadQueue& q_;
};

}  // namespace

// All four services keep a reference to this one queue, so it must outlive the returned Backends,
// and their callbacks arrive only when it is run.
Backends makeOffBackends(MainThreadQueue& queue) {
  Backends b;
  b.ads = std::make_unique<OffAds>(queue);
  b.firebase = std::make_unique<OffFirebase>(queue);
  b.playGames = std::make_unique<OffPlayGames>(queue);
  b.facebook = std::make_unique<OffFacebook>(queue);
  return b;
}

}  // namespace svc
