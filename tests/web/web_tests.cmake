# The web build played in the system Chromium. scripts/web_test_setup.sh (run by
# test.sh) builds the site into build-web/ and installs the pinned test tools.
# Not under the sanitizers: the page is the same whichever desktop build runs it.
if(NOT ZV_SANITIZE AND NOT ZV_FUZZ)
  find_program(ZV_NODE node REQUIRED)
  set(ZV_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site)
  add_test(NAME Web.PlayThroughInChromium
    COMMAND ${ZV_NODE} ${CMAKE_CURRENT_LIST_DIR}/play_test.js ${ZV_WEB_SITE} $<TARGET_FILE:e2e_eye>
            ${CMAKE_BINARY_DIR}/e2e-shots)
  set_tests_properties(Web.PlayThroughInChromium PROPERTIES LABELS web TIMEOUT 900)
endif()
