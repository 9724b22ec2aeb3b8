# The release in dist/ (scripts/release.sh), each file tested as a player gets it; label
# release, run by the release stage once the earlier stages' builds are packed.
if(NOT ZV_SANITIZE AND NOT ZV_FUZZ)
  set(ZV_DIST ${CMAKE_SOURCE_DIR}/dist)
  set(ZV_REL ${CMAKE_CURRENT_LIST_DIR})
  set(ZV_REL_V ${PROJECT_VERSION})
  set(ZV_REL_SHOTS ${CMAKE_BINARY_DIR}/e2e-shots)
  find_program(ZV_NODE node REQUIRED)
  zv_add_test(Release.Files.NamedSummedAndWhole LABELS release TIMEOUT 120
    COMMAND ${ZV_REL}/files_check.sh ${ZV_DIST} ${CMAKE_BINARY_DIR}/version.txt)
  zv_add_test(Release.Deb.InstallStartRemove LABELS release DISPLAY TIMEOUT 300
    COMMAND ${ZV_REL}/deb.sh ${ZV_DIST}/zorvantis_${ZV_REL_V}_amd64.deb $<TARGET_FILE:e2e_eye> ${ZV_REL_SHOTS})
  zv_add_test(Release.Tarball.StartsFromAnywhere LABELS release DISPLAY TIMEOUT 300
    ENVIRONMENT ZV_E2E_KEEP=${ZV_REL_SHOTS}
    COMMAND ${ZV_REL}/tarball.sh ${ZV_DIST}/zorvantis-${ZV_REL_V}-x86_64.tar.gz $<TARGET_FILE:e2e_eye>)
  zv_add_test(Release.WindowsZip.TitleUnderWine LABELS release SCREEN 1600x1200x24 TIMEOUT 600
    ENVIRONMENT ZV_SOUND=alsa ZV_E2E_HOLD=0.6 ZV_E2E_KEEP=${ZV_REL_SHOTS}
    COMMAND ${ZV_REL}/windows_zip.sh ${ZV_DIST}/zorvantis-${ZV_REL_V}-windows-x64.zip
            ${CMAKE_SOURCE_DIR}/build-win64/zorvantis-${ZV_REL_V}-windows-x64.zip $<TARGET_FILE:e2e_eye>)
  # The runner killed (SIGKILL) while the released Windows zip's game shows its title under Wine.
  zv_add_test(Release.StoppedRunnerLeavesNothing LABELS release TIMEOUT 600 ENVIRONMENT "ZV_STOP_GAME=^zorvantis[.]exe$"
    COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/stopped_runner.sh e2e ${CMAKE_BINARY_DIR} Release.WindowsZip.TitleUnderWine
            run_tests.sh:KILL)
  zv_add_test(Release.Web.OfflineHiddenAndReplaced LABELS release TIMEOUT 900 ENVIRONMENT ZV_SOUND=alsa
    COMMAND ${ZV_NODE} ${CMAKE_SOURCE_DIR}/tests/web/release_test.js ${ZV_DIST}/zorvantis-${ZV_REL_V}-web.zip
            $<TARGET_FILE:e2e_eye> ${ZV_REL_SHOTS} ${ZV_RUN_DIR}/gfx/map_1.png
            ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake ${CMAKE_SOURCE_DIR}/web/sw.js
            ${CMAKE_SOURCE_DIR}/build-web/probe-site)
  # The web zip under a sub-path of one origin, in an iframe of a page of another, as portals host it.
  zv_add_test(Release.Web.PlaysInAPortalFrame LABELS release TIMEOUT 600 ENVIRONMENT ZV_SOUND=alsa
    COMMAND ${ZV_NODE} ${CMAKE_SOURCE_DIR}/tests/web/portal_test.js ${ZV_DIST}/zorvantis-${ZV_REL_V}-web.zip
            $<TARGET_FILE:e2e_eye> ${ZV_REL_SHOTS} ${ZV_RUN_DIR}/gfx/map_1.png ${CMAKE_SOURCE_DIR}/build-web/probe-site)
endif()
