#pragma once
// Analytics events and the one remote setting, on the persistent ads object (AdsManager.Analytics).
//
// Start-up, from its first frame: the Firebase dependency check; its continuation runs on a
// WORKER thread and, when the services are available, registers the in-app default
// "AdAfterLevels" = 3, switches collection on, starts the fetch and then sets firebaseReady.
// The fetch's continuation (FetchComplete) runs on the main thread: after a successful fetch it
// raises the active value's low 32 bits as adSpacingFetched (AdsManager keeps it in afterLevel)
// and activates the fetched values, which therefore reach the game from the next launch. A
// failed fetch leaves afterLevel at 0 for the run.
//
// LogEvent before firebaseReady (or when it never comes) drops the event without a word.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "services/firebase_sdk.h"
#include "services/sdk_task.h"

#include <atomic>
#include <string>

class FirebaseAnalyticsManager : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<FirebaseAnalyticsManager>& b);  // its fields for scene files and scripts
  FirebaseAnalyticsManager() = default;
  // Copies (of a template) start afresh: the flag is not copied.
  FirebaseAnalyticsManager(const FirebaseAnalyticsManager& o) : tt::Component(o) {}

  // The in-app defaults handed to Remote Config; touched once, on the worker thread.
  svc::firebase::ConfigDefaults defaults;
  // Written once (release) by the worker thread, read (acquire) on the main thread.
  std::atomic<bool> firebaseReady{false};

  bool firebaseReadyNow() const { return firebaseReady.load(std::memory_order_acquire); }

  void Start() override;

  void LogEvent(const std::string& eventName);

  // Start-up steps, public for the tests that drive them.
  void InitializeFirebase();
  void FetchDataAsync();
  void FetchComplete(svc::Task<> fetchTask);

  static constexpr const char* kAdAfterLevels = "AdAfterLevels";
  // The remote "AdAfterLevels" after a successful fetch (low 32 bits), on the main thread.
  tt::Event<int> adSpacingFetched;

 private:
  // The SDK the start-up talks to, taken on the main thread in Start: the worker thread must not
  // look up the engine's services itself.
  svc::firebase::FirebaseSdk& sdk();
  svc::firebase::FirebaseSdk* sdk_ = nullptr;
};
