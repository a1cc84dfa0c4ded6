#pragma once
// Registers the game's audio components (AudioManager, SoundManager) so scene files can place them.
namespace tt {
class Registry;
}

void registerGameAudioComponents(tt::Registry& registry);
