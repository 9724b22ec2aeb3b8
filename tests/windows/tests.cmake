# tests.cmake -- the Windows build's tests: the same end-to-end scripts as the
# desktop build's, with zorvantis.exe run under Wine, each test on a virtual
# display of its own (under_wine.sh).
# The screenshot reader and the window closer are the native build's.
set(ZV_WIN_EYE ${ZV_HOST_BUILD}/tests/e2e_eye)
set(ZV_WIN_CLOSER ${ZV_HOST_BUILD}/tests/close_window)
set(ZV_WIN_WRAP ${CMAKE_CURRENT_LIST_DIR}/under_wine.sh)
set(ZV_WIN_E2E ${CMAKE_SOURCE_DIR}/tests/e2e)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/e2e-shots)
# Frames under Wine on software GL come slower: each press is held longer.
set(ZV_WIN_ENV "LIBGL_ALWAYS_SOFTWARE=1;ZV_E2E_HOLD=0.6;ZV_E2E_KEEP=${CMAKE_BINARY_DIR}/e2e-shots")

enable_testing()
add_test(NAME Windows.E2E.PlayTradePassTimeAndExit
  COMMAND ${ZV_WIN_WRAP} ${ZV_WIN_E2E}/play_through.sh ${ZV_RUN_DIR} ${ZV_WIN_EYE})
add_test(NAME Windows.E2E.DamagedData.no_sfx
  COMMAND ${ZV_WIN_WRAP} ${ZV_WIN_E2E}/damaged_data.sh ${ZV_RUN_DIR} ${ZV_WIN_EYE} ${ZV_WIN_CLOSER} no_sfx)
add_test(NAME Windows.Zip.HoldsTheGameAlone
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/zip_check.sh ${CMAKE_BINARY_DIR}/zorvantis-windows-x64.zip ${ZV_HOST_BUILD}/run)
set_tests_properties(Windows.E2E.PlayTradePassTimeAndExit PROPERTIES
  ENVIRONMENT "${ZV_WIN_ENV}" TIMEOUT 1500 LABELS windows)
set_tests_properties(Windows.E2E.DamagedData.no_sfx PROPERTIES
  ENVIRONMENT "${ZV_WIN_ENV}" TIMEOUT 400 LABELS windows)
set_tests_properties(Windows.Zip.HoldsTheGameAlone PROPERTIES TIMEOUT 60 LABELS windows)
