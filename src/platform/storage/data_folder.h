#pragma once
// The data folder: where the save file, the preference store and the local services' files live.
// Chosen once at start-up: `--data-dir DIR` (setDataFolder), else $XDG_DATA_HOME/tintoss, else
// ~/.local/share/tintoss.
#include <string>

namespace tt {

// The folder, without a trailing slash, so callers append "/data.sav". The first call for a folder
// creates it (and its parents); a folder that cannot be created is reported once on stderr and the
// writes into it then fail with their own messages.
std::string dataFolder();

// Used instead of the default from now on; "" returns to the default. The preference store notices
// the change on its next access and reads the new folder's file.
void setDataFolder(std::string dir);

// Where the folder is when no --data-dir is given, from the environment of this moment.
// XDG_DATA_HOME counts only when it is an absolute path (a relative one is ignored, as the XDG
// rules say); without HOME the password database names the home folder.
std::string defaultDataFolder();

}  // namespace tt
