#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace tt {

AudioSystem& AudioSource::system() const { return gameObject().engine().subsystem<AudioSystem>(); }

void AudioSource::playOneShot(const AudioClipRef& c, float volumeScale) {
  system().playOneShot(*this, c, volumeScale);
}

void AudioSource::play() { system().play(*this); }

// Stopping and asking never open the audio output: a source that played nothing has nothing to do.
void AudioSource::stop() {
  if (auto* s = gameObject().engine().findSubsystem<AudioSystem>()) s->stop(*this);
}

int AudioSource::playingCount() const {
  auto* s = gameObject().engine().findSubsystem<AudioSystem>();
  return s ? s->playingCount(*this) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) play();
}

// A disabled source is silent, as a destroyed one is.
void AudioSource::OnDisable() { stop(); }

void registerAudioComponents(Registry& r) {
  r.add<AudioSource>("AudioSource");
}

void AudioSource::reflect(TypeBuilder<AudioSource>& b) {
  b.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace tt
