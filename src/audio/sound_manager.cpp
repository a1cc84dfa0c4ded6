/*
 * Plays clips by name through the AudioSource on the manager's own object. Awake finds that source
 * and indexes SoundFiles; each play request then goes through playNamed, which turns the name into
 * a position and starts a one-shot. IntialiseClips only appends, so positions already in the index
 * stay valid.
 */
#include "audio/sound_manager.h"

#include "audio/clip_index.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

#include <algorithm>
#include <cstdio>

tt::Ref<SoundManager> SoundManager::Instance;

void SoundManager::Awake() {
  audioSrc = gameObject().getComponent<tt::AudioSource>();
  if (!Instance) Instance = this;
  else if (Instance.get() != this) gameObject().engine().destroy(&gameObject());
  registerClips(SoundFiles, 0, ClipIndex, "SoundManager on \"" + gameObject().path() + "\"");
}

void SoundManager::PlaySound(const std::string& clip, bool PitchChange) {
  pitchStep(PitchChange);
  playNamed(clip);
}

void SoundManager::PlayRandomSound(const std::vector<std::string>& Clips, bool PitchChange) {
  // Comes before the empty check, so an empty list can still change the pitch.
  pitchStep(PitchChange);
  if (Clips.empty()) return;
  // The result indexes Clips, so the upper bound must be exclusive: three names need 0, 1 or 2.
  const int i = gameObject().engine().random.range(0, static_cast<int>(Clips.size()));
  playNamed(Clips[static_cast<size_t>(i)]);
}

void SoundManager::IntialiseClips(const std::vector<tt::AudioClipRef>& clips) {
  if (clips.empty()) return;
  // Taken before the insert, so registration starts at the first new clip: position 3 if three
  // were listed. Starting at 0 would meet names already registered and stop there.
  const size_t n = SoundFiles.size();
  // The same clip object, not merely the same name: that is how an array counts as added.
  if (std::find(SoundFiles.begin(), SoundFiles.end(), clips.front()) != SoundFiles.end()) return;
  GameSounds = clips;
  SoundFiles.insert(SoundFiles.end(), clips.begin(), clips.end());
  registerClips(SoundFiles, n, ClipIndex, "SoundManager on \"" + gameObject().path() + "\"");
}

void SoundManager::pitchStep(bool PitchChange) {
  if (PitchChange && audioSrc) audioSrc->pitch = gameObject().engine().random.range(0.8f, 1.2f);
}

void SoundManager::playNamed(const std::string& clip) {
  const auto it = ClipIndex.find(clip);
  if (it == ClipIndex.end() || static_cast<size_t>(it->second) >= SoundFiles.size()) {
    // The insert succeeds once per name, so a repeated request does not repeat the warning.
    if (unknown_.insert(clip).second)
      tt::log::warn("tintoss: SoundManager on \"%s\": no sound named \"%s\"; nothing plays\n",
                   gameObject().path().c_str(), clip.c_str());
    return;
  }
  if (!audioSrc) {
    if (unknown_.insert("").second)
      tt::log::warn("tintoss: SoundManager on \"%s\": its object has no AudioSource; nothing plays\n",
                   gameObject().path().c_str());
    return;
  }
  audioSrc->playOneShot(SoundFiles[static_cast<size_t>(it->second)], 1.0f);
}

void SoundManager::reflect(tt::TypeBuilder<SoundManager>& b) {
  b.field("SoundFiles", &SoundManager::SoundFiles);
}
