#pragma once
// Registers the level loop's components (GameManager, playerHealth, playerRelease, ballThrow,
// and the practice room's ball) with their fields, and the operations scene buttons may bind.
namespace tt {
class Registry;
}

void registerMatchComponents(tt::Registry& r);
