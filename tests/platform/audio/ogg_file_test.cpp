// Ogg Vorbis reading: the browser build's sounds decode to the clip that was encoded, a sound
// folder holding only .ogg files plays, and a file that cannot be decoded is refused with a
// message naming it, never a crash.
#include "platform/audio/audio_clip.h"
#include "platform/audio/ogg_file.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid: temporary files of this run only

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// tone.ogg: 4410 frames (0.2 s) of a 440 Hz sine at amplitude 16000, mono, 22050 Hz, encoded
// with oggenc -q 0.
const std::string kTone = std::string(TT_AUDIO_FIXTURES) + "/tone.ogg";

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OggFile, DecodesTheEncodedToneAtItsRateAndLength) {
  tt::WavData out;
  std::string error;
  ASSERT_TRUE(tt::readOgg(kTone, out, error)) << error;
  EXPECT_EQ(out.sampleRate, 22050);
  EXPECT_EQ(out.channels, 1);
  EXPECT_EQ(out.frames(), 4410u) << "the stream's last granule position gives the exact length";
  // A lossy codec: the same sine within a few percent, not the same samples.
  double error2 = 0, signal2 = 0;
  for (size_t i = 0; i < out.frames(); ++i) {
    const double want = 16000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / 22050);
    error2 += (out.samples[i] - want) * (out.samples[i] - want);
    signal2 += want * want;
  }
  EXPECT_LT(std::sqrt(error2 / signal2), 0.1);
}

TEST(OggFile, RefusesWhatItCannotDecodeNamingTheFile) {
  const std::string tone = bytesOf(kTone);
  ASSERT_GT(tone.size(), 200u);
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not an Ogg file"},
      {"a WAV file", "RIFF\x24\0\0\0WAVEfmt ", "not an Ogg file"},
      {"the first page only", tone.substr(0, 100), "not an Ogg Vorbis stream"},
      {"headers torn in the middle", tone.substr(0, tone.size() / 3) + std::string(50, '\xff'), "not an Ogg Vorbis stream"},
  };
  for (const auto& c : cases) {
    tt::WavData out;
    std::string error;
    EXPECT_FALSE(tt::parseOgg(c.bytes, "sounds/x.ogg", out, error)) << c.what;
    EXPECT_EQ(error.rfind("sounds/x.ogg: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
  tt::WavData out;
  std::string error;
  EXPECT_FALSE(tt::readOgg("/nonexistent/x.ogg", out, error));
  EXPECT_EQ(error, "/nonexistent/x.ogg: cannot open");
}

TEST(AudioClip, AFolderOfOggFilesPlaysAndAWavBesideOneWins) {
  const auto dir = std::filesystem::temp_directory_path() / ("tintoss_ogg_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(kTone, dir / "tone.ogg");
  std::filesystem::copy_file(kTone, dir / "both.ogg");
  tt::WavData wav;
  wav.samples = {1, 2, 3};
  std::string error;
  ASSERT_TRUE(tt::writeWav((dir / "both.wav").string(), wav, error)) << error;
  std::ofstream(dir / "broken.ogg") << "OggS but nothing after";
  tt::setSoundsFolder(dir.string());
  const tt::AudioClipRef tone = tt::AudioClip::named("tone");
  EXPECT_EQ(tone->name(), "tone");
  EXPECT_EQ(tone->frames(), 4410u);
  EXPECT_EQ(tone->frequency(), 22050);
  EXPECT_EQ(tt::AudioClip::named("both")->samples(), wav.samples) << "the WAV file is the one read";
  const tt::AudioClipRef broken = tt::AudioClip::named("broken");
  EXPECT_EQ(broken->name(), "broken");
  EXPECT_EQ(broken->length(), 0.0f) << "a file that cannot be decoded is a silent clip";
  tt::setSoundsFolder("");
  std::filesystem::remove_all(dir);
}

}  // namespace
