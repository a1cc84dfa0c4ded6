#pragma once
// Input has no components of its own; the function exists so every platform library is
// registered the same way from main().
namespace tt {

class Registry;
void registerInputComponents(Registry& registry);

}  // namespace tt
