#pragma once
// Name-based playback on a sound source of its own, with an optional random pitch and a random
// choice among names. It has no sound switch: only the global audio pause silences it.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class SoundManager : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<SoundManager>& b);  // its fields for scene files and scripts
  // The manager in use; reads empty once its object has been destroyed.
  static tt::Ref<SoundManager> Instance;

  std::vector<tt::AudioClipRef> SoundFiles;  // scene field; names must be unique

  void Awake() override;

  // With PitchChange, first sets the source's pitch to a random value in [0.8, 1.2]; without,
  // the pitch stays as last set. Then plays the named clip once at full volume.
  void PlaySound(const std::string& clip, bool PitchChange);
  // The same pitch step, then one of the names, each as likely.
  void PlayRandomSound(const std::vector<std::string>& Clips, bool PitchChange);
  // Appends clips at run time and registers their names, unless the array is empty or its first
  // clip is in the list already.
  void IntialiseClips(const std::vector<tt::AudioClipRef>& clips);

 private:
  void pitchStep(bool PitchChange);
  void playNamed(const std::string& clip);

  std::vector<tt::AudioClipRef> GameSounds;  // the array IntialiseClips added last
  std::map<std::string, int> ClipIndex;      // sound name -> position in SoundFiles
  tt::Ref<tt::AudioSource> audioSrc;         // the source on this manager's own object
  std::set<std::string> unknown_;            // names already reported as missing
};
