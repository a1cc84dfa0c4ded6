/*
 * Resolves the data folder anew on each call, a chosen one before the environment's, and tries to
 * create it only when the result differs from the last one handled. Until a folder is chosen, a
 * change in the environment therefore takes effect on the next call.
 */
#include "platform/core/log.h"
#include "platform/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tt {
namespace {

struct FolderState {
  std::string chosen;   // from setDataFolder; empty means the default
  std::string created;  // the last folder that dataFolder() made sure of
};

FolderState& state() {
  static FolderState s;
  return s;
}

// A lone "/" survives, so the root folder does not turn into an empty string, which would mean the
// default.
std::string withoutTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string homeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string defaultDataFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/')
    return withoutTrailingSlashes(std::string(x)) + "/tintoss";
  std::string home = withoutTrailingSlashes(homeFolder());
  // Avoids a path starting with "//" when the home folder is the root.
  if (home == "/") home.clear();
  return home + "/.local/share/tintoss";
}

void setDataFolder(std::string dir) { state().chosen = withoutTrailingSlashes(std::move(dir)); }

std::string dataFolder() {
  FolderState& s = state();
  std::string folder = s.chosen.empty() ? defaultDataFolder() : s.chosen;
  if (folder != s.created) {
    // With an error code, a failed creation is reported below instead of throwing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
      tt::log::warn("tintoss: cannot create the data folder %s: %s\n", folder.c_str(),
                   ec.message().c_str());
    // Remembered either way: one message per folder, not one per save.
    s.created = folder;
  }
  return folder;
}

}  // namespace tt
