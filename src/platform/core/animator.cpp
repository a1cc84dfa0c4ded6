/*
 * Adds the Animator component type to the registry under "Animator".
 */
#include "platform/core/animator.h"

#include "platform/core/registry.h"

namespace tt {

void registerCoreComponents(Registry& r) { r.add<Animator>("Animator"); }

}  // namespace tt
