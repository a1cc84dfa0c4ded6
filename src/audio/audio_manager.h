#pragma once
// The game's sound effects and music, asked for by sound name: one manager per scene that plays
// sounds (the main menu, every level, the timed scene), reached through AudioManager::Instance.
//
// Each request is a one-shot on soundFx, layered over what it still plays. While the sound switch
// of the save record is off nothing is started, and the global audio pause keeps every source
// silent, music included. The switch is applied on the manager's first frame and whenever a
// menu's sound toggle calls UpdateAudio.
//
// Besides the scene's list, every manager knows the game's feedback sounds (kFeedbackClips: the
// throw, the cans' clatter, the fuse, the panels), so no scene has to list them. The music is a
// looping source the manager makes on its own object: backgroundMusic when the scene names one,
// else the menus' loop in the main menu (build index 0) and the levels' loop everywhere else.
//
// Two loudness settings hold for the whole run, whichever scene's manager is asked: the music's
// and the effects'. They scale the sources' own volumes; the sound switch still silences all.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

class AudioManager : public tt::Component {
 public:
  static void reflect(tt::TypeBuilder<AudioManager>& b);  // its fields for scene files and scripts
  // The manager in use; reads empty once its object has been destroyed.
  static tt::Ref<AudioManager> Instance;

  // Scene fields.
  std::vector<tt::AudioClipRef> SoundFiles;  // the effect clips; names must be unique
  tt::Ref<tt::AudioSource> soundFx;          // every effect plays here
  tt::AudioClipRef chainMusic;               // the moving cages' chain, played by Chain
  // The music's source: the scene's own when it sets one up, else one the manager makes on its
  // first frame, looping backgroundMusic. The global pause silences it with everything else.
  tt::Ref<tt::AudioSource> music;
  tt::AudioClipRef backgroundMusic;

  // The feedback sounds every manager registers after the scene's list (unless listed there).
  static constexpr const char* kFeedbackClips[] = {"whoosh", "canClatter", "canFloor", "fuse", "panel"};
  // The music's source volume before the player's setting: under the effects.
  static constexpr float kMusicLevel = 0.45f;
  // Impact sounds (PlayImpact) sounding at once at most; one more is dropped, not queued.
  static constexpr int kMaxImpactVoices = 4;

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
  // The named clip at volume01 (0..1) of full, if sound is on: the throw's whoosh by its speed.
  void PlayScaled(const std::string& clip, float volume01);
  // An impact: the named clip at a loudness that rises with the closing speed (m/s), nothing
  // under kImpactFloor, full from kImpactFull. At most kMaxImpactVoices of them at once; a pile
  // of cans coming down clatters without drowning everything else. True when one started.
  static constexpr float kImpactFloor = 0.6f, kImpactFull = 6.0f;
  // The loudest impact's share of full volume: under the ball's own hit, which it often joins.
  static constexpr float kImpactGain = 0.6f;
  bool PlayImpact(const std::string& clip, float speed);
  static float impactVolume(float speed);
  // The panels' opening swish (pause, game over, the menus' panels).
  void PlayPanelSound();
  // Applies the save record's sound switch: copies it and pauses all sound while it is off.
  void UpdateAudio();

  // The player's loudness settings, 0..1 (clamped; not a number counts as 0), kept for the run
  // and applied at once to this manager's sources and to every later scene's.
  void setMusicVolume(float volume01);
  void setEffectsVolume(float volume01);
  static float musicVolume();
  static float effectsVolume();
  // The click, then flips the global pause. The switch and the save record stay as they are.
  void Mute();

 private:
  bool playNamed(const std::string& clip, float volumeScale);
  void applyVolumes();

  std::map<std::string, int> ClipIndex;  // sound name -> position in SoundFiles
  float chainMusicTime = 0;              // game time, s, before which Chain does not restart
  bool soundOnOF = false;                // the switch as last applied; off until the first frame
  std::set<std::string> unknown_;        // names already reported as missing ("" for soundFx)
  std::vector<tt::AudioClipRef> feedback_;  // kFeedbackClips not in the scene's list
  float fxLevel_ = 1;                    // soundFx's volume as the scene set it
  float musicLevel_ = kMusicLevel;       // the music source's volume before the setting
  std::array<double, kMaxImpactVoices> impactEnds_{};  // real time each impact voice ends
};
