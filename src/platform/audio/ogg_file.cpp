/*
 * Turns a complete Ogg Vorbis file into interleaved 16-bit samples. readOgg loads the file into
 * memory and hands the bytes to parseOgg, which has stb_vorbis decode them in one call and copies
 * the result into the caller's WavData. No state is kept between calls.
 */
#include "platform/audio/ogg_file.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

// stb_vorbis: the decoder's implementation lives in this file only, from memory (no stdio).
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tt {

// out is written only after every check has passed, so a failed call leaves it as it was.
bool parseOgg(std::string_view bytes, const std::string& name, WavData& out, std::string& error) {
  // This tests the container only: an Opus stream also starts with OggS and is refused by the
  // decoder below.
  if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") {
    error = name + ": not an Ogg file";
    return false;
  }
  // The decoder takes the length as an int, so a larger size would not survive the cast.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = name + ": too large for a sound clip";
    return false;
  }
  int channels = 0, rate = 0;
  short* samples = nullptr;
  const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &channels, &rate, &samples);
  // Zero frames with a buffer is no error and yields an empty clip.
  if (frames < 0 || !samples) {
    std::free(samples);
    error = name + ": not an Ogg Vorbis stream stb_vorbis can decode";
    return false;
  }
  // From here on samples is a malloc'd buffer owned by this function, so each exit must free it.
  if (channels != 1 && channels != 2) {
    std::free(samples);
    error = name + ": " + std::to_string(channels) + " channels (a clip is mono or stereo)";
    return false;
  }
  if (rate <= 0) {
    std::free(samples);
    error = name + ": no sample rate";
    return false;
  }
  out.sampleRate = rate;
  out.channels = channels;
  // frames counts per channel: 3 stereo frames are 6 shorts. Widening before the multiplication
  // keeps the product from overflowing int.
  out.samples.assign(samples, samples + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(samples);
  return true;
}

bool readOgg(const std::string& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseOgg(bytes, path, out, error);
}

}  // namespace tt
