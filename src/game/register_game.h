#pragma once
// One call that registers every component type the game's scenes may name (the engine's and the
// game's own) and the level rules check-scenes applies. The game and the tests call it, so a new
// component library is added here once. Calling it again changes nothing.

void registerGameComponents();
