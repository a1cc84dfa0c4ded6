#pragma once
// The outside services of one engine: which backend serves each SDK interface, and the frame's
// delivery of their events. Game components reach an SDK only through Services::current():
//
//   Services::current().ads().LoadInterstitial(interstitial);
//
// Until backends are installed every service is the unavailable one (as with `--services off`),
// so a test that builds a level without thinking of services gets no fill and no network, and
// nothing is written to any folder.
//
// Once a frame, on the main thread (the ServicesPump component, first in the Update order):
//  1. every backend that finishes work at set times (a load's delay, a sign-in) finishes what is
//     due by the real-time clock; a worker thread whose delay ends is awaited here, so with a
//     fixed --dt everything lands on the same frame in every run;
//  2. the main-thread queue drains in arrival order: ad events, main-thread continuations, the
//     Facebook callbacks.
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "services/ads_sdk.h"
#include "services/facebook_sdk.h"
#include "services/firebase_sdk.h"
#include "services/play_games.h"
#include "services/sdk_event.h"

#include <memory>
#include <string>
#include <vector>

namespace svc {

// A backend with work that ends at set times of the real-time clock (seconds since start-up).
class Timed {
 public:
  virtual ~Timed() = default;
  virtual void advance(double realNow) = 0;
};

struct Backends {
  std::unique_ptr<ads::AdsSdk> ads;
  std::unique_ptr<firebase::FirebaseSdk> firebase;
  std::unique_ptr<playgames::PlayGames> playGames;
  std::unique_ptr<facebook::FacebookSdk> facebook;
};

enum class Mode { Local, Off };

// The unavailable services: no fill, dependencies unavailable, sign-in failed, Facebook
// initialisation failed. Each delivers its failure through `queue` like a real one would.
Backends makeOffBackends(MainThreadQueue& queue);
// The desktop's services, working from files in the data folder (see local_backends.h).
Backends makeLocalBackends(tt::Engine& engine, MainThreadQueue& queue);

}  // namespace svc

class Services : public tt::Subsystem {
 public:
  explicit Services(tt::Engine& engine);
  ~Services() override;

  // The services of the current engine.
  static Services& current();

  svc::ads::AdsSdk& ads() { return *b_.ads; }
  svc::firebase::FirebaseSdk& firebase() { return *b_.firebase; }
  svc::playgames::PlayGames& playGames() { return *b_.playGames; }
  svc::facebook::FacebookSdk& facebook() { return *b_.facebook; }
  svc::MainThreadQueue& mainThread() { return queue_; }

  // Replaces the backends (a missing one stays as it was). Before the first scene, or in tests.
  void install(svc::Backends backends);
  // Step 1 and 2 above; the pump calls it, tests may call it themselves.
  void update();

 private:
  tt::Engine& engine_;
  svc::MainThreadQueue queue_;
  svc::Backends b_;
};

// Drains the services once a frame. installServices puts one on a hidden object that is kept
// across scene loads, made before any scene object so its Update runs first.
class ServicesPump : public tt::Component {
 public:
  void Update() override;
};

// `--services local|off`: the backends, and the pump that drives them.
void installServices(tt::Engine& engine, svc::Mode mode);
// The same with backends of one's own (the tests' fakes).
void installServices(tt::Engine& engine, svc::Backends backends);
