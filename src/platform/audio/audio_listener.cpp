/*
 * Forwards the global pause to the current engine's AudioSystem, which holds the flag.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace tt {

bool AudioListener::pause() { return Engine::current().subsystem<AudioSystem>().paused(); }

// Sets listener gain to 0, so voices run on unheard.
void AudioListener::setPause(bool on) { Engine::current().subsystem<AudioSystem>().setPaused(on); }

}  // namespace tt
