// The desktop's services. For now the unavailable ones, with a Facebook SDK that starts; the
// local backends follow.
#include "services/services.h"

namespace svc {
namespace {
class StartingFacebook : public facebook::FacebookSdk {
 public:
  explicit StartingFacebook(MainThreadQueue& q) : q_(q) {}
  bool IsInitialized() override { return initialized_; }
  void Init(std::function<void()> done, std::function<void(bool)>) override {
    q_.post([this, done = std::move(done)] {
      initialized_ = true;
      done();
    });
  }
  void ActivateApp() override {}

 private:
  MainThreadQueue& q_;
  bool initialized_ = false;
};
}  // namespace

Backends makeLocalBackends(tt::Engine&, MainThreadQueue& queue) {
  Backends b = makeOffBackends(queue);
  b.facebook = std::make_unique<StartingFacebook>(queue);
  return b;
}

}  // namespace svc
