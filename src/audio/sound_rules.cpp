#include "audio/sound_rules.h"

#include "audio/audio_manager.h"
#include "audio/sound_manager.h"
#include "platform/core/scene_rules.h"

#include <set>
#include <string>
#include <vector>

namespace {

// A clip that names no file is loaded as an empty one (AudioClip::named).
bool silent(const tt::AudioClipRef& clip) { return clip && clip->frames() == 0; }

std::string noFile(const tt::AudioClipRef& clip) {
  return "no sound file \"" + clip->name() + ".wav\": it would play nothing";
}

void checkList(tt::SceneCheck& c, const tt::Component& owner, const std::string& type,
               const std::vector<tt::AudioClipRef>& clips) {
  std::set<std::string> names;
  bool stopped = false;  // the registration ends at the first repeated name
  for (size_t i = 0; i < clips.size(); ++i) {
    const std::string field = type + ".SoundFiles[" + std::to_string(i) + "]";
    if (!clips[i]) {
      c.report(&owner, field, "names no clip");
      continue;
    }
    if (!names.insert(clips[i]->name()).second && !stopped) {
      c.report(&owner, field,
               "a second clip named \"" + clips[i]->name() + "\": it and the clips after it would play nothing");
      stopped = true;
    } else if (silent(clips[i])) {
      c.report(&owner, field, noFile(clips[i]));
    }
  }
}

}  // namespace

void checkSoundRules(tt::SceneCheck& c) {
  for (tt::GameObject* g : c.objects()) {
    if (auto* m = g->getComponent<AudioManager>()) {
      checkList(c, *m, "AudioManager", m->SoundFiles);
      if (silent(m->chainMusic)) c.report(m, "AudioManager.chainMusic", noFile(m->chainMusic));
    }
    if (auto* m = g->getComponent<SoundManager>()) checkList(c, *m, "SoundManager", m->SoundFiles);
  }
}

void registerSoundRules() { tt::SceneRules::global().add("sounds", checkSoundRules); }
