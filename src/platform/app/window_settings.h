#pragma once
// The window's settings the player keeps (settings_file.h) and the switches a settings screen
// turns while the game runs. The desktop backend registers itself as the window's controls while
// its window is open; headless runs and the browser have none (windowControls() is null there).
#include "platform/storage/settings_file.h"

namespace tt {

namespace WindowSetting {
// 1: the window fills the screen. Also turned by F11 and Alt+Enter, and remembered either way.
inline constexpr Setting fullscreen{"fullscreen", 0, 0, 1};
// 1: frames wait for the display's refresh; 0: as fast as they come.
inline constexpr Setting vsync{"vsync", 1, 0, 1};
}  // namespace WindowSetting

class WindowControls {
 public:
  virtual ~WindowControls() = default;
  virtual bool fullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual bool vsync() const = 0;
  virtual void setVsync(bool on) = 0;
};

WindowControls* windowControls();
void setWindowControls(WindowControls* controls);

}  // namespace tt
