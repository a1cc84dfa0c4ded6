# The browser build's site, in ${CMAKE_BINARY_DIR}/site (scripts/web serves it), made by
# tools/web/make_site.py from the linked game in ${CMAKE_BINARY_DIR}/web-game:
#   index.html              the page: a canvas that fills the window, the address's options
#   pwa.HASH.js             its loader (data/web/pwa.js): the progress bar, the service worker,
#                           the screen wake lock, fullscreen
#   sw.js                   the service worker: the game starts offline after one visit
#   manifest.webmanifest    the installed app's name, icons, fullscreen and landscape
#   tintoss.HASH.js/.wasm   the game, single-threaded, WebGL 2, OpenAL on Web Audio
#   tintoss.HASH.data(.js)  the scenes (not the stored solutions), the build's assets (the sounds
#                           as Ogg Vorbis) and the font cut down to the characters the game draws,
#                           packaged apart from the code so a change of a scene repackages them
#                           without linking the game again
#   icon-*.png, apple-touch-icon, tintoss.HASH.svg   the icons, drawn from data/icons' SVG
# Each file also comes Brotli- and gzip-compressed (NAME.br, NAME.gz); the hashed names let the
# server (tools/web/serve.py) have browsers keep them for a year.
set(TINTOSS_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(web_src ${CMAKE_SOURCE_DIR}/data/web)

set_target_properties(tintoss PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web-game SUFFIX ".js")
target_link_options(tintoss PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web
  "SHELL:--pre-js ${web_src}/pre.js")
set_property(TARGET tintoss APPEND PROPERTY LINK_DEPENDS ${web_src}/pre.js)

find_program(TINTOSS_FILE_PACKAGER file_packager.py PATHS ${EMSCRIPTEN_ROOT_PATH}/tools NO_DEFAULT_PATH REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Runs on every build; what did not change is not made again (make_site.py).
add_custom_target(web_site ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/make_site.py
          --game ${CMAKE_BINARY_DIR}/web-game --scenes ${CMAKE_SOURCE_DIR}/scenes
          --assets ${TINTOSS_ASSET_DIR} --page ${web_src} --icon ${CMAKE_SOURCE_DIR}/data/icons/tintoss.svg
          --packager ${TINTOSS_FILE_PACKAGER} --font-source ${CMAKE_SOURCE_DIR}/src/platform/render/font.cpp
          --work ${CMAKE_BINARY_DIR}/web-work --site ${TINTOSS_SITE_DIR}
  COMMENT "Making the site: the data package, hashed names, compressed copies"
  VERBATIM)
# Everything that writes into the assets folder comes first.
add_dependencies(web_site tintoss sounds)
if(TARGET pictures)
  add_dependencies(web_site pictures)
endif()
