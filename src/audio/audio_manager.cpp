#include "audio/audio_manager.h"

#include "audio/clip_index.h"
#include "audio/sound_switch.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

#include <cstdio>

tt::Ref<AudioManager> AudioManager::Instance;

void AudioManager::Awake() {
  // A Ref reads empty once its object is gone, so a destroyed manager counts as none.
  if (!Instance) Instance = this;
  else if (Instance.get() != this) gameObject().engine().destroy(&gameObject());
  registerClips(SoundFiles, 0, ClipIndex, "AudioManager on \"" + gameObject().path() + "\"");
}

void AudioManager::Start() { UpdateAudio(); }

void AudioManager::Play(const std::string& clip, bool PitchChange) {
  (void)PitchChange;  // soundFx's pitch is never changed
  if (soundOnOF) playNamed(clip, 1.0f);
}

void AudioManager::PlayHalf(const std::string& clip) {
  if (soundOnOF) playNamed(clip, 0.5f);
}

void AudioManager::Chain() {
  if (!soundOnOF || !chainMusic) return;
  // Strictly later than the end of the copy started last: a cage calls this every frame of its
  // travel, and the chain then repeats end to end, never over itself. Game time, so it waits
  // out a pause.
  const float now = tt::Time::time();
  if (chainMusicTime < now) {
    chainMusicTime = now + chainMusic->length();
    if (soundFx) soundFx->playOneShot(chainMusic, 0.3f);
  }
}

void AudioManager::PlayButtonSound() { Play("button", false); }

void AudioManager::UpdateAudio() {
  soundOnOF = storedSoundSwitch();
  tt::AudioListener::setPause(!soundOnOF);
}

void AudioManager::Mute() {
  PlayButtonSound();
  tt::AudioListener::setPause(!tt::AudioListener::pause());
}

void AudioManager::playNamed(const std::string& clip, float volumeScale) {
  const auto it = ClipIndex.find(clip);
  if (it == ClipIndex.end() || static_cast<size_t>(it->second) >= SoundFiles.size()) {
    if (unknown_.insert(clip).second)
      std::fprintf(stderr, "tintoss: AudioManager on \"%s\": no sound named \"%s\"; nothing plays\n",
                   gameObject().path().c_str(), clip.c_str());
    return;
  }
  if (!soundFx) {
    if (unknown_.insert("").second)
      std::fprintf(stderr, "tintoss: AudioManager on \"%s\": soundFx is not set; no effect plays\n",
                   gameObject().path().c_str());
    return;
  }
  soundFx->playOneShot(SoundFiles[static_cast<size_t>(it->second)], volumeScale);
}
