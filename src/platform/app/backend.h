#pragma once
// One backend per platform, each giving the frame loop the same short list of functions
// (headless_backend.cpp, sdl_backend.cpp).
#include "platform/input/raw_input.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tt {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  // Called once with the engine before the first frame.
  virtual bool init(Engine& engine, std::string& error) = 0;
  // Real seconds since the previous call (the headless backend returns its fixed --dt).
  virtual double frameStep() = 0;
  // Reads devices and window events into `raw`; false when the user closed the window.
  virtual bool poll(RawInput& raw) = 0;
  // Draws the frame (3D, UI, immediate GUI) and shows it. Headless: nothing.
  virtual void render(Engine& engine) = 0;
  // Writes the last drawn frame as a PNG; false when there is nothing to save.
  virtual bool screenshot(const std::string& path, std::string& error) {
    (void)path;
    error = "this backend draws nothing";
    return false;
  }
  virtual void shutdown() {}
  // Frames shown so far, where a frame may reach the screen after render returns (during the
  // next one); -1 where each render shows its frame.
  virtual int64_t framesShown() const { return -1; }

  // Start-up work that needs neither the window nor GL (opening the sound device), set before
  // init. The desktop backend runs it during init while its GL driver loads on another thread;
  // the others do not run it, and the work is then done where it is first needed.
  std::function<void()> startupWork;
};

}  // namespace tt
