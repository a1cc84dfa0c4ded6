#pragma once
// The window's icon: the PNG the build renders from data/icons/tintoss.svg into the data root's
// assets/icon.png (platform/core/data_root.h).
#include <string>

struct SDL_Window;

namespace tt {

// The data root's assets/icon.png.
std::string windowIconPath();
// Gives `window` the icon in the PNG at `path`; false with `error` (naming the file) when it
// cannot be read. The window works the same without one.
bool setWindowIcon(SDL_Window* window, const std::string& path, std::string& error);

}  // namespace tt
