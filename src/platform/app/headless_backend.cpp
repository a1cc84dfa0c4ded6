#include "platform/app/headless_backend.h"

#include "platform/core/engine.h"

namespace tt {

// The immediate GUI still runs, so components that lay out or count in OnGUI behave the same.
void HeadlessBackend::render(Engine& engine) { engine.runGUI(); }

}  // namespace tt
