#pragma once
// The game's sound effects, asked for by sound name: one manager per scene that plays sounds
// (the main menu, every level, the timed scene), reached through AudioManager::Instance.
//
// Each request is a one-shot on soundFx, layered over what it still plays. While the sound switch
// of the save record is off nothing is started, and the global audio pause keeps every source
// silent, music included. The switch is applied on the manager's first frame and whenever a
// menu's sound toggle calls UpdateAudio.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class AudioManager : public tt::Component {
 public:
  // The manager in use; reads empty once its object has been destroyed.
  static tt::Ref<AudioManager> Instance;

  // Scene fields.
  std::vector<tt::AudioClipRef> SoundFiles;  // the effect clips; names must be unique
  tt::Ref<tt::AudioSource> soundFx;          // every effect plays here
  tt::AudioClipRef chainMusic;               // the moving cages' chain, played by Chain
  // Music, if the scene wants any, is a source the scene sets up (clip, loop, play on awake);
  // no code starts or stops it. The global pause silences it with everything else.
  tt::Ref<tt::AudioSource> music;
  tt::AudioClipRef backgroundMusic;

  void Awake() override;
  void Start() override;

  // The named clip once on soundFx at full volume, if sound is on. PitchChange has no effect:
  // soundFx keeps its pitch.
  void Play(const std::string& clip, bool PitchChange = false);
  // As Play, at half volume.
  void PlayHalf(const std::string& clip);
  // chainMusic at 0.3 volume, unless the copy started last is still running by game time.
  void Chain();
  // The click of every menu button.
  void PlayButtonSound();
  // Applies the save record's sound switch: copies it and pauses all sound while it is off.
  void UpdateAudio();
  // The click, then flips the global pause. The switch and the save record stay as they are.
  void Mute();

 private:
  void playNamed(const std::string& clip, float volumeScale);

  std::map<std::string, int> ClipIndex;  // sound name -> position in SoundFiles
  float chainMusicTime = 0;              // game time, s, before which Chain does not restart
  bool soundOnOF = false;                // the switch as last applied; off until the first frame
  std::set<std::string> unknown_;        // names already reported as missing ("" for soundFx)
};
