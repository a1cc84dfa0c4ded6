#pragma once
// A sound source on a scene object. One-shots are layered: each playOneShot() starts its own
// voice, so a source can sound a clip over itself and nothing it is still playing is cut off.
// Every sound is heard as if at the listener (this game has no positional sound).
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace tt {

class AudioSystem;

class AudioSource : public Component {
 public:
  static void reflect(TypeBuilder<AudioSource>& b);  // its fields for scene files and scripts
  // Scene fields. volume and pitch apply at once to what the source is playing, one-shots too.
  AudioClipRef clip;         // what play() plays (background music, a loop)
  float volume = 1.0f;       // 0..1
  float pitch = 1.0f;        // speed factor: 2 plays an octave up in half the time
  bool loop = false;         // play()'s clip starts again at its end
  bool playOnAwake = true;   // play() when the source becomes active and enabled, if it has a clip

  // Plays c once at volume * volumeScale, layered over whatever is playing. Nothing happens when
  // c is empty or silent, without sound output, or when this source already has
  // AudioSystem::kMaxVoicesPerSource sounds going.
  void playOneShot(const AudioClipRef& c, float volumeScale = 1.0f);
  // Starts clip from its beginning (restarting it if it plays); one-shots go on.
  void play();
  // Stops everything this source plays.
  void stop();
  bool isPlaying() const { return playingCount() > 0; }
  // Sounds of this source still going (play()'s clip and the one-shots).
  int playingCount() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem& system() const;
};

// Registers AudioSource with its scene fields.
void registerAudioComponents(Registry& r);

}  // namespace tt
