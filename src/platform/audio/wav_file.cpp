/*
 * Turns WAV bytes into 16-bit samples and back, building and picking apart the little-endian
 * fields byte by byte. readWav loads a file whole and hands it to parseWav, which walks the
 * chunks, then checks the format, and only then fills the output, so a failure leaves the caller's
 * WavData as it was. Whole files and recordings start with the same 44-byte header; WavWriter
 * writes it with empty sizes and patches them after each append. A recording goes open, append as
 * often as needed, close; an error closes the file, and later appends then return false.
 */
#include "platform/audio/wav_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tt {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// A sound clip is seconds long; anything near this size is not one of ours.
constexpr size_t kMaxWavBytes = 64u << 20;
// Size of what header() builds: 12 bytes of RIFF and WAVE, 24 of format chunk, 8 of data id and
// size. The offsets in patchHeader depend on this layout.
constexpr size_t kHeaderBytes = 44;

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) {
  // Widened to unsigned before shifting, since a top byte of 128 or more shifted by 24 does not
  // fit a signed int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string header(int sampleRate, int channels, uint32_t dataBytes) {
  std::string h;
  h.reserve(kHeaderBytes);
  h += "RIFF";
  // The RIFF size counts what follows its own field: the 44 header bytes less the first 8, plus
  // the samples.
  put32(h, 36 + dataBytes);
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, kFormatPcm);
  put16(h, static_cast<uint16_t>(channels));
  put32(h, static_cast<uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz mono gives 88200 and 2.
  put32(h, static_cast<uint32_t>(sampleRate * channels * 2));
  put16(h, static_cast<uint16_t>(channels * 2));
  put16(h, 16);
  h += "data";
  put32(h, dataBytes);
  return h;
}

}  // namespace

int16_t toPcm16(float v) {
  if (!(v == v)) return 0;  // NaN
  // The same scale as OpenAL's (and most tools') 16-bit to float: sample / 32768.
  const float s = std::round(v * 32768.0f);
  // 1.0 scales to 32768, one more than int16_t holds, and ends as 32767, while -1.0 fits exactly.
  // The clamp must come before the cast, because converting an out-of-range float to an integer is
  // undefined; infinities end here too.
  if (s >= 32767.0f) return 32767;
  if (s <= -32768.0f) return -32768;
  return static_cast<int16_t>(s);
}

bool parseWav(std::string_view bytes, const std::string& name, WavData& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = name + ": " + what;
    return false;
  };
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");

  bool haveFmt = false;
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataBytes = 0;

  // Chunks follow one another, each padded to an even length. A size that runs past the end of
  // the file is cut to what is there (some writers leave the sizes at zero or at a guess).
  size_t pos = 12;
  // Chunks with other ids are stepped over, and if one of the two wanted kinds appears twice the
  // last one wins.
  while (pos + 8 <= n) {
    const unsigned char* id = b + pos;
    size_t size = le32(b + pos + 4);
    const size_t body = pos + 8;
    // The loop condition keeps body at or below n, so this subtraction cannot wrap.
    if (size > n - body) size = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16) return fail("format chunk is " + std::to_string(size) + " bytes, needs 16");
      format = le16(b + body);
      channels = le16(b + body + 2);
      rate = le32(b + body + 4);
      blockAlign = le16(b + body + 12);
      bits = le16(b + body + 14);
      if (format == kFormatExtensible) {
        if (size < 40) return fail("extensible format chunk is too short");
        format = le16(b + body + 24);  // first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      data = b + body;
      dataBytes = size;
    }
    // An odd size skips its pad byte: a 5-byte chunk moves on by 8 + 6. Stepping past n just ends
    // the loop.
    pos = body + size + (size & 1);
  }
  if (!haveFmt) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  if (channels != 1 && channels != 2)
    return fail(std::to_string(channels) + " channels (only mono and stereo are played)");
  if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " Hz");
  const bool isFloat = format == kFormatFloat;
  if (format != kFormatPcm && !isFloat)
    return fail("sample format " + std::to_string(format) + " (only PCM and float are read)");
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail(std::to_string(bits) + "-bit " + (isFloat ? "float" : "PCM") + " samples");
  const size_t width = bits / 8;
  // Samples are read at steps of width, so a layout that pads them, such as 24 bits held in 4
  // bytes, has to be refused here.
  if (blockAlign != width * channels)
    return fail("block size " + std::to_string(blockAlign) + " does not match " +
                std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");

  // Ten bytes of 16-bit stereo are 5 samples, or 2 whole frames, so 4 samples are kept.
  const size_t count = dataBytes / width / channels * channels;  // whole frames only
  out.sampleRate = static_cast<int>(rate);
  out.channels = channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = data + i * width;
    int16_t s = 0;
    if (isFloat) {
      float f;
      std::memcpy(&f, p, 4);
      s = toPcm16(f);
    } else if (bits == 8) {
      // Silence is 128, which gives 0; 0 gives -32768 and 255 gives 32512.
      s = static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);  // 8-bit WAV is unsigned
    } else {
      // Keep the top 16 bits of a little-endian signed sample.
      s = static_cast<int16_t>(le16(p + width - 2));
    }
    out.samples[i] = s;
  }
  return true;
}

bool readWav(const std::string& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open (" + std::strerror(errno) + ")";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which must be caught before the cast to size_t makes it huge.
  if (size < 0) {
    error = path + ": cannot read (not a regular file?)";
    return false;
  }
  if (static_cast<size_t>(size) > kMaxWavBytes) {
    error = path + ": " + std::to_string(size) + " bytes is too large for a sound clip";
    return false;
  }
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) {
    error = path + ": read failed";
    return false;
  }
  return parseWav(bytes, path, out, error);
}

std::string encodeWav(const WavData& data) {
  const uint32_t dataBytes = static_cast<uint32_t>(data.samples.size() * 2);
  std::string s = header(data.sampleRate, data.channels, dataBytes);
  s.reserve(s.size() + dataBytes);
  for (int16_t v : data.samples) put16(s, static_cast<uint16_t>(v));
  return s;
}

bool writeWav(const std::string& path, const WavData& data, std::string& error) {
  const std::string bytes = encodeWav(data);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": cannot create (" + std::strerror(errno) + ")";
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Buffered bytes may only be written by close, so testing the stream after it also catches a
  // late failure.
  if (!out) {
    error = path + ": write failed";
    return false;
  }
  return true;
}

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::string& path, int sampleRate, int channels, std::string& error) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = path + ": cannot create (" + std::strerror(errno) + ")";
    return false;
  }
  path_ = path;
  error_.clear();
  written_ = 0;
  const std::string h = header(sampleRate, channels, 0);
  // Flushed at once, so the file is already a valid, empty WAV before the first append.
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size() || std::fflush(file_) != 0) {
    error = path + ": write failed (" + std::strerror(errno) + ")";
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

bool WavWriter::append(const float* samples, size_t count) {
  if (!file_) return false;
  // The RIFF sizes are 32-bit: past 4 GiB (13 hours of mono) the recording stops.
  if ((written_ + count) * 2 + kHeaderBytes > 0xFFFFFFFFu) {
    // Closing is enough here: the header on disk still matches the last successful append.
    error_ = path_ + ": recording is too long for a WAV file; stopped";
    close();
    return false;
  }
  scratch_.resize(count);
  for (size_t i = 0; i < count; ++i) scratch_[i] = toPcm16(samples[i]);
  // patchHeader leaves the position inside the header, so without this seek the next samples would
  // overwrite the start of the file.
  if (std::fseek(file_, 0, SEEK_END) != 0 ||
      std::fwrite(scratch_.data(), 2, count, file_) != count) {
    error_ = path_ + ": write failed (" + std::strerror(errno) + ")";
    close();
    return false;
  }
  written_ += count;
  return patchHeader();
}

bool WavWriter::patchHeader() {
  std::string riff, data;
  // After 100 mono samples the RIFF size is 236 and the data size 200.
  put32(riff, static_cast<uint32_t>(36 + written_ * 2));
  put32(data, static_cast<uint32_t>(written_ * 2));
  if (std::fseek(file_, 4, SEEK_SET) != 0 || std::fwrite(riff.data(), 1, 4, file_) != 4 ||
      std::fseek(file_, 40, SEEK_SET) != 0 || std::fwrite(data.data(), 1, 4, file_) != 4 ||
      std::fflush(file_) != 0) {
    error_ = path_ + ": write failed (" + std::strerror(errno) + ")";
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

void WavWriter::close() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace tt
