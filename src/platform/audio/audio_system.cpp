#include "platform/audio/audio_system.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/wav_file.h"
#include "platform/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>  // ALC_SOFT_loopback, ALC_HRTF_SOFT, ALC_OUTPUT_LIMITER_SOFT
#define TT_AUDIO_LOOPBACK 1
#else
// Emscripten's OpenAL (on Web Audio) has no extensions and no loopback device: the browser
// build always plays through the device.
#define TT_AUDIO_LOOPBACK 0
#endif

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>

namespace tt {

namespace {

// Sends standard error to /dev/null for its lifetime.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// OpenAL Soft offers 255 mono sources by default; half of that is far more than a scene of this
// game sounds at once, and leaves room for anything else in the process.
constexpr int kMaxSources = 128;

void sayOnce(const std::string& message) {
  static bool said = false;
  if (said) return;
  said = true;
  tt::log::warn("tintoss: %s\n", message.c_str());
}

float sanitisedVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// OpenAL refuses a pitch of 0 or below; Unity-style negative pitches (reverse play) are not offered.
float sanitisedPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.01f, 16.0f) : 1.0f; }

}  // namespace

AudioSettings& audioSettings() {
  static AudioSettings s;
  return s;
}

bool setAudioOut(const std::string& path, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = path + ": cannot create (" + std::strerror(errno) + ")";
    return false;
  }
  std::fclose(f);
  audioSettings().recordPath = path;
  return true;
}

struct Voice {
  ALuint source = 0;
  Ref<Component> owner;  // the AudioSource; empty while the voice is free
  AudioClipRef clip;
  float scale = 1;  // the one-shot's volume scale
  bool main = false;  // the source's Play() voice rather than a one-shot
  bool busy() const { return clip != nullptr; }
};

struct AudioSystem::Impl {
  AudioOutput output = AudioOutput::Off;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  void (*render)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;  // alcRenderSamplesSOFT
  std::vector<Voice> voices;
  struct Buffer {
    ALuint id = 0;
    AudioClipRef clip;  // keeps the samples (and the key) alive as long as the buffer
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;
  WavWriter recorder;
  double pending = 0;  // samples owed to the frames so far, below one
  std::vector<float> scratch;

  // OpenAL calls act on the process's current context; tests may hold two engines at once.
  bool bind() {
    if (!context) return false;
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    return true;
  }

  bool openLoopback() {
#if !TT_AUDIO_LOOPBACK
    sayOnce("this OpenAL has no loopback device (ALC_SOFT_loopback); the game runs without sound");
    return false;
#else
    auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openDevice || !supported || !render) {
      sayOnce("this OpenAL has no loopback device (ALC_SOFT_loopback); the game runs without sound");
      return false;
    }
    device = openDevice(nullptr);
    if (!device || !supported(device, kSampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
      sayOnce("OpenAL's loopback device cannot mix 44.1 kHz mono float; the game runs without sound");
      return false;
    }
    // No HRTF and no limiter: the mix is then the plain sum of gain times samples.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, kSampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MONO_SOURCES, kMaxSources, 0};
    context = alcCreateContext(device, attrs);
    if (!context) {
      sayOnce("OpenAL's loopback context could not be made; the game runs without sound");
      return false;
    }
    output = AudioOutput::Loopback;
    return true;
#endif
  }

  bool openDevice() {
    {
      // ALSA and OpenAL print their own lines while they look for a device that is not there
      // (a desktop without sound, Xvfb); our one line below says what matters.
      QuietStderr quiet;
      device = alcOpenDevice(nullptr);
    }
    if (!device) {
      sayOnce("no audio device could be opened; the game runs without sound");
      return false;
    }
    // OpenAL Soft falls back to a "No Output" device that mixes into nothing.
    if (const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER); name && std::strstr(name, "No Output"))
      sayOnce("no audio device (OpenAL's null output); the game runs without sound");
    context = alcCreateContext(device, nullptr);
    if (!context) {
      sayOnce("the audio device refused a context; the game runs without sound");
      return false;
    }
    output = AudioOutput::Device;
    return true;
  }

  void close() {
    if (context) {
      bind();
      for (Voice& v : voices) alDeleteSources(1, &v.source);
      for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    voices.clear();
    buffers.clear();
    context = nullptr;
    device = nullptr;
    output = AudioOutput::Off;
  }

  ALuint bufferFor(const AudioClipRef& clip) {
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.id;
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers.emplace(clip.get(), Buffer{id, clip});
    return id;
  }

  void release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.owner.reset();
    v.clip.reset();
    v.main = false;
  }

  // A free voice, making a new OpenAL source when all are busy; null when none can be had.
  Voice* freeVoice() {
    for (Voice& v : voices)
      if (!v.busy()) return &v;
    if (static_cast<int>(voices.size()) >= kMaxSources) return nullptr;
    Voice v;
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // Every sound of this game is heard from the listener's place: no panning, no distance.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
    voices.push_back(v);
    return &voices.back();
  }

  void apply(Voice& v, const AudioSource& src) {
    alSourcef(v.source, AL_GAIN, sanitisedVolume(src.volume) * v.scale);
    alSourcef(v.source, AL_PITCH, sanitisedPitch(src.pitch));
    alSourcei(v.source, AL_LOOPING, v.main && src.loop ? AL_TRUE : AL_FALSE);
  }

  bool start(AudioSource& src, const AudioClipRef& clip, float scale, bool main) {
    if (!bind() || !clip || clip->frames() == 0) return false;
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return false;
    Voice* v = freeVoice();
    if (!v) return false;
    v->owner = Ref<Component>(&src);
    v->clip = clip;
    v->scale = scale;
    v->main = main;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    apply(*v, src);
    alSourcePlay(v->source);
    return true;
  }
};

AudioSystem::AudioSystem(Engine&) : impl_(std::make_unique<Impl>()) {
  const AudioSettings& s = audioSettings();
  const AudioOutput want = s.recordPath.empty() ? s.output : AudioOutput::Loopback;
  if (want == AudioOutput::Loopback) impl_->openLoopback();
  else if (want == AudioOutput::Device) impl_->openDevice();
  if (impl_->output == AudioOutput::Off) {
    impl_->close();
    return;
  }
  if (!s.recordPath.empty()) {
    std::string error;
    if (!impl_->recorder.open(s.recordPath, kSampleRate, 1, error))
      tt::log::warn("tintoss: --audio-out: %s; nothing is recorded\n", error.c_str());
  }
}

AudioSystem::~AudioSystem() {
  impl_->recorder.close();
  impl_->close();
}

AudioOutput AudioSystem::output() const { return impl_->output; }

void AudioSystem::setPaused(bool on) {
  paused_ = on;
  if (impl_->bind()) alListenerf(AL_GAIN, on ? 0.0f : 1.0f);
}

void AudioSystem::update(double realDt) {
  assert(std::isfinite(realDt) && realDt >= 0 && "the frame step is a finite, non-negative time");
  Impl& m = *impl_;
  if (!m.bind()) return;
  for (Voice& v : m.voices) {
    if (!v.busy()) continue;
    if (auto* src = static_cast<AudioSource*>(v.owner.get())) m.apply(v, *src);
    else m.release(v);  // its source is gone (defensive: destruction normally stops it first)
  }
  if (m.output == AudioOutput::Loopback) {
    m.pending += realDt * kSampleRate;
    const auto n = static_cast<size_t>(m.pending);
    m.pending -= static_cast<double>(n);
    if (n > 0) {
      m.scratch.resize(n);
      m.render(m.device, m.scratch.data(), static_cast<ALCsizei>(n));
      rendered_ += n;
      if (capture_) captured_.insert(captured_.end(), m.scratch.begin(), m.scratch.end());
      if (m.recorder.isOpen() && !m.recorder.append(m.scratch.data(), n))
        tt::log::warn("tintoss: --audio-out: %s\n", m.recorder.lastError().c_str());
    }
  }
  for (Voice& v : m.voices) {
    if (!v.busy()) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) m.release(v);
  }
}

bool AudioSystem::playOneShot(AudioSource& src, const AudioClipRef& clip, float volumeScale) {
  if (playingCount(src) >= kMaxVoicesPerSource) return false;
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  return impl_->start(src, clip, scale, false);
}

bool AudioSystem::play(AudioSource& src) {
  Impl& m = *impl_;
  if (!m.bind()) return false;
  for (Voice& v : m.voices)
    if (v.busy() && v.main && v.owner.get() == &src) m.release(v);
  return m.start(src, src.clip, 1.0f, true);
}

void AudioSystem::stop(AudioSource& src) {
  Impl& m = *impl_;
  if (!m.bind()) return;
  for (Voice& v : m.voices)
    if (v.busy() && v.owner.get() == &src) m.release(v);
}

int AudioSystem::playingCount(const AudioSource& src) const {
  Impl& m = *impl_;
  if (!m.bind()) return 0;
  int n = 0;
  for (const Voice& v : m.voices) {
    if (!v.busy() || v.owner.get() != &src) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) ++n;
  }
  return n;
}

void AudioSystem::onComponentDestroyed(Component& c) {
  if (auto* src = dynamic_cast<AudioSource*>(&c)) stop(*src);
}

}  // namespace tt
