# windows.cmake -- the Windows build (cross-compiled with MinGW-w64, see
# cmake/toolchain-mingw64.cmake and scripts/build_windows.sh): one static
# zorvantis.exe beside its data, the release zip, and its tests under Wine.
#
# NOTES: the asset tools must run on the build machine, so this build takes the
# generated gfx/, shaders/ and sfx/ from a native build (ZV_HOST_BUILD), whose
# screenshot reader and window closer the tests use too.

set(ZV_HOST_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "native build holding the generated data and the e2e tools")

# raylib's Windows libraries, and no DLL beside the game: the C, C++ and
# winpthread runtimes are linked in. A GUI program, so no console window opens.
target_link_libraries(zorvantis_core PUBLIC opengl32 gdi32 winmm)
# Built with the same optimisation as the Linux game; its debug information is
# stripped, which the zip need not carry.
target_link_options(zorvantis PRIVATE -static -s)
set_target_properties(zorvantis PROPERTIES WIN32_EXECUTABLE ON)

# The same data as the Linux build, copied into the run folder.
add_custom_target(zorvantis_win_data
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZV_RUN_DIR}/gfx ${ZV_RUN_DIR}/shaders ${ZV_RUN_DIR}/sfx
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZV_HOST_BUILD}/run/gfx ${ZV_RUN_DIR}/gfx
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZV_HOST_BUILD}/run/shaders ${ZV_RUN_DIR}/shaders
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZV_HOST_BUILD}/run/sfx ${ZV_RUN_DIR}/sfx
  COMMENT "Copying the generated data from ${ZV_HOST_BUILD}/run")
add_dependencies(zorvantis_data zorvantis_win_data)

# The release zip: one folder holding the game, its data and a README with
# Windows line ends (Notepad's own).
set(ZV_ZIP_NAME zorvantis-${PROJECT_VERSION}-windows-x64)
set(ZV_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip/zorvantis)
configure_file(${CMAKE_SOURCE_DIR}/docs/windows/README.txt ${CMAKE_BINARY_DIR}/zip-README.txt
  @ONLY NEWLINE_STYLE CRLF)
# Packed afresh at every build: it costs a second and never holds stale data.
add_custom_target(zorvantis_zip ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip ${CMAKE_BINARY_DIR}/${ZV_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_ZIP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zorvantis> ${ZV_ZIP_STAGE}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/zip-README.txt ${ZV_ZIP_STAGE}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZV_RUN_DIR}/gfx ${ZV_ZIP_STAGE}/gfx
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZV_RUN_DIR}/shaders ${ZV_ZIP_STAGE}/shaders
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZV_RUN_DIR}/sfx ${ZV_ZIP_STAGE}/sfx
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${ZV_ZIP_NAME}.zip --format=zip zorvantis
  COMMENT "Packing ${ZV_ZIP_NAME}.zip")
add_dependencies(zorvantis_zip zorvantis)   # which waits for the data

# The game as the e2e scripts start it (tests/probe/): a galaxy they choose, its state written
# to a file each frame. Built like the game, beside it in the run folder; never in the zip.
add_executable(zorvantis_probe ${CMAKE_SOURCE_DIR}/tests/probe/probe_main.cpp ${CMAKE_SOURCE_DIR}/tests/probe/probe.cpp)
target_include_directories(zorvantis_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zorvantis_probe PRIVATE zorvantis_core)
target_link_options(zorvantis_probe PRIVATE -static -s)
set_target_properties(zorvantis_probe PROPERTIES WIN32_EXECUTABLE ON RUNTIME_OUTPUT_DIRECTORY ${ZV_RUN_DIR})
add_dependencies(zorvantis_probe zorvantis_data)

include(${CMAKE_CURRENT_LIST_DIR}/../tests/windows/tests.cmake)
