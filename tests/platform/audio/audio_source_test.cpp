// AudioSource and AudioSystem through OpenAL Soft's loopback device: what a source plays comes
// back sample by sample in the capture.
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_file.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid: temporary files of this run only

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using tt::AudioClipRef;

constexpr double kFrame = 1.0 / 60;  // 735 samples at 44.1 kHz
// 44100 / 60 is a whole number, so steps of kFrame leave no fraction over and frame n starts
// exactly at sample n * 735 of the capture.
constexpr size_t kFrameSamples = 735;

// A clip whose every sample differs from its neighbours, so a shift or a cut shows.
AudioClipRef tone(size_t samples, double hz = 440, float amp = 0.5f) {
  std::vector<float> s(samples);
  // The i % 7 sawtooth adds 0 to about 0.086 whatever amp is, so a default tone peaks below 0.59
  // and fits 16 bits without clipping.
  for (size_t i = 0; i < samples; ++i)
    s[i] = amp * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / 44100.0)) +
           0.1f * static_cast<float>(i % 7) / 7.0f;
  return tt::AudioClip::fromSamples("tone", s);
}

// The clip's samples as OpenAL mixes them (16-bit to float divides by 32768).
float sampleOf(const AudioClipRef& c, size_t i) {
  // Past its end a clip counts as silence, so a comparison can run over the whole capture and also
  // prove that nothing follows the last sample.
  return i < c->samples().size() ? static_cast<float>(c->samples()[i]) / 32768.0f : 0.0f;
}

// Returns a value so that it can serve as a member initialiser, which is how Loopback runs it
// ahead of its engine.
bool resetSettings() {
  tt::audioSettings() = tt::AudioSettings{};
  return true;
}

// Members are initialised in the order they stand here. With engine above settings, the audio
// system would start from whatever an earlier test left in audioSettings().
struct Loopback : ::testing::Test {
  bool settings = resetSettings();  // before the engine's audio system reads them
  tt::Engine engine;
  tt::AudioSystem& audio = engine.subsystem<tt::AudioSystem>();
  tt::AudioSource* source = engine.createObject("Speaker")->addComponent<tt::AudioSource>();

  Loopback() { audio.setCapture(true); }
  // Steps the audio system directly rather than running whole engine frames, so the number of
  // samples in the capture depends on n and dt alone.
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) audio.update(dt);
  }
  const std::vector<float>& out() const { return audio.captured(); }
  // One past the last non-zero sample, or 0 when all is silent. For a sound that starts at sample
  // 0 this is its length.
  size_t lastSound() const {
    size_t last = 0;
    for (size_t i = 0; i < out().size(); ++i)
      if (out()[i] != 0.0f) last = i + 1;
    return last;
  }
};

TEST_F(Loopback, OneShotComesOutAsItsSamplesTimesTheVolumes) {
  ASSERT_EQ(audio.output(), tt::AudioOutput::Loopback);
  const AudioClipRef clip = tone(2000);
  struct Case {
    float volume, scale;
  };
  for (Case c : {Case{1, 1}, Case{1, 0.5f}, Case{0.5f, 0.3f}}) {
    // Emptying the capture puts the first sample of the next one-shot back at index 0. Four frames
    // give 2940 samples: the 2000 of the clip and 940 of silence, enough for its voice to end.
    audio.clearCaptured();
    source->volume = c.volume;
    source->playOneShot(clip, c.scale);
    frames(4);
    ASSERT_EQ(out().size(), 4 * kFrameSamples);
    for (size_t i = 0; i < out().size(); ++i)
      ASSERT_NEAR(out()[i], c.volume * c.scale * sampleOf(clip, i), 1e-5)
          << "volume " << c.volume << " scale " << c.scale << " at sample " << i;
    EXPECT_EQ(source->playingCount(), 0);
  }
}

TEST_F(Loopback, OneShotsInConsecutiveFramesAddUpAndBothPlayToTheEnd) {
  const AudioClipRef clip = tone(2000);
  source->playOneShot(clip);
  frames(1);
  source->playOneShot(clip);
  EXPECT_EQ(source->playingCount(), 2);
  frames(5);
  for (size_t i = 0; i < out().size(); ++i)
    ASSERT_NEAR(out()[i], sampleOf(clip, i) + (i >= kFrameSamples ? sampleOf(clip, i - kFrameSamples) : 0.0f), 1e-5)
        << "at sample " << i;
  // The second shot starts one frame late, so the last sound is at 735 + 2000 = 2735, well inside
  // the 4410 samples rendered.
  EXPECT_EQ(lastSound(), kFrameSamples + 2000);
}

TEST_F(Loopback, PitchChangesTheSpeedOfWhatPlaysAndWhatIsAlreadyPlaying) {
  const AudioClipRef clip = tone(4410);  // 0.1 s
  source->pitch = 2;
  source->playOneShot(clip);
  frames(10);
  EXPECT_NEAR(static_cast<double>(lastSound()), 2205, 8);  // half the time at twice the speed

  // Lowered mid-way, the rest of the clip slows down with it.
  audio.clearCaptured();
  source->pitch = 1;
  source->playOneShot(clip);
  frames(1);
  source->pitch = 0.5f;
  frames(20);
  // The first 735 samples play at full speed and the other 3675 take twice as long: 735 + 7350 =
  // 8085. The tolerance leaves room for the resampler at the change of pitch.
  EXPECT_NEAR(static_cast<double>(lastSound()), kFrameSamples + 2.0 * (4410 - kFrameSamples), 16);
}

TEST_F(Loopback, GlobalPauseSilencesEverySourceAndHoldsNothingBack) {
  auto* music = engine.createObject("Music")->addComponent<tt::AudioSource>();
  music->clip = tone(44100, 220);
  music->loop = true;
  music->play();
  source->playOneShot(tone(2000));
  frames(1);
  ASSERT_GT(std::abs(out()[100]), 0.0f);

  tt::AudioListener::setPause(true);
  EXPECT_TRUE(tt::AudioListener::pause());
  audio.clearCaptured();
  source->playOneShot(tone(2000));  // started during the pause: runs on unheard
  frames(10);
  // Silence is demanded from the second paused frame on, so the first may still carry the change.
  // Ten frames are 7350 samples, longer than either one-shot, so both have ended before the pause
  // does.
  for (size_t i = kFrameSamples; i < out().size(); ++i) ASSERT_EQ(out()[i], 0.0f) << "at sample " << i;

  tt::AudioListener::setPause(false);
  audio.clearCaptured();
  frames(1);
  EXPECT_EQ(source->playingCount(), 0) << "the one-shot of the pause finished inside it";
  EXPECT_EQ(music->playingCount(), 1);
  EXPECT_GT(std::abs(out()[200]), 0.0f) << "the music plays on after the pause";
}

TEST_F(Loopback, RendersTheSamplesOfEachFrameStepCarryingTheFraction) {
  struct Case {
    double dt;
    int frames;
  };
  // At 0.0123 s a frame is owed 542.43 samples. Dropping the fraction each time would lose about
  // 350 samples over 813 frames, far outside the tolerance of one.
  for (Case c : {Case{kFrame, 600}, Case{0.02, 500}, Case{1.0 / 70, 700}, Case{0.0123, 813}}) {
    const uint64_t before = audio.renderedSamples();
    frames(c.frames, c.dt);
    const double owed = 44100.0 * c.dt * c.frames;
    EXPECT_NEAR(static_cast<double>(audio.renderedSamples() - before), owed, 1.0) << "dt " << c.dt;
  }
}

TEST_F(Loopback, ASourceStopsSoundingWhenItGoesAway) {
  auto* other = engine.createObject("Other")->addComponent<tt::AudioSource>();
  other->playOneShot(tone(44100));
  source->playOneShot(tone(44100));
  frames(1);
  // Both clips last a second, so after one frame they would still be sounding if nothing stopped
  // them. One source is destroyed, which leaves the pointer unusable, and the other is switched
  // off.
  engine.destroyImmediate(&source->gameObject());
  other->gameObject().setActive(false);
  audio.clearCaptured();
  frames(2);
  EXPECT_EQ(lastSound(), 0u);
}

TEST_F(Loopback, OneShotsBeyondTheLimitAreDroppedWithoutCuttingAnyOff) {
  // amp does not scale the sawtooth in tone, so a sample still reaches about 0.096. Errors add up
  // over the voices, hence the wider tolerance below.
  const AudioClipRef clip = tone(3000, 440, 0.01f);
  for (int i = 0; i < tt::AudioSystem::kMaxVoicesPerSource + 3; ++i) source->playOneShot(clip);
  EXPECT_EQ(source->playingCount(), tt::AudioSystem::kMaxVoicesPerSource);
  frames(5);
  for (size_t i = 0; i < 3000; ++i)
    ASSERT_NEAR(out()[i], tt::AudioSystem::kMaxVoicesPerSource * sampleOf(clip, i), 1e-4) << "at sample " << i;
}

TEST_F(Loopback, PlayOnAwakeStartsTheClipAndPlayRestartsIt) {
  auto* obj = engine.createDormant("Music");
  auto* music = obj->addComponent<tt::AudioSource>();
  // The clip has to be set while the object is dormant, because makeLive is what starts it.
  music->clip = tone(2000);
  engine.makeLive(*obj);
  frames(1);
  music->play();  // from the beginning again, not layered over the first
  frames(4);
  EXPECT_EQ(lastSound(), kFrameSamples + 2000);
  for (size_t i = 0; i < 2000; ++i) ASSERT_NEAR(out()[kFrameSamples + i], sampleOf(music->clip, i), 1e-5);
}

TEST(AudioOut, WritesWhatWasPlayedAsA16BitWav) {
  const std::string path = (std::filesystem::temp_directory_path() / ("tintoss_audio_out_" + std::to_string(::getpid()) + ".wav")).string();
  resetSettings();
  std::string error;
  ASSERT_TRUE(tt::setAudioOut(path, &error)) << error;
  std::vector<float> captured;
  {
    // The inner scope ends the engine, and the audio system with it, before the WAV is read back.
    // The capture is copied out first, as it belongs to that system.
    tt::Engine engine;
    auto& audio = engine.subsystem<tt::AudioSystem>();
    audio.setCapture(true);
    auto* source = engine.createObject("Speaker")->addComponent<tt::AudioSource>();
    source->playOneShot(tone(3000));
    for (int i = 0; i < 10; ++i) audio.update(kFrame);
    captured = audio.captured();
  }
  // Without this the next engine built in the process would see the recording path again.
  resetSettings();
  tt::WavData wav;
  ASSERT_TRUE(tt::readWav(path, wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, 44100);
  EXPECT_EQ(wav.channels, 1);
  ASSERT_EQ(wav.samples.size(), captured.size());
  for (size_t i = 0; i < captured.size(); ++i) ASSERT_EQ(wav.samples[i], tt::toPcm16(captured[i])) << i;
  std::filesystem::remove(path);
}

TEST(AudioOut, RefusesAFileThatCannotBeCreated) {
  resetSettings();
  std::string error;
  EXPECT_FALSE(tt::setAudioOut("/nonexistent-folder/out.wav", &error));
  EXPECT_NE(error.find("/nonexistent-folder/out.wav"), std::string::npos) << error;
  EXPECT_TRUE(tt::audioSettings().recordPath.empty());
}

}  // namespace
