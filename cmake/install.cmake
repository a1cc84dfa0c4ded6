# `cmake --install build [--prefix DIR]`: the game where a Linux desktop expects it.
#
#   PREFIX/bin/tintoss                          the game
#   PREFIX/share/tintoss/scenes, assets/        its data root (platform/core/data_root.h), found
#                                               from the binary as ../share/tintoss
#   PREFIX/share/applications/tintoss.desktop   the menu entry
#   PREFIX/share/icons/hicolor/...              the icon: the SVG and PNGs from 16 to 512 pixels
#   PREFIX/share/metainfo/com.tintoss.TinToss.metainfo.xml   for software centres (AppStream)
#   PREFIX/share/man/man6/tintoss.6             the manual page
#   PREFIX/share/doc/tintoss/LICENSE            the licence (zlib)
#
# Every file is listed by name and none is OPTIONAL: an install from a build that lacks one (the
# sounds are made by the `sounds` target, the pictures by `pictures`) stops with an error instead of making a silent game.
set(TINTOSS_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/tintoss)

install(TARGETS tintoss RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes/ DESTINATION ${TINTOSS_INSTALL_DATA}/scenes)
get_property(tintoss_sound_files GLOBAL PROPERTY TINTOSS_SOUND_FILES)
install(FILES ${tintoss_sound_files} DESTINATION ${TINTOSS_INSTALL_DATA}/assets/sounds)
# The pictures: their folders, then a check that every file their index names was installed.
get_property(tintoss_picture_dir GLOBAL PROPERTY TINTOSS_PICTURE_DIR)
install(FILES ${tintoss_picture_dir}/index.txt DESTINATION ${TINTOSS_INSTALL_DATA}/assets/pictures)
install(DIRECTORY ${tintoss_picture_dir}/textures ${tintoss_picture_dir}/sprites
        DESTINATION ${TINTOSS_INSTALL_DATA}/assets/pictures)
install(CODE "
  set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TINTOSS_INSTALL_DATA}/assets/pictures\")
  file(STRINGS \"${tintoss_picture_dir}/index.txt\" pictures)
  foreach(p \${pictures})
    if(NOT EXISTS \"\${dest}/\${p}\")
      message(FATAL_ERROR \"\${dest}/\${p}: not installed (the pictures' index names it; build the pictures target)\")
    endif()
  endforeach()")
install(FILES ${CMAKE_SOURCE_DIR}/data/tintoss.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/tintoss.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
get_property(tintoss_window_icon GLOBAL PROPERTY TINTOSS_WINDOW_ICON)
install(FILES ${tintoss_window_icon} DESTINATION ${TINTOSS_INSTALL_DATA}/assets)
get_property(tintoss_icon_dir GLOBAL PROPERTY TINTOSS_ICON_DIR)
get_property(tintoss_icon_sizes GLOBAL PROPERTY TINTOSS_ICON_SIZES)
foreach(size ${tintoss_icon_sizes})
  install(FILES ${tintoss_icon_dir}/${size}x${size}/apps/tintoss.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/com.tintoss.TinToss.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/data/tintoss.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
