#pragma once
// A sound clip: 16-bit samples, their rate and channel count, and the clip's name, which is the
// sound name the game asks for (the file name without ".wav" or ".ogg"). Clips are immutable and shared;
// the audio system uploads each one to OpenAL the first time it is played.
//
// Clips come from the sounds folder (NAME.wav, else NAME.ogg): setSoundsFolder() when called, else $TINTOSS_SOUNDS, else
// the data root's assets/sounds (platform/core/data_root.h: where the build writes the generated
// clips and where an installed game keeps them).
#include "platform/core/registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tt {

class AudioClip;
// What a component field holds; empty means "no clip". Scene files name a clip by its sound
// name: "SoundFiles": ["button", "canHit"].
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  int channels() const { return channels_; }
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  const std::vector<int16_t>& samples() const { return samples_; }

  // The clip NAME from the sounds folder, read once per process and then shared. A file that is
  // missing or cannot be used gives a silent clip of that name (length 0) and one message on
  // stderr naming the file, so a scene still loads and the game runs without that sound.
  static AudioClipRef named(const std::string& name);
  // Reads a WAV file, or an Ogg Vorbis one when the name ends in ".ogg", not cached; the clip takes its name from the file name. Null with error
  // set when the file cannot be used.
  static AudioClipRef fromFile(const std::string& path, std::string& error);
  // A clip made in code (tests, generated tones). Samples are -1..1, mono.
  static AudioClipRef fromSamples(std::string name, const std::vector<float>& mono, int sampleRate = 44100);

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;  // interleaved
};

// Where named() looks. An empty folder restores the default.
void setSoundsFolder(std::string folder);
std::string soundsFolder();

namespace detail {
// Scene files and dumps carry a clip field as its sound name.
template <> struct FieldTraits<AudioClipRef> {
  static constexpr FieldKind kind = FieldKind::String;
  static FieldValue get(const AudioClipRef& v) { return v ? v->name() : std::string(); }
  static bool set(AudioClipRef& v, const FieldValue& x) {
    auto* p = std::get_if<std::string>(&x);
    if (!p) return false;
    v = p->empty() ? nullptr : AudioClip::named(*p);
    return true;
  }
};
}  // namespace detail

}  // namespace tt
