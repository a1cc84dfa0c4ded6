#pragma once
// Registers the level objects (cans, bombs, clean-up volumes, stoppers, markers, moving
// platforms...) with their fields, so scene files can place them.
namespace tt {
class Registry;
}

void registerLevelObjectComponents(tt::Registry& r);
