/*
 * Keeps one borrowed pointer to the window's controls, null until set.
 */
#include "platform/app/window_settings.h"

namespace tt {
namespace {
WindowControls* current = nullptr;
}

WindowControls* windowControls() { return current; }
void setWindowControls(WindowControls* controls) { current = controls; }

}  // namespace tt
