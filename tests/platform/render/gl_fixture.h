#pragma once
// A hidden SDL window with the game's GL renderer, for tests that look at real pixels. Skips
// the test when there is no display (scripts/test runs the suite under xvfb-run).
#include "platform/app/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/render/bitmap.h"
#include "platform/render/render_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tt::test {

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    SdlSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.hidden = true;
    s.vsync = false;
    configure(s);
    backend = std::make_unique<SdlBackend>(s);
    std::string error;
    if (!backend->init(engine, error)) GTEST_SKIP() << error;
  }
  void TearDown() override {
    if (backend) backend->shutdown();
  }

  // A fixture's own settings before the window opens.
  virtual void configure(SdlSettings&) {}

  // Draws one frame and reads it back (components are started first, as the frame loop does).
  Bitmap draw() {
    engine.runStarts();
    backend->render(engine);
    return engine.subsystem<RenderSystem>().renderer().readFrame();
  }
  // 0..1 colour of a pixel, from the bottom-left.
  static glm::vec3 at(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.at(x, y);
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  static float luminance(glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

  Engine engine;
  std::unique_ptr<SdlBackend> backend;
};

}  // namespace tt::test
