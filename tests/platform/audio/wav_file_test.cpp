// WAV reading: the variants sound editors save are read to the same 16-bit samples, and a file
// that cannot be used is refused with a message naming it, never a crash.
#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid: temporary files of this run only

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Low byte first, as WAV stores numbers: put(s, 0xFFFE, 2) appends FE FF. Bits above the given
// bytes are dropped.
void put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The tests fill this by position, as in {1, 6, 44100, 16} for tag, channels, rate and bits, so
// reordering the fields silently changes the cases.
struct Format {
  uint16_t tag = 1;  // 1 PCM, 3 float
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  bool extensible = false;
};

// A file with a "fmt " chunk, an odd-sized chunk before the data (padded, as RIFF wants) and
// the data chunk.
std::string wavFile(const Format& f, const std::string& data) {
  std::string fmt;
  put(fmt, f.extensible ? 0xFFFE : f.tag, 2);
  put(fmt, f.channels, 2);
  put(fmt, f.rate, 4);
  // Bytes per second, then bytes per frame: 88200 and 2 for the defaults. The division rounds
  // down, so a 12-bit mono format claims 1 byte per frame.
  put(fmt, f.rate * f.channels * f.bits / 8, 4);
  put(fmt, f.channels * f.bits / 8, 2);
  put(fmt, f.bits, 2);
  if (f.extensible) {
    // The tag 0xFFFE says that the real one stands in this extension. Its 22 bytes are 2 + 4 for
    // the two fields below and 16 for the sub-format id, which begins with the real tag.
    put(fmt, 22, 2);
    put(fmt, f.bits, 2);
    put(fmt, 0, 4);
    put(fmt, f.tag, 2);
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVE";
  body += "fmt ";
  put(body, static_cast<uint32_t>(fmt.size()), 4);
  body += fmt;
  body += "LIST";
  // The size says 3 but 4 bytes follow. A reader that skips 3 lands on the padding byte and misses
  // the data chunk.
  put(body, 3, 4);
  body += std::string("abc\0", 4);
  body += "data";
  put(body, static_cast<uint32_t>(data.size()), 4);
  body += data;
  std::string file = "RIFF";
  put(file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

// Three mono samples: 0, +half, -full scale, in each encoding.
const std::vector<int16_t> kExpected = {0, 16384, -32768};

TEST(WavFile, ReadsEachSampleEncodingToTheSame16BitSamples) {
  struct Case {
    const char* what;
    Format format;
    std::string data;
  };
  std::string f32;
  for (float v : {0.0f, 0.5f, -1.0f}) {
    uint32_t u;
    // Copying the bits keeps the float's encoding; a cast would turn 0.5 into 0.
    std::memcpy(&u, &v, 4);
    put(f32, u, 4);
  }
  // Lengths are given because the data holds zero bytes. 8-bit samples are unsigned around 128, so
  // C0 gives (192 - 128) * 256 = 16384. In 24 bits, 34 00 40 is 0x400034, and dropping the low
  // byte leaves 0x4000, again 16384.
  const Case cases[] = {
      {"8-bit", {1, 1, 44100, 8}, std::string("\x80\xC0\x00", 3)},
      {"16-bit", {1, 1, 44100, 16}, std::string("\x00\x00\x00\x40\x00\x80", 6)},
      {"24-bit", {1, 1, 44100, 24}, std::string("\x12\x00\x00\x34\x00\x40\x56\x00\x80", 9)},
      {"32-bit", {1, 1, 44100, 32}, std::string("\x12\x34\x00\x00\x00\x00\x00\x40\x00\x00\x00\x80", 12)},
      {"float", {3, 1, 44100, 32}, f32},
      {"extensible 16-bit", {1, 1, 44100, 16, true}, std::string("\x00\x00\x00\x40\x00\x80", 6)},
  };
  for (const Case& c : cases) {
    tt::WavData out;
    std::string error;
    ASSERT_TRUE(tt::parseWav(wavFile(c.format, c.data), "x.wav", out, error)) << c.what << ": " << error;
    EXPECT_EQ(out.samples, kExpected) << c.what;
    EXPECT_EQ(out.channels, 1);
  }
}

TEST(WavFile, RefusesWhatItCannotPlayNamingTheFile) {
  const std::string pcm16("\x00\x00\x00\x40", 4);
  std::string noData = wavFile({}, pcm16);
  // Cuts a good file just before its data chunk, so the format chunk is intact and the missing
  // samples are the reason for refusal.
  noData.resize(noData.find("data"));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not RIFF", "RIFX....WAVEfmt "},
      {"no format chunk", std::string("RIFF\x04\x00\x00\x00WAVE", 12)},
      {"no data chunk", noData},
      {"six channels", wavFile({1, 6, 44100, 16}, pcm16)},
      {"rate 0", wavFile({1, 1, 0, 16}, pcm16)},
      {"12-bit", wavFile({1, 1, 44100, 12}, pcm16)},
      {"ADPCM", wavFile({2, 1, 44100, 4}, pcm16)},
      {"64-bit float", wavFile({3, 1, 44100, 64}, pcm16)},
  };
  for (const Case& c : cases) {
    tt::WavData out;
    std::string error;
    EXPECT_FALSE(tt::parseWav(c.bytes, "sounds/bad.wav", out, error)) << c.what;
    // rfind with position 0 can match at the start alone, so the message has to begin with the
    // path, not just contain it.
    EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << c.what << ": " << error;
  }
}

TEST(WavFile, ADataSizePastTheEndReadsTheWholeFramesThatAreThere) {
  std::string bytes = wavFile({1, 2, 44100, 16}, std::string("\x01\x00\x02\x00\x03\x00\x04\x00\x05", 9));
  // wavFile does not pad its data, so the last 13 bytes are the 4-byte size and 9 bytes of
  // samples. A stereo 16-bit frame takes 4 bytes, which makes two frames and one stray byte that
  // is dropped.
  bytes.replace(bytes.size() - 13, 4, std::string("\xFF\xFF\xFF\x7F", 4));  // a size far too large
  tt::WavData out;
  std::string error;
  ASSERT_TRUE(tt::parseWav(bytes, "x.wav", out, error)) << error;
  EXPECT_EQ(out.samples, (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(out.frames(), 2u);
}

TEST(AudioClip, AMissingOrBrokenFileGivesASilentClipOfThatName) {
  const auto dir = std::filesystem::temp_directory_path() / ("tintoss_clip_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // clip is looked up.
  std::ofstream(dir / "broken.wav") << "not a wav file";
  tt::setSoundsFolder(dir.string());
  for (const char* name : {"missing", "broken"}) {
    const tt::AudioClipRef clip = tt::AudioClip::named(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->length(), 0.0f) << name;
    EXPECT_EQ(tt::AudioClip::named(name), clip) << "read once, then shared";
  }
  // The sounds folder is shared by the whole process, so it is set back before the directory goes.
  tt::setSoundsFolder("");
  std::filesystem::remove_all(dir);
}

TEST(AudioClip, WrittenAndReadBackKeepsSamplesAndLength) {
  tt::WavData wav;
  wav.sampleRate = 22050;
  // Both ends of the 16-bit range are included to show clipping or a sign error. The rate matters
  // too: read as 44100, the length would come out half as long.
  wav.samples = {0, 100, -100, 32767, -32768};
  const auto path = (std::filesystem::temp_directory_path() / ("tintoss_roundtrip_" + std::to_string(::getpid()) + ".wav")).string();
  std::string error;
  ASSERT_TRUE(tt::writeWav(path, wav, error)) << error;
  const tt::AudioClipRef clip = tt::AudioClip::fromFile(path, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "tintoss_roundtrip_" + std::to_string(::getpid()));
  EXPECT_EQ(clip->samples(), wav.samples);
  EXPECT_FLOAT_EQ(clip->length(), 5.0f / 22050.0f);
  std::filesystem::remove(path);
}

}  // namespace
