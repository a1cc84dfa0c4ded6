#include "audio/audio_manager.h"

#include "audio/clip_index.h"
#include "audio/sound_switch.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

tt::Ref<AudioManager> AudioManager::Instance;

namespace {

// The player's settings, for the whole run.
float gMusicVolume = 1.0f;
float gEffectsVolume = 1.0f;

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void AudioManager::Awake() {
  // A Ref reads empty once its object is gone, so a destroyed manager counts as none.
  if (!Instance) Instance = this;
  else if (Instance.get() != this) gameObject().engine().destroy(&gameObject());
  registerClips(SoundFiles, 0, ClipIndex, "AudioManager on \"" + gameObject().path() + "\"");
  // The feedback sounds go after the scene's list; a negative index is a place in feedback_.
  for (const char* name : kFeedbackClips) {
    if (ClipIndex.count(name)) continue;
    feedback_.push_back(tt::AudioClip::named(name));
    ClipIndex[name] = -static_cast<int>(feedback_.size());
  }
  if (soundFx) fxLevel_ = soundFx->volume;
}

void AudioManager::Start() {
  UpdateAudio();
  const bool ownMusic = !music;
  if (ownMusic) {
    if (!backgroundMusic) {
      const bool menus = gameObject().engine().scenes().activeScene().buildIndex == 0;
      backgroundMusic = tt::AudioClip::named(menus ? "musicMenu" : "musicLevel");
    }
    tt::GameObject* holder = gameObject().engine().createObject("Music", &gameObject());
    tt::AudioSource* src = holder->addComponent<tt::AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    src->clip = backgroundMusic;
    music = src;
    musicLevel_ = kMusicLevel;
  } else {
    musicLevel_ = music->volume;
  }
  applyVolumes();
  // A scene's own source plays on awake if it wants to; the manager's starts here. While the
  // switch is off the pause keeps it silent, and it is heard from where it is when sound comes on.
  if (ownMusic) music->play();
}

void AudioManager::Play(const std::string& clip, bool PitchChange) {
  (void)PitchChange;  // soundFx's pitch is never changed
  if (soundOnOF) playNamed(clip, 1.0f);
}

void AudioManager::PlayHalf(const std::string& clip) {
  if (soundOnOF) playNamed(clip, 0.5f);
}

void AudioManager::PlayScaled(const std::string& clip, float volume01) {
  const float v = clamp01(volume01);
  if (soundOnOF && v > 0) playNamed(clip, v);
}

float AudioManager::impactVolume(float speed) {
  if (!std::isfinite(speed) || speed <= kImpactFloor) return 0;
  const float u = std::min(1.0f, (speed - kImpactFloor) / (kImpactFull - kImpactFloor));
  // A soft knock is still heard; the loudness grows more slowly than the speed.
  return 0.15f + 0.85f * std::sqrt(u);
}

bool AudioManager::PlayImpact(const std::string& clip, float speed) {
  const float v = kImpactGain * impactVolume(speed);
  if (!soundOnOF || v <= 0) return false;
  const double now = tt::Time::time();
  auto slot = std::find_if(impactEnds_.begin(), impactEnds_.end(), [now](double end) { return end <= now; });
  if (slot == impactEnds_.end()) return false;
  const auto it = ClipIndex.find(clip);
  if (it == ClipIndex.end()) return playNamed(clip, v);  // reports the name once
  const tt::AudioClipRef& c = it->second >= 0 ? SoundFiles[static_cast<size_t>(it->second)]
                                              : feedback_[static_cast<size_t>(-it->second - 1)];
  if (!playNamed(clip, v)) return false;
  *slot = now + (c ? c->length() : 0.0f);
  return true;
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

void AudioManager::PlayPanelSound() { Play("panel", false); }

void AudioManager::UpdateAudio() {
  soundOnOF = storedSoundSwitch();
  tt::AudioListener::setPause(!soundOnOF);
}

void AudioManager::Mute() {
  PlayButtonSound();
  tt::AudioListener::setPause(!tt::AudioListener::pause());
}

void AudioManager::setMusicVolume(float volume01) {
  gMusicVolume = clamp01(volume01);
  applyVolumes();
}

void AudioManager::setEffectsVolume(float volume01) {
  gEffectsVolume = clamp01(volume01);
  applyVolumes();
}

float AudioManager::musicVolume() { return gMusicVolume; }
float AudioManager::effectsVolume() { return gEffectsVolume; }

void AudioManager::applyVolumes() {
  if (soundFx) soundFx->volume = fxLevel_ * gEffectsVolume;
  if (music) music->volume = musicLevel_ * gMusicVolume;
}

bool AudioManager::playNamed(const std::string& clip, float volumeScale) {
  const auto it = ClipIndex.find(clip);
  const bool listed = it != ClipIndex.end() && static_cast<size_t>(it->second) < SoundFiles.size();
  const bool feedback = it != ClipIndex.end() && it->second < 0;
  if (!listed && !feedback) {
    if (unknown_.insert(clip).second)
      tt::log::warn("tintoss: AudioManager on \"%s\": no sound named \"%s\"; nothing plays\n",
                   gameObject().path().c_str(), clip.c_str());
    return false;
  }
  if (!soundFx) {
    if (unknown_.insert("").second)
      tt::log::warn("tintoss: AudioManager on \"%s\": soundFx is not set; no effect plays\n",
                   gameObject().path().c_str());
    return false;
  }
  const tt::AudioClipRef& c =
      listed ? SoundFiles[static_cast<size_t>(it->second)] : feedback_[static_cast<size_t>(-it->second - 1)];
  if (!c || c->frames() == 0) return false;
  const int before = soundFx->playingCount();
  soundFx->playOneShot(c, volumeScale);
  return soundFx->playingCount() > before;
}

void AudioManager::reflect(tt::TypeBuilder<AudioManager>& b) {
  b.field("SoundFiles", &AudioManager::SoundFiles)
      .field("soundFx", &AudioManager::soundFx)
      .field("chainMusic", &AudioManager::chainMusic)
      .field("music", &AudioManager::music)
      .field("backgroundMusic", &AudioManager::backgroundMusic);
}
