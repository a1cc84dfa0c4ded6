#pragma once
// The game's data root: the folder holding scenes/ (with build.json) and assets/ (the sounds
// and the window icon the build makes). It is, in this order:
//   - the folder given to setDataRoot() (the --data-root option),
//   - $TINTOSS_DATA_ROOT,
//   - the folder of the executable, when it holds scenes/build.json (a build tree: the build
//     links its scenes/ there),
//   - <folder of the executable>/../share/tintoss (an installed game, wherever its prefix is),
//   - the data folder of the prefix the game was configured for (TINTOSS_INSTALL_DATA_ROOT),
//     when it holds scenes/build.json.
// If none holds a build list, the executable's folder (so messages name a place to look).
// The browser build's data package is mounted at "/".
#include <string>

namespace tt {

// An empty folder restores the search above.
void setDataRoot(std::string folder);
std::string dataRoot();

}  // namespace tt
