#pragma once
// Registers the persistence components (SaveData) so scene files can place them.
namespace tt {
class Registry;
}

void registerPersistenceComponents(tt::Registry& registry);
