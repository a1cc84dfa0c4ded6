# Libraries of the browser build that are not found through pkg-config (scripts/web).
#
# OpenAL is Emscripten's own, on Web Audio; GL is WebGL 2 through Emscripten's GLES 3.0 headers,
# so the renderer's loader target is empty here; SQLite is the amalgamation that
# tools/web/build_deps compiled into the prefix. Everything else (SDL2, Bullet) comes from the
# prefix's pkg-config files.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

find_library(TINTOSS_WEB_SQLITE sqlite3 REQUIRED)
find_path(TINTOSS_WEB_SQLITE_INCLUDE sqlite3.h REQUIRED)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SQLITE3 PROPERTIES
  INTERFACE_LINK_LIBRARIES "${TINTOSS_WEB_SQLITE}"
  INTERFACE_INCLUDE_DIRECTORIES "${TINTOSS_WEB_SQLITE_INCLUDE}")

# The game reports bad input by catching exceptions (options, scripts, save files): they must be
# caught in the browser too, not abort the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# GLM's half-float code compound-assigns a volatile, which clang warns of in C++20 on every file.
add_compile_options(-Wno-deprecated-volatile)
# Coroutines come from libc++ 13's <experimental/coroutine> (platform/time/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# No threads in the page (they would need cross-origin isolation): the services' local backends
# finish their "worker" jobs on the main thread, at the moment the desktop joins the worker.
add_compile_definitions(TINTOSS_SINGLE_THREADED)
