#pragma once
// A hidden SDL window with the game's GL renderer, for tests that look at real pixels. Skips
// the test when there is no display (scripts/test runs the suite under xvfb-run).
#include "platform/app/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <algorithm>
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
    s.rememberWindow = false;  // tests never change the player's settings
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
  // Channel values that differ by more than rounding between two pictures (all of them when
  // the pictures are not the same size).
  static int visiblyDifferent(const Bitmap& a, const Bitmap& b) {
    if (a.pixels.size() != b.pixels.size()) return static_cast<int>(std::max(a.pixels.size(), b.pixels.size()));
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += std::abs(a.pixels[i] - b.pixels[i]) > 2;
    return n;
  }
  // The floor of a room in low sunlight, seen from 6 m back and 1.5 m up: what the tests of
  // redrawn parts put their things on.
  void addSunlitFloor() {
    GameObject* cam = engine.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 1.5f, -6});
    cam->transform().setEulerAngles({12, 0, 0});
    cam->addComponent<Camera>()->fieldOfView = 50;
    GameObject* sun = engine.createObject("Sun");
    sun->transform().setRotation(glm::quatLookAtLH(glm::normalize(Vec3(-0.6f, -0.7f, 0.4f)), Vec3(0, 1, 0)));
    sun->addComponent<Light>()->shadowStrength = 0.9f;
    GameObject* floor = engine.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    auto* fr = floor->addComponent<MeshRenderer>();
    fr->mesh = "plane";
    fr->texture = "floor";
  }

  Engine engine;
  std::unique_ptr<SdlBackend> backend;
};

}  // namespace tt::test
