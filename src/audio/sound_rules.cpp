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

// Who asks the audio manager for which sound: the types whose reflect names the sounds they
// play, in the order they registered.
std::vector<const tt::ComponentType*> askers() {
  std::vector<const tt::ComponentType*> out;
  for (const tt::ComponentType* t : tt::Registry::global().all())
    if (!t->sounds.empty()) out.push_back(t);
  return out;
}
constexpr const char* kChainAsker = "cageScript";

// The first component of the type in the scene, its templates included (balls, split parts).
tt::Component* firstOf(tt::SceneCheck& c, const std::string& type) {
  for (bool templates : {false, true})
    if (auto found = c.components(type, templates); !found.empty()) return found.front();
  return nullptr;
}

// The names the manager's registration takes in: the list up to an empty entry or a repeat.
std::set<std::string> registered(const AudioManager& m) {
  std::set<std::string> names;
  for (const tt::AudioClipRef& clip : m.SoundFiles)
    if (!clip || !names.insert(clip->name()).second) break;
  return names;
}

// The sounds the scene's components ask for must reach a clip on a source: AudioManager.Instance
// is the scene's own first manager (the one before is gone with its scene), and a request it
// cannot serve plays nothing, without a word at the time.
void checkAsks(tt::SceneCheck& c, AudioManager* m) {
  const std::vector<const tt::ComponentType*> asks = askers();
  tt::Component* firstAsker = nullptr;
  for (const tt::ComponentType* a : asks)
    if (!firstAsker) firstAsker = firstOf(c, a->name);
  tt::Component* cage = firstOf(c, kChainAsker);
  if (!firstAsker) firstAsker = cage;
  if (!firstAsker) return;
  if (!m) {
    // The scene's file is the place: the manager it lacks belongs there, not in a prefab.
    c.report(nullptr, "",
             "the scene has no AudioManager, and its " + firstAsker->type()->name + " on \"" +
                 firstAsker->gameObject().path() + "\" asks for sounds: none of them would play");
    return;
  }
  if (!m->soundFx) c.report(m, "AudioManager.soundFx", "not set: no effect would play");
  const std::set<std::string> names = registered(*m);
  std::set<std::string> told;
  for (const tt::ComponentType* a : asks) {
    if (!firstOf(c, a->name)) continue;
    for (const std::string& name : a->sounds)
      if (!names.count(name) && told.insert(name).second)
        c.report(m, "AudioManager.SoundFiles",
                 "no clip named \"" + name + "\", which " + a->name + " plays: it would play nothing");
  }
  if (cage && !m->chainMusic)
    c.report(m, "AudioManager.chainMusic",
             std::string("not set: the cages (") + kChainAsker + ") would move in silence");
}

}  // namespace

void checkSoundRules(tt::SceneCheck& c) {
  AudioManager* first = nullptr;
  for (tt::GameObject* g : c.objects()) {
    if (auto* m = g->getComponent<AudioManager>()) {
      checkList(c, *m, "AudioManager", m->SoundFiles);
      if (silent(m->chainMusic)) c.report(m, "AudioManager.chainMusic", noFile(m->chainMusic));
      if (!first) first = m;
    }
    if (auto* m = g->getComponent<SoundManager>()) checkList(c, *m, "SoundManager", m->SoundFiles);
  }
  checkAsks(c, first);
}

void registerSoundRules() { tt::SceneRules::global().add("sounds", checkSoundRules); }
