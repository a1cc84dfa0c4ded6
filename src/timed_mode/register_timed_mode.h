#pragma once
// Registers the timed mode's components (TimeLevelManager, canScoreAd) so scene files can place them.
namespace tt {
class Registry;
}

void registerTimedModeComponents(tt::Registry& r);
