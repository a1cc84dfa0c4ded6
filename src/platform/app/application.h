#pragma once
// What the game asks of the application around it.
#include <string>

namespace tt {

struct Application {
  // The browser build: a page has no way out of the game (ending the frame loop leaves it dead)
  // and no store application to rate the game in.
#ifdef __EMSCRIPTEN__
  static constexpr bool inBrowser = true;
#else
  static constexpr bool inBrowser = false;
#endif
  // Stops the frame loop after the current frame; preferences and the save are already on disk.
  static void Quit();
  // Opens an http(s) address in the system's browser (or store application); in the browser
  // build, in a new tab. Anything else is refused: the address is passed as one argument to
  // xdg-open, never through a shell.
  static bool OpenURL(const std::string& url);
  // Keeps the screen from dimming while on (a level in play): in the browser a screen wake
  // lock (data/web/pwa.js); the desktop's SDL window already keeps the screen saver off.
  // Cheap to call every frame: only a change reaches the page.
  static void KeepScreenOn(bool on);
};

}  // namespace tt
