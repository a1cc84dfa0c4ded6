# `cmake --install build [--prefix DIR]`: the game where a Linux desktop expects it.
#
# The binary finds its scenes and sounds next to itself (through /proc/self/exe), so it lives
# with them in PREFIX/lib/tintoss/ and PREFIX/bin/tintoss is a relative symbolic link to it;
# the menu entry and the icon go to PREFIX/share/applications and the hicolor icon theme.
include(GNUInstallDirs)

set(TINTOSS_INSTALL_HOME ${CMAKE_INSTALL_LIBDIR}/tintoss)

install(TARGETS tintoss RUNTIME DESTINATION ${TINTOSS_INSTALL_HOME})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes/ DESTINATION ${TINTOSS_INSTALL_HOME}/scenes)
# Sounds are generated at build time (tools/make_sounds) into the build's assets folder.
install(DIRECTORY ${TINTOSS_ASSET_DIR}/ DESTINATION ${TINTOSS_INSTALL_HOME}/assets OPTIONAL)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(REMOVE \"\${bin}/tintoss\")
  file(CREATE_LINK \"../${TINTOSS_INSTALL_HOME}/tintoss\" \"\${bin}/tintoss\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/tintoss -> ../${TINTOSS_INSTALL_HOME}/tintoss\")
")
install(FILES ${CMAKE_SOURCE_DIR}/data/tintoss.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/tintoss.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
