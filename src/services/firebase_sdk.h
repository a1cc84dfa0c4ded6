#pragma once
// Firebase as the game uses it: the app's dependency check, Analytics and Remote Config. Shaped
// like the Firebase SDK it stands for. Threads matter here:
//
//  - CheckAndFixDependenciesAsync's task completes on a worker thread; a continuation attached
//    with continueWith runs there, not on the main thread.
//  - The other calls may be made from any thread (the game makes some from that worker).
//  - ContinueWithOnMainThread runs its continuation on the main thread, through the queue that
//    is drained once a frame, whatever way the task ended.
//
// Backends: local_firebase.cpp (analytics.jsonl and remote_config.json in the data folder),
// off (dependencies unavailable) and the tests' scripted fake.
#include "services/sdk_task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace svc::firebase {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

enum class LastFetchStatus { Success, Failure, Pending };

// A Remote Config default: the SDK takes integers of both widths, reals, bools and text.
using ConfigValue = std::variant<int32_t, int64_t, double, bool, std::string>;
using ConfigDefaults = std::map<std::string, ConfigValue>;

class FirebaseSdk {
 public:
  virtual ~FirebaseSdk() = default;

  // ---- app ----
  virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
  // Reading the default app creates it when it does not exist yet.
  virtual void DefaultInstance() = 0;

  // ---- analytics ----
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // One event with that name and no parameters.
  virtual void LogEvent(const std::string& name) = 0;

  // ---- remote config ----
  // Afterwards keys without an activated server value read as these defaults.
  virtual Task<> SetDefaultsAsync(const ConfigDefaults& defaults) = 0;
  // Asks the server for fresh values (a cache older than cacheExpirationSeconds is not
  // accepted; 0 always asks). The fetched values are held, not active.
  virtual Task<> FetchAsync(double cacheExpirationSeconds) = 0;
  // The active value of key as a 64-bit integer: from the last activation, else the default,
  // else 0.
  virtual int64_t GetLongValue(const std::string& key) = 0;
  // How the last fetch ended.
  virtual LastFetchStatus LastFetch() = 0;
  // The fetched values become the active ones. The result says whether anything changed.
  virtual Task<bool> ActivateAsync() = 0;

  // ---- threads ----
  virtual void ContinueWithOnMainThread(const Task<>& task, std::function<void(Task<>)> fn) = 0;
};

}  // namespace svc::firebase
