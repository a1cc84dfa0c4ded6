#pragma once
// The rules a level's data must keep, checked by `tintoss check-scenes` on every scene that holds
// a `playerHealth` (levels, the tutorial, bonus stages, the timed scene): a used-ball marker
// for each ball the tracker counts, three stars, the spawner handing out as many balls as the
// tracker counts, no more cans to win than the level holds, a clean-up volume, the balls,
// cans and walls tagged as the game tests for them, the screen elements the level controller
// uses, the scenes a level leads to, the tutorial's steps with their hand and "NextCan" volume,
// and the timed controller's tag. They read components and fields by their registered names.
namespace tt {
class SceneCheck;
}

void checkLevelRules(tt::SceneCheck& check);

// Adds checkLevelRules to the scene rules.
void registerLevelRules();
