#pragma once
// RIFF/WAVE reading and writing. Reading accepts what sound editors commonly save (integer PCM of
// 8, 16, 24 or 32 bits, 32-bit float, the extensible header, any rate, one or two channels) and
// converts it to 16-bit samples; a file it cannot use gives a message naming the file and the
// fault. Writing streams 16-bit PCM and keeps the header's sizes true after every append, so a run
// that is killed still leaves a playable file. Nothing here needs the engine or OpenAL: the clip
// generator links it too.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

struct WavData {
  int sampleRate = 44100;        // frames per second
  int channels = 1;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved, channels per frame
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Parses the bytes of a WAV file. On failure returns false and sets error to "NAME: what is wrong"
// (NAME is what the caller calls the file, usually its path).
bool parseWav(std::string_view bytes, const std::string& name, WavData& out, std::string& error);
bool readWav(const std::string& path, WavData& out, std::string& error);

// A whole 16-bit PCM file in memory.
std::string encodeWav(const WavData& data);
bool writeWav(const std::string& path, const WavData& data, std::string& error);

// Float samples to 16-bit: times 32768, rounded to nearest, clamped to the 16-bit range.
int16_t toPcm16(float v);

// Writes a 16-bit PCM file while it is being produced.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates or truncates the file and writes an empty header.
  bool open(const std::string& path, int sampleRate, int channels, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // Appends interleaved float samples and rewrites the header's two sizes. False once a write
  // failed (the disk is full, the file went away); the error stays in lastError().
  bool append(const float* samples, size_t count);
  void close();
  const std::string& lastError() const { return error_; }
  uint64_t samplesWritten() const { return written_; }

 private:
  bool patchHeader();
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  std::vector<int16_t> scratch_;
  uint64_t written_ = 0;  // samples (all channels) in the data chunk
};

}  // namespace tt
