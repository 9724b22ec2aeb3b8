# tests.cmake -- the Windows build's tests: the same end-to-end scripts as the
# desktop build's, with zorvantis.exe run under Wine (under_wine.sh: a fresh prefix
# of the test's own), each in a run folder of its own on a virtual display of its own.
# The screenshot reader and the window closer are the native build's.
include(${CMAKE_SOURCE_DIR}/tests/zv_test.cmake)
set(ZV_WIN_EYE ${ZV_HOST_BUILD}/tests/e2e_eye)
set(ZV_WIN_CLOSER ${ZV_HOST_BUILD}/tests/close_window)
set(ZV_WIN_WRAP ${CMAKE_CURRENT_LIST_DIR}/under_wine.sh)
set(ZV_WIN_E2E ${CMAKE_SOURCE_DIR}/tests/e2e)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/e2e-shots)
# Frames under Wine on software GL come slower: each held press or key is held longer (clicks have no hold).
set(ZV_WIN_ENV ZV_SOUND=alsa ZV_E2E_HOLD=0.6 ZV_E2E_KEEP=${CMAKE_BINARY_DIR}/e2e-shots)

enable_testing()
zv_add_test(Windows.E2E.PlayTradePassTimeAndExit LABELS windows e2e slow SCREEN 1600x1200x24 COPY TIMEOUT 1500
  ENVIRONMENT ${ZV_WIN_ENV} COMMAND ${ZV_WIN_WRAP} ${ZV_WIN_E2E}/play_through.sh ${ZV_WIN_EYE})
zv_add_test(Windows.E2E.DamagedData.no_sfx LABELS windows e2e SCREEN 1600x1200x24 COPY TIMEOUT 400
  ENVIRONMENT ${ZV_WIN_ENV} COMMAND ${ZV_WIN_WRAP} ${ZV_WIN_E2E}/damaged_data.sh ${ZV_WIN_EYE} ${ZV_WIN_CLOSER} no_sfx)
# The suite's runner killed (SIGKILL) while a game plays under Wine leaves nothing running: no
# game, Wine program, wineserver or Xvfb (tests/e2e/stopped_runner.sh).
zv_add_test(Windows.StoppedRunnerLeavesNothing LABELS windows slow TIMEOUT 600
  COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/stopped_runner.sh e2e ${CMAKE_BINARY_DIR} Windows.E2E.PlayTradePassTimeAndExit
          run_tests.sh:KILL)
zv_add_test(Windows.Zip.HoldsTheGameAlone LABELS windows TIMEOUT 60
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/zip_check.sh ${CMAKE_BINARY_DIR}/${ZV_ZIP_NAME}.zip ${ZV_HOST_BUILD}/run)
