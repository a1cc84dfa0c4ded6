#pragma once
// A small headless level for the level-object tests: the real frame loop at a fixed frame step,
// an audio manager whose effects go to the loopback device, and helpers for bodies. Each effect
// clip is a long, constant level of its own, so what a frame started shows as a rise of the mix
// by that level (half of it for PlayHalf); the chain clip is short, with a spike where it starts.
#include "audio/audio_manager.h"
#include "audio/register_audio.h"
#include "level_objects/register_level_objects.h"
#include "platform/app/frame_loop.h"
#include "platform/app/headless_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace level_test {

// Levels of the effect clips in the mix: sums of them tell which were started.
constexpr float kCanHit = 0.25f;
constexpr float kBallHit = 0.0625f;
constexpr float kSwitch = 0.125f;
constexpr float kChainMark = 0.9f;  // first sample of the chain clip, before its 0.3 volume
constexpr double kChainLength = 0.5;  // s
constexpr float kChain = 0.3f * 0.01f;  // the chain after its first sample, at its 0.3 volume

inline tt::AudioClipRef levelClip(const std::string& name, size_t n, float level, float first) {
  std::vector<float> s(n, level);
  s[0] = first;
  return tt::AudioClip::fromSamples(name, s);
}

class LevelTest : public ::testing::Test {
 protected:
  explicit LevelTest(double frameStep = 0.125) : backend(frameStep) {
    tt::Registry& r = tt::Registry::global();
    tt::registerPhysicsComponents(r);
    tt::registerAudioComponents(r);
    registerGameAudioComponents(r);
    registerLevelObjectComponents(r);
    audio.setCapture(true);
    tt::GameObject* o = engine.createDormant("Audio");
    fx = o->addComponent<tt::AudioSource>();
    auto* m = o->addComponent<AudioManager>();
    const size_t minute = 60 * tt::AudioSystem::kSampleRate;
    m->SoundFiles = {levelClip("canHit", minute, kCanHit, kCanHit),
                     levelClip("ballHit", minute, kBallHit, kBallHit),
                     levelClip("button1Convert", minute, kSwitch, kSwitch)};
    m->chainMusic = levelClip("chain", size_t(kChainLength * tt::AudioSystem::kSampleRate), kChain / 0.3f, kChainMark);
    m->soundFx = fx;
    engine.makeLive(*o);
  }

  // Runs frames; `each` (if given) after every one.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      const size_t before = audio.captured().size();
      loop.frame();
      const auto& out = audio.captured();
      if (out.size() > before && out[before] > 0.2f) chainStarts.push_back(engine.clock.time);
    }
  }
  double now() const { return engine.clock.time; }
  // The mix as it stands after the last frame.
  float heard() const { return audio.captured().empty() ? 0.0f : audio.captured().back(); }

  tt::GameObject* object(const std::string& name, tt::Vec3 pos, tt::GameObject* parent = nullptr) {
    tt::GameObject* o = engine.createObject(name, parent);
    o->transform().setPosition(pos);
    return o;
  }
  tt::GameObject* box(const std::string& name, tt::Vec3 pos, tt::Vec3 size, const std::string& tag = "") {
    tt::GameObject* o = object(name, pos);
    o->tag = tag;
    o->addComponent<tt::BoxCollider>()->setSize(size);
    return o;
  }
  tt::Rigidbody* ball(const std::string& name, tt::Vec3 pos, const std::string& tag = "Player") {
    tt::GameObject* o = object(name, pos);
    o->tag = tag;
    o->addComponent<tt::SphereCollider>()->setRadius(0.2f);
    return o->addComponent<tt::Rigidbody>();
  }

  tt::Engine engine;
  tt::AudioSystem& audio = engine.subsystem<tt::AudioSystem>();
  tt::AudioSource* fx = nullptr;
  tt::HeadlessBackend backend;
  tt::FrameLoop loop{engine, backend};
  std::vector<double> chainStarts;  // game times of the frames in which a chain copy started
};

}  // namespace level_test
