/*
 * Adds both sound managers to the registry passed in, under their class names.
 */
#include "audio/register_audio.h"

#include "audio/audio_manager.h"
#include "audio/sound_manager.h"
#include "platform/core/registry.h"

void registerGameAudioComponents(tt::Registry& registry) {
  registry.add<AudioManager>("AudioManager");
  registry.add<SoundManager>("SoundManager");
}
