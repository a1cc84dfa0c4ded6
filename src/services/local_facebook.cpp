// The desktop's Facebook SDK: initialisation finishes on a later frame on the main thread (or
// fails, as services.json says) and each app activation is a line in <data>/analytics.jsonl.
// The desktop has no Facebook screens, so the hide callback is never called.
#include "services/local_backends.h"
#include "services/services.h"

#include <cstdint>
#include <vector>

namespace svc {
namespace {

class LocalFacebook : public facebook::FacebookSdk, public Timed {
 public:
  LocalFacebook(tt::Engine& engine, MainThreadQueue& q, const LocalSettings::Facebook& s,
                std::shared_ptr<AnalyticsLog> log)
      : engine_(engine), q_(q), s_(s), log_(std::move(log)) {}
  bool IsInitialized() override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override {
    onHide_ = std::move(onHideUnity);
    pending_.push_back({engine_.clock.frameCount, std::move(onInitComplete)});
  }
  // Initialisation finishes on a later frame than the one that asked, on the main thread.
  void advance(double) override {
    std::vector<Pending> still;
    for (auto& p : pending_) {
      if (p.frame >= engine_.clock.frameCount) {
        still.push_back(std::move(p));
        continue;
      }
      q_.post([this, done = std::move(p.done)] {
        initialized_ = initialized_ || s_.initialize;
        done();
      });
    }
    pending_ = std::move(still);
  }
  void ActivateApp() override {
    if (initialized_) log_->append("fb_mobile_activate_app", "facebook");
  }

 private:
  struct Pending {
    uint64_t frame;
    std::function<void()> done;
  };
  tt::Engine& engine_;
  std::vector<Pending> pending_;
  MainThreadQueue& q_;
  LocalSettings::Facebook s_;
  std::shared_ptr<AnalyticsLog> log_;
  bool initialized_ = false;
  std::function<void(bool)> onHide_;  // kept, never called
};

}  // namespace

std::unique_ptr<facebook::FacebookSdk> makeLocalFacebook(tt::Engine& engine, MainThreadQueue& queue,
                                                         const LocalSettings::Facebook& settings,
                                                         std::shared_ptr<AnalyticsLog> log) {
  return std::make_unique<LocalFacebook>(engine, queue, settings, std::move(log));
}

}  // namespace svc
