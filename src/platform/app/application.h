#pragma once
// What the game asks of the application around it.
#include <string>

namespace tt {

struct Application {
  // Stops the frame loop after the current frame; preferences and the save are already on disk.
  static void Quit();
  // Opens an http(s) address in the system's browser (or store application); in the browser
  // build, in a new tab. Anything else is refused: the address is passed as one argument to
  // xdg-open, never through a shell.
  static bool OpenURL(const std::string& url);
};

}  // namespace tt
