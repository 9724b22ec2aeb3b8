# install.cmake -- what `cmake --install` puts where, and the packages CPack builds.
#
# Layout under the prefix: games/zorvantis (the launcher) and games/zorvantis-game
# (the game), share/games/zorvantis/{gfx,shaders,sfx} (the generated data), the
# desktop entry and the icon. The launcher finds the data relative to itself,
# so the tree works under any prefix: /usr from the .deb, anywhere from the .tar.gz.
if(NOT ZV_DATA)
  return()   # nothing to install without the generated data
endif()

set(ZV_INSTALL_BIN games)
set(ZV_INSTALL_DATA share/games/zorvantis)

# install(TARGETS) cannot rename, so the game goes in as a program: the launcher takes its name.
install(PROGRAMS $<TARGET_FILE:zorvantis> DESTINATION ${ZV_INSTALL_BIN} RENAME zorvantis-game)
set(ZV_DATA_FROM_BIN ../${ZV_INSTALL_DATA})
configure_file(${CMAKE_SOURCE_DIR}/packaging/zorvantis.sh ${CMAKE_BINARY_DIR}/packaging/zorvantis @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/zorvantis DESTINATION ${ZV_INSTALL_BIN})
install(DIRECTORY ${ZV_RUN_DIR}/gfx ${ZV_RUN_DIR}/shaders ${ZV_RUN_DIR}/sfx DESTINATION ${ZV_INSTALL_DATA})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zorvantis.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/zorvantis.png DESTINATION share/icons/hicolor/128x128/apps)

set(CPACK_PACKAGE_NAME zorvantis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZORVANTIS developers")
set(CPACK_PACKAGE_CONTACT "ZORVANTIS developers <zorvantis@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn-based space trading and battle game")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME zorvantis-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# raylib's window, OpenGL and sound libraries are opened at run time, so
# dpkg-shlibdeps cannot see them: they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libgl1, libglx-mesa0, libgl1-mesa-dri, libx11-6, libxrandr2, libxinerama1, libxcursor1, libxi6, libasound2")
include(CPack)
