# web_probe.cmake -- the browser tests' page: the game linked once more, with the probe
# (tests/probe/probe.h), into probe-site/ beside a copy of the player's page. The tests seed
# it and read where things are from it; site/, the release zip and the service worker's list
# never hold it. Built by name only: scripts/web_test_setup.sh asks for zorvantis_probe_site.
#
# Run as a script (cmake -DSITE= -DPROBE= -P web_probe.cmake) it copies the site's files
# beside the probe's own code: everything but the game's code and the compressed copies.

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB site_files RELATIVE ${SITE} ${SITE}/*)
  foreach(name ${site_files})
    if(name MATCHES "^zorvantis\\.(js|wasm)$" OR name MATCHES "\\.gz$")
      continue()
    endif()
    file(COPY ${SITE}/${name} DESTINATION ${PROBE})
  endforeach()
  return()
endif()

add_executable(zorvantis_probe_page EXCLUDE_FROM_ALL
  ${CMAKE_SOURCE_DIR}/tests/probe/probe_page.cpp ${CMAKE_SOURCE_DIR}/tests/probe/probe.cpp
  ${CMAKE_SOURCE_DIR}/tests/probe/late_files_exports.cpp)
target_include_directories(zorvantis_probe_page PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zorvantis_probe_page PRIVATE zorvantis_core)
target_compile_options(zorvantis_probe_page PRIVATE -Oz)
target_link_options(zorvantis_probe_page PRIVATE ${ZV_WEB_LINK})
set_target_properties(zorvantis_probe_page PROPERTIES
  OUTPUT_NAME zorvantis
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/probe-site
  LINK_DEPENDS ${ZV_WEB_STAMP})

# After the site is whole (its service worker written last), and after the probe's link; the
# page is written again with the probe's own sizes, which its progress bar counts.
add_custom_target(zorvantis_probe_site
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR}/site -DPROBE=${CMAKE_BINARY_DIR}/probe-site
          -P ${CMAKE_SOURCE_DIR}/cmake/web_probe.cmake
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR}/probe-site -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/index.html
          -DLATE=${CMAKE_SOURCE_DIR}/tools/web_late_files.txt -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  VERBATIM)
add_dependencies(zorvantis_probe_site zorvantis_probe_page zorvantis_offline)
