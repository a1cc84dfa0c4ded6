#include "services/firebase_analytics_manager.h"

#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "services/field_traits.h"
#include "services/services.h"

#include <cstdint>

using svc::firebase::DependencyStatus;

svc::firebase::FirebaseSdk& FirebaseAnalyticsManager::sdk() {
  if (!sdk_) sdk_ = &Services::current().firebase();
  return *sdk_;
}

void FirebaseAnalyticsManager::Start() {
  svc::firebase::FirebaseSdk& fb = sdk();
  // The continuation runs on the worker thread that ends the check. It holds the component by
  // Ref; the backends run it only while the main thread waits for it (or, at shut-down, with a
  // cancelled check that stops at the first line), so the object cannot go away under it.
  fb.CheckAndFixDependenciesAsync().continueWith(
      [self = tt::Ref<FirebaseAnalyticsManager>(this)](svc::Task<DependencyStatus> check) {
        if (!check.isCompleted() || check.result() != DependencyStatus::Available) return;
        FirebaseAnalyticsManager* m = self.get();
        if (!m) return;
        m->sdk().DefaultInstance();
        m->InitializeFirebase();
        m->firebaseReady.store(true, std::memory_order_release);
      });
}

void FirebaseAnalyticsManager::InitializeFirebase() {
  defaults[kAdAfterLevels] = int32_t{3};
  sdk().SetAnalyticsCollectionEnabled(true);
  sdk().SetDefaultsAsync(defaults);  // nothing waits for it
  FetchDataAsync();
}

void FirebaseAnalyticsManager::FetchDataAsync() {
  svc::firebase::FirebaseSdk& fb = sdk();
  fb.ContinueWithOnMainThread(fb.FetchAsync(0), [self = tt::Ref<FirebaseAnalyticsManager>(this)](
                                                    svc::Task<> fetch) {
    if (FirebaseAnalyticsManager* m = self.get()) m->FetchComplete(fetch);
  });
}

void FirebaseAnalyticsManager::FetchComplete(svc::Task<> fetchTask) {
  svc::firebase::FirebaseSdk& fb = sdk();
  if (!fetchTask.isCanceled() && !fetchTask.isFaulted()) {
    // The values just fetched are not active yet: this reads the last launch's activation, or
    // the default 3 on a first launch.
    const int64_t value = fb.GetLongValue(kAdAfterLevels);
    // Low 32 bits, as a two's-complement 32-bit integer.
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    adSpacingFetched.raise(low);
  }
  if (fb.LastFetch() == svc::firebase::LastFetchStatus::Success) fb.ActivateAsync();
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventName) {
  if (firebaseReady.load(std::memory_order_acquire)) sdk().LogEvent(eventName);
}

void FirebaseAnalyticsManager::reflect(tt::TypeBuilder<FirebaseAnalyticsManager>& b) {
  b.field("defaults", &FirebaseAnalyticsManager::defaults)
      .field("firebaseReady", &FirebaseAnalyticsManager::firebaseReady);
}
