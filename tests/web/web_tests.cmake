# The web build played in the system Chromium. The web stage (scripts/stages/web.sh)
# builds the site into build-web/ and installs the pinned test tools first. The play test
# drives the probe page (build-web/probe-site/, cmake/web_probe.cmake): a galaxy it chose.
# Not under the sanitizers: the page is the same whichever desktop build runs it.
if(NOT ZV_SANITIZE AND NOT ZV_FUZZ)
  find_program(ZV_NODE node REQUIRED)
  set(ZV_WEB_PROBE_SITE ${CMAKE_SOURCE_DIR}/build-web/probe-site)
  zv_add_test(Web.PlayThroughInChromium LABELS web TIMEOUT 1500 ENVIRONMENT ZV_SOUND=alsa
    COMMAND ${ZV_NODE} ${CMAKE_CURRENT_LIST_DIR}/play_test.js ${ZV_WEB_PROBE_SITE} $<TARGET_FILE:e2e_eye>
            ${CMAKE_BINARY_DIR}/e2e-shots)
  # node stopped by TERM, INT or KILL with a page open leaves no Chromium or page server running.
  zv_add_test(Web.StoppedRunnerLeavesNothing LABELS web TIMEOUT 300 ENVIRONMENT ZV_SOUND=alsa
    COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/stopped_runner.sh browser)
endif()
