#pragma once
// No window, no GL, no audio device: a fixed frame step and a virtual real-time clock, so a
// run is deterministic and as fast as the machine allows.
#include "platform/app/backend.h"

namespace tt {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(double dt = 1.0 / 60.0) : dt_(dt) {}
  bool init(Engine&, std::string&) override { return true; }
  double frameStep() override { return dt_; }
  bool poll(RawInput& raw) override {
    raw = input;
    input.keysTapped.clear();
    input.pointerTapped = false;
    return true;
  }
  void render(Engine& engine) override;
  void setFrameStep(double dt) { dt_ = dt; }

  // What the next poll reports; tests and the script player set it.
  RawInput input;

 private:
  double dt_;
};

}  // namespace tt
