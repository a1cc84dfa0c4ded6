// make_sounds DIR: writes every game sound clip as DIR/NAME.wav (16-bit mono: the effects at 44.1 kHz, the music loops at 22.05 kHz).
// Run by the build; exits 1 with a message when a file cannot be written.
#include "platform/audio/wav_file.h"
#include "synth.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_sounds: %s: cannot create folder (%s)\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  for (const sounds::Clip& clip : sounds::makeAll()) {
    tt::WavData wav;
    wav.sampleRate = clip.sampleRate;
    wav.channels = 1;
    wav.samples.reserve(clip.samples.size());
    for (float v : clip.samples) wav.samples.push_back(tt::toPcm16(v));
    std::string error;
    if (!tt::writeWav(dir + "/" + clip.name + ".wav", wav, error)) {
      std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
