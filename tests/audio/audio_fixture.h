#pragma once
// An engine whose sound goes to the loopback device and is kept, with a manager object under
// test, and a frame step that runs what the frame loop would for these components.
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/storage/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid, for a data folder of this run

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace audio_test {

// A clip of `n` samples, each `level` but the first, which is `mark`: starts show as spikes.
inline tt::AudioClipRef markedClip(const std::string& name, size_t n, float level, float mark) {
  std::vector<float> s(n, level);
  s[0] = mark;
  return tt::AudioClip::fromSamples(name, s);
}

// A sine, so two clips of different frequency never look alike.
inline tt::AudioClipRef sineClip(const std::string& name, size_t n, double hz, float amp = 0.4f) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i)
    s[i] = amp * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / 44100.0));
  return tt::AudioClip::fromSamples(name, s);
}

inline float sampleOf(const tt::AudioClipRef& c, size_t i) {
  return i < c->samples().size() ? static_cast<float>(c->samples()[i]) / 32768.0f : 0.0f;
}

inline bool resetAudioSettings() {
  tt::audioSettings() = tt::AudioSettings{};
  return true;
}

// A fresh, empty data folder for the life of the object.
struct TempDataFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tintoss_audio_test_" + std::to_string(::getpid()));
  TempDataFolder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    tt::setDataFolder(path.string());
  }
  ~TempDataFolder() {
    tt::setDataFolder("");
    std::filesystem::remove_all(path);
  }
};

struct AudioFixture : ::testing::Test {
  bool settings = resetAudioSettings();  // before the engine's audio system reads them
  tt::Engine engine;
  tt::AudioSystem& audio = engine.subsystem<tt::AudioSystem>();

  AudioFixture() { audio.setCapture(true); }

  // One frame: first-frame callbacks, game time by the time scale, then the mix of the step.
  void frame(double realDt = 1.0 / 60) {
    engine.runStarts();
    engine.runUpdate();
    audio.update(realDt);
    engine.endFrame();
    engine.clock.time += realDt * engine.clock.timeScale;
  }
  const std::vector<float>& out() const { return audio.captured(); }
  bool silent() const {
    for (float v : out())
      if (v != 0.0f) return false;
    return true;
  }
};

}  // namespace audio_test
