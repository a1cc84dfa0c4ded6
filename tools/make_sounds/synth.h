#pragma once
// The game's sound clips, synthesised from code so the build needs no recorded assets. Each
// clip is a pure function of its fixed seed: the same build writes the same bytes every time.
// Recorded sounds can replace them (the game reads whatever WAV files its sounds folder holds).
#include <string>
#include <vector>

namespace sounds {

constexpr int kSampleRate = 44100;  // Hz, of the effects; the clips are mono

struct Clip {
  std::string name;  // the sound name the game asks for; the file is NAME.wav
  std::vector<float> samples;  // -1..1
  int sampleRate = kSampleRate;  // Hz; the music loops use a lower one
};

// Every clip the audio manager's lists name, in a fixed order.
std::vector<Clip> makeAll();

// Names of makeAll()'s clips, without synthesising them (for the build's list of outputs).
std::vector<std::string> names();

}  // namespace sounds
