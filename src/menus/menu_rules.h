#pragma once
// What `tintoss check-scenes` checks of the menus' components in a scene: the references the
// main menu, the level list and its button template, the tutorial's panel and drag hint and the
// wall posters work with are set, and the posters' pictures are ones the game draws (a misspelt
// one is a blank card on the wall). At run time a missing one does nothing at all (the level mode
// would hide the main panel and show no list, leaving a blank screen), so this check is where
// it is found, at its line.
namespace tt {
class SceneCheck;
}

void checkMenuRules(tt::SceneCheck& check);
// Adds checkMenuRules to the rules check-scenes runs.
void registerMenuRules();
