#pragma once
// The engine's sound output on OpenAL Soft: one device and context per Engine, a pool of OpenAL
// sources that AudioSource components borrow as voices, the clips' buffers and the global pause.
//
// Three outputs:
//  - Device: the system's default playback device, mixed by OpenAL in real time. When there is
//    none the engine runs silently and says so once on stderr.
//  - Loopback (headless runs and tests): OpenAL Soft's loopback device (ALC_SOFT_loopback) mixes
//    only when update() asks, exactly the samples of each frame step, so what the game plays can be
//    checked sample by sample and faster than real time. Mono float at 44.1 kHz, no limiter: a clip
//    played at volume v comes out as v times its samples.
//  - Off: nothing is opened; every request is dropped.
// Frame hook: the frame loop calls update(realDt) once per frame, after the frame's game code.
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

#include <memory>
#include <string>
#include <vector>

namespace tt {

class AudioSource;

enum class AudioOutput { Device, Loopback, Off };

// Read when an engine's audio system is made (the first time anything asks for it), so set these
// before the first scene loads.
struct AudioSettings {
  // Headless runs and tests keep the default; the desktop frame loop picks Device.
  AudioOutput output = AudioOutput::Loopback;
  // --audio-out: a WAV file (16-bit mono, 44.1 kHz) that receives every rendered sample. Forces
  // Loopback, since a playback device's mix cannot be read back.
  std::string recordPath;
};
AudioSettings& audioSettings();

// For the command line: checks that the file can be created and makes it the recording.
// False with error ("PATH: why") when it cannot; nothing is changed then.
bool setAudioOut(const std::string& path, std::string* error);

class AudioSystem : public Subsystem {
 public:
  static constexpr int kSampleRate = 44100;  // Hz, of the loopback mix and the recording
  // One-shots a single AudioSource may have sounding at once; one asked for beyond that is not
  // started (nothing already playing is cut off for it).
  static constexpr int kMaxVoicesPerSource = 16;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Once per frame with the frame's real (unscaled) step in seconds: applies the sources' volume
  // and pitch to their voices, frees voices that have finished and, in Loopback, renders
  // kSampleRate * realDt samples (the fraction carried to the next frame) into the capture and
  // the recording.
  void update(double realDt);

  AudioOutput output() const;

  // The global pause: while on, every source is silent, music included. Sounds started during
  // the pause run on unheard and are not held back to burst out when it ends.
  bool paused() const { return paused_; }
  void setPaused(bool on);

  // Loopback only: keeps every rendered sample in memory (for tests; off by default, since a long
  // headless run would grow without end).
  void setCapture(bool on) { capture_ = on; }
  const std::vector<float>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  // Samples rendered since the system started (Loopback), captured or not.
  uint64_t renderedSamples() const { return rendered_; }

  // ---- for AudioSource ----
  // Starts clip once on a free voice of src at src.volume * volumeScale. False when nothing was
  // started (no output, an empty clip, src at its voice limit, OpenAL out of sources).
  bool playOneShot(AudioSource& src, const AudioClipRef& clip, float volumeScale);
  // Starts (or restarts) src.clip on src's main voice, looping when src.loop.
  bool play(AudioSource& src);
  // Stops every sound of src.
  void stop(AudioSource& src);
  // Voices of src still sounding (its main clip and one-shots).
  int playingCount(const AudioSource& src) const;

  void onComponentDestroyed(Component& c) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool paused_ = false;
  bool capture_ = false;
  std::vector<float> captured_;
  uint64_t rendered_ = 0;
};

}  // namespace tt
