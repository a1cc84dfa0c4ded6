# The browser build's site, in ${CMAKE_BINARY_DIR}/site (scripts/web serves it):
#   index.html        the page: a canvas that fills the window, the address's options
#   tintoss.svg       its icon (the desktop's)
#   tintoss.js/.wasm  the game, single-threaded, WebGL 2, OpenAL on Web Audio
#   tintoss.data(.js) the scenes, the sounds, the pictures and the font, packaged apart from the code so a
#                     change of a scene repackages them without linking the game again
set(TINTOSS_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(web_src ${CMAKE_SOURCE_DIR}/data/web)

set_target_properties(tintoss PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TINTOSS_SITE_DIR} SUFFIX ".js")
target_link_options(tintoss PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web
  "SHELL:--pre-js ${web_src}/pre.js")
set_property(TARGET tintoss APPEND PROPERTY LINK_DEPENDS ${web_src}/pre.js)

# The data package. The font is stored where the desktop build finds it on a Debian system.
find_program(TINTOSS_FILE_PACKAGER file_packager.py PATHS ${EMSCRIPTEN_ROOT_PATH}/tools NO_DEFAULT_PATH REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(font_dir /usr/share/fonts/truetype/dejavu)
file(GLOB_RECURSE web_scene_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*)
add_custom_command(
  OUTPUT ${TINTOSS_SITE_DIR}/tintoss.data ${TINTOSS_SITE_DIR}/tintoss.data.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TINTOSS_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${Python3_EXECUTABLE} ${TINTOSS_FILE_PACKAGER} ${TINTOSS_SITE_DIR}/tintoss.data
          --preload ${CMAKE_SOURCE_DIR}/scenes@/scenes
                    ${TINTOSS_ASSET_DIR}/sounds@/assets/sounds
                    ${TINTOSS_ASSET_DIR}/pictures@/assets/pictures
                    ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf
                    ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf
          --js-output=${TINTOSS_SITE_DIR}/tintoss.data.js
  DEPENDS ${web_scene_files} sounds pictures ${TINTOSS_ASSET_DIR}/pictures/index.txt
  COMMENT "Packaging the scenes, sounds, pictures and font for the browser"
  VERBATIM)
add_custom_target(web_data ALL DEPENDS ${TINTOSS_SITE_DIR}/tintoss.data ${TINTOSS_SITE_DIR}/tintoss.data.js)

configure_file(${web_src}/index.html ${TINTOSS_SITE_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/icons/tintoss.svg ${TINTOSS_SITE_DIR}/tintoss.svg COPYONLY)
configure_file(${web_src}/life.js ${TINTOSS_SITE_DIR}/life.js COPYONLY)
