/*
 * Lets a test play the part of the ad, Firebase, Play Games and Facebook SDKs. Services::install
 * gives the four fakes to the engine and keeps raw pointers, through which a test reads what was
 * recorded and calls the steps that answer a request. Ads and Facebook steps post their event to
 * the engine's main-thread queue, so the game hears of it when a frame drains the queue. The
 * Firebase check and the Play Games sign-in end on a short-lived thread, joined before the step
 * returns. A step needs its request made first, since it uses the handle, task or callback that
 * request left.
 */
#pragma once
// Scripted stand-ins for the outside SDKs: they record what the game asks for and do nothing by
// themselves; the test finishes this load now, fails that one, delivers the sign-in result from
// another thread. Every event goes through the main-thread queue like a real SDK's, so it
// reaches the game at the next frame's drain.
#include "services/services.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fake {

class Ads : public svc::ads::AdsSdk {
 public:
  explicit Ads(svc::MainThreadQueue& q) : q_(q) {}

  int initializeCalls = 0, bannerRequests = 0, bannersCreated = 0, bannerDestroys = 0;
  int interstitialLoads = 0, interstitialShows = 0, rewardedLoads = 0, rewardedShows = 0;
  std::shared_ptr<svc::ads::BannerView> banner;
  std::shared_ptr<svc::ads::InterstitialAd> interstitial;
  bool interstitialLoaded = false, interstitialShowing = false;
  std::shared_ptr<svc::ads::RewardedAd> rewarded;
  bool rewardedLoaded = false;
  std::function<void(bool)> rewardCallback;

  void Initialize() override { ++initializeCalls; }
  std::shared_ptr<svc::ads::BannerView> LoadBanner(const std::string&, svc::ads::AdSize,
                                                   svc::ads::AdPosition) override {
    ++bannerRequests;
    // One banner serves repeated loads until DestroyBanner. Two loads in a row give bannerRequests
    // 2 but bannersCreated 1.
    if (!banner) {
      banner = std::make_shared<svc::ads::BannerView>();
      ++bannersCreated;
    }
    return banner;
  }
  void DestroyBanner() override {
    ++bannerDestroys;
    banner.reset();
  }
  std::shared_ptr<svc::ads::InterstitialAd> LoadInterstitial(const std::string&) override {
    ++interstitialLoads;
    // A new object for each load, so an event already posted for the previous ad is raised on that
    // ad and not on this one.
    interstitial = std::make_shared<svc::ads::InterstitialAd>();
    interstitialLoaded = false;
    return interstitial;
  }
  void ShowInterstitial() override {
    // A show with nothing loaded is ignored and not counted. The flag is cleared below, so a
    // second show needs another interstitialFills. The ad object itself stays, because the close
    // event and the reload are raised on it.
    if (!interstitial || !interstitialLoaded) return;
    ++interstitialShows;
    interstitialLoaded = false;
    interstitialShowing = true;
  }
  std::shared_ptr<svc::ads::RewardedAd> LoadRewarded(const std::string&) override {
    ++rewardedLoads;
    rewarded = std::make_shared<svc::ads::RewardedAd>();
    rewardedLoaded = false;
    return rewarded;
  }
  void ShowRewarded(std::function<void(bool)> onClosed) override {
    if (!rewarded || !rewardedLoaded) return;
    ++rewardedShows;
    // Unlike the interstitial, a rewarded ad is used up by its show: LoadRewarded has to be called
    // again before rewardedFills has an object to raise on.
    rewarded.reset();
    rewardedLoaded = false;
    rewardCallback = std::move(onClosed);
  }

  // ---- test steps ----
  void bannerLoads() {
    // The lambda holds its own reference, so the banner outlives a DestroyBanner made between this
    // step and the drain.
    auto b = banner;
    q_.post([b] { b->OnAdLoaded.raise(); });
  }
  void bannerFails() {
    auto b = banner;
    q_.post([b] { b->OnAdFailedToLoad.raise("No fill"); });
  }
  // Also the SDK's own reload after a close.
  void interstitialFills() {
    // The flag changes at once and the event waits for the drain, so a show in between already
    // succeeds.
    interstitialLoaded = true;
    auto a = interstitial;
    q_.post([a] { a->OnAdLoaded.raise(); });
  }
  void interstitialFails() {
    auto a = interstitial;
    q_.post([a] { a->OnAdFailedToLoad.raise("No fill"); });
  }
  void closeInterstitial() {
    interstitialShowing = false;
    auto a = interstitial;
    q_.post([a] { a->OnAdClosed.raise(); });
  }
  void rewardedFills() {
    rewardedLoaded = true;
    auto a = rewarded;
    q_.post([a] { a->OnAdLoaded.raise(); });
  }
  void closeRewarded(bool earned) {
    // Taken out before posting, so closing twice pays out once. The explicit nullptr is needed
    // because a moved-from std::function is left in an unspecified state.
    auto cb = std::move(rewardCallback);
    rewardCallback = nullptr;
    if (cb) q_.post([cb, earned] { cb(earned); });
  }

 private:
  svc::MainThreadQueue& q_;
};

class Firebase : public svc::firebase::FirebaseSdk {
 public:
  explicit Firebase(svc::MainThreadQueue& q) : q_(q) {}

  svc::Task<svc::firebase::DependencyStatus> check;
  bool checkAsked = false, collectionEnabled = false, defaultsSet = false;
  svc::firebase::ConfigDefaults defaults;
  std::vector<svc::Task<>> fetches;
  // Values move server to fetched in fetchSucceeds, then fetched to active in ActivateAsync.
  // GetLongValue looks only at active and the defaults, so a fetched value is invisible until it
  // is activated.
  std::map<std::string, int64_t> active;  // values activated at an earlier launch
  std::map<std::string, int64_t> server;  // what the next successful fetch brings
  std::map<std::string, int64_t> fetched;
  svc::firebase::LastFetchStatus lastFetch = svc::firebase::LastFetchStatus::Pending;
  int activations = 0;
  std::vector<std::string> events;

  svc::Task<svc::firebase::DependencyStatus> CheckAndFixDependenciesAsync() override {
    checkAsked = true;
    // The caller gets a copy while finishCheck completes the member, so this relies on copies of a
    // Task sharing one state.
    return check;
  }
  void DefaultInstance() override {}
  void SetAnalyticsCollectionEnabled(bool on) override { collectionEnabled = on; }
  void LogEvent(const std::string& name) override { events.push_back(name); }
  svc::Task<> SetDefaultsAsync(const svc::firebase::ConfigDefaults& d) override {
    defaults = d;
    defaultsSet = true;
    return svc::Task<>{};
  }
  svc::Task<> FetchAsync(double) override {
    fetches.emplace_back();
    return fetches.back();
  }
  int64_t GetLongValue(const std::string& key) override {
    // An active value wins over a default, and a key in neither gives 0. With 1 active and 3 as
    // the default the answer is 1.
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end())
      return std::visit([](const auto& v) -> int64_t {
        // A default that is not a number, such as text, reads as 0.
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) return static_cast<int64_t>(v);
        else return 0;
      }, it->second);
    return 0;
  }
  svc::firebase::LastFetchStatus LastFetch() override { return lastFetch; }
  svc::Task<bool> ActivateAsync() override {
    ++activations;
    // Replaces the whole map: a key absent from the last fetch falls back to its default.
    active = fetched;
    svc::Task<bool> t;
    t.complete(true);
    return t;
  }
  void ContinueWithOnMainThread(const svc::Task<>& task, std::function<void(svc::Task<>)> fn) override {
    svc::MainThreadQueue* q = &q_;
    // The outer lambda runs wherever the task completes and only posts; fn itself runs at the
    // drain. It captures the queue's address and no pointer to this fake.
    task.continueWith([q, fn = std::move(fn)](svc::Task<> t) { q->post([fn, t] { fn(t); }); });
  }

  // ---- test steps ----
  // Ends the dependency check on a thread of its own (as the SDK does) and waits for it.
  void finishCheck(svc::firebase::DependencyStatus status) {
    // Continuations attached directly to the check run inside complete() on this thread. After the
    // join their effects can be read without a lock.
    std::thread([this, status] { check.complete(status); }).join();
  }
  void fetchSucceeds() {
    // The server's values are copied when the fetch ends, so later changes to server need another
    // fetch. The status is set before complete(), which may run continuations that read it.
    fetched = server;
    lastFetch = svc::firebase::LastFetchStatus::Success;
    fetches.back().complete(svc::Unit{});
  }
  void fetchFails() {
    lastFetch = svc::firebase::LastFetchStatus::Failure;
    fetches.back().fail();
  }

 private:
  svc::MainThreadQueue& q_;
};

class PlayGames : public svc::playgames::PlayGames {
 public:
  int activations = 0;
  bool debugLogging = false;
  std::vector<svc::playgames::SignInInteractivity> signIns;
  std::function<void(svc::playgames::SignInStatus)> signInResult;
  struct Report {
    int64_t score;
    std::string board;
    std::function<void(bool)> done;
  };
  std::vector<Report> reports;
  int screens = 0;

  void DebugLogEnabled(bool on) override { debugLogging = on; }
  void Activate() override { ++activations; }
  void Authenticate(svc::playgames::SignInInteractivity i,
                    std::function<void(svc::playgames::SignInStatus)> cb) override {
    signIns.push_back(i);
    signInResult = std::move(cb);
  }
  void ReportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override {
    reports.push_back({score, board, std::move(done)});
  }
  void ShowLeaderboardUI() override { ++screens; }

  // Delivers the sign-in result from another thread, as the plugin may.
  void signInEnds(svc::playgames::SignInStatus s) {
    // Copied and not moved, so a test can deliver another result. The callback is called directly
    // on the other thread, without the queue.
    auto cb = signInResult;
    std::thread([cb, s] { cb(s); }).join();
  }
};

class Facebook : public svc::facebook::FacebookSdk {
 public:
  explicit Facebook(svc::MainThreadQueue& q) : q_(q) {}
  bool initialized = false;
  int inits = 0, activations = 0;
  std::function<void()> initDone;
  std::function<void(bool)> hide;

  bool IsInitialized() override { return initialized; }
  void Init(std::function<void()> done, std::function<void(bool)> onHide) override {
    ++inits;
    initDone = std::move(done);
    hide = std::move(onHide);
  }
  void ActivateApp() override { ++activations; }

  void initEnds(bool ok) {
    // IsInitialized is true from here on, though the game's callback only runs at the next drain.
    initialized = ok;
    auto cb = initDone;
    q_.post([cb] { cb(); });
  }
  void covers(bool isGameShown) {
    auto cb = hide;
    q_.post([cb, isGameShown] { cb(isGameShown); });
  }

 private:
  svc::MainThreadQueue& q_;
};

// The four fakes, installed in one engine; the pointers stay valid while it lives.
struct Services {
  Ads* ads;
  Firebase* firebase;
  PlayGames* playGames;
  Facebook* facebook;

  static Services install(tt::Engine& engine) {
    // The leading :: is needed, as plain Services means this struct here. The fakes must post to
    // the queue this engine drains.
    svc::MainThreadQueue& q = engine.subsystem<::Services>().mainThread();
    svc::Backends b;
    auto a = std::make_unique<Ads>(q);
    auto f = std::make_unique<Firebase>(q);
    auto p = std::make_unique<PlayGames>();
    auto fb = std::make_unique<Facebook>(q);
    // The raw pointers are taken before the moves below, after which a.get() and the others would
    // return null.
    Services s{a.get(), f.get(), p.get(), fb.get()};
    b.ads = std::move(a);
    b.firebase = std::move(f);
    b.playGames = std::move(p);
    b.facebook = std::move(fb);
    installServices(engine, std::move(b));
    return s;
  }
};

}  // namespace fake
