/*
 * Makes both sound managers known to the registry by name and binds the public members a scene
 * file may set; the private name index is built at run time instead.
 */
#include "audio/register_audio.h"

#include "audio/audio_manager.h"
#include "audio/sound_manager.h"
#include "platform/core/registry.h"

void registerGameAudioComponents(tt::Registry& registry) {
  registry.add<AudioManager>("AudioManager")
      .field("SoundFiles", &AudioManager::SoundFiles)
      .field("soundFx", &AudioManager::soundFx)
      .field("chainMusic", &AudioManager::chainMusic)
      .field("music", &AudioManager::music)
      .field("backgroundMusic", &AudioManager::backgroundMusic);
  registry.add<SoundManager>("SoundManager").field("SoundFiles", &SoundManager::SoundFiles);
}
