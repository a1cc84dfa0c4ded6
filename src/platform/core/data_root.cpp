#include "platform/core/data_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Where `cmake --install` puts the data, absolute and relative to the prefix (set for this file
// by platform/core/CMakeLists.txt; the fuzz build compiles it without CMake).
#ifndef TINTOSS_INSTALL_DATADIR_RELATIVE
#define TINTOSS_INSTALL_DATADIR_RELATIVE "share"
#endif
#ifndef TINTOSS_INSTALL_DATA_ROOT
#define TINTOSS_INSTALL_DATA_ROOT "/usr/local/share/tintoss"
#endif

namespace tt {
namespace {

std::string& rootOverride() {
  static std::string f;
  return f;
}

[[maybe_unused]] bool holdsBuildList(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}

}  // namespace

void setDataRoot(std::string folder) { rootOverride() = std::move(folder); }

std::string dataRoot() {
  if (!rootOverride().empty()) return rootOverride();
  if (const char* env = std::getenv("TINTOSS_DATA_ROOT"); env && *env) return env;
#ifdef __EMSCRIPTEN__
  return "/";
#else
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const fs::path exeDir = ec ? fs::path(".") : exe.parent_path();
  if (holdsBuildList(exeDir)) return exeDir.string();
  const fs::path installed = (exeDir / ".." / TINTOSS_INSTALL_DATADIR_RELATIVE / "tintoss").lexically_normal();
  if (holdsBuildList(installed)) return installed.string();
  if (holdsBuildList(TINTOSS_INSTALL_DATA_ROOT)) return TINTOSS_INSTALL_DATA_ROOT;
  return exeDir.string();
#endif
}

}  // namespace tt
