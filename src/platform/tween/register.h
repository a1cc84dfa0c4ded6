#pragma once
// Tweens have no components of their own; the function exists so every platform library is
// registered the same way from main().
namespace tt {

class Registry;
void registerTweenComponents(Registry& registry);

}  // namespace tt
