#pragma once
// What `tintoss check-scenes` checks of the sound managers in a scene: every clip they list
// (and the audio manager's chain clip) must come from a sound file, and no name may be listed
// twice. A name without a file still loads, as a silent clip, so the scene plays on without
// that sound; this check is where a misspelt name is found, at its line. It also checks the
// scene's first audio manager against what the scene's components ask it for (the click of the
// menus and the level's buttons, the ball's can and wall sounds, the bomb, the switch, the win
// and loss sounds, the cages' chain): each of those names registered, a source to play on, and a
// manager at all in a scene that asks for sounds.
namespace tt {
class SceneCheck;
}

void checkSoundRules(tt::SceneCheck& check);
// Adds checkSoundRules to the rules check-scenes runs.
void registerSoundRules();
