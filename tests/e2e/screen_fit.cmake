# The real executable on screens of several sizes (each test starts its own
# virtual display of that size): the window fits, and after a resize and after
# F3 the clicks land on what is drawn. 1280x1024 must give the window as before.
foreach(screen 1366x768 1920x1080 2560x1440 1280x1024)
  add_test(NAME E2E.ScreenFit.${screen}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screen_fit.sh ${ZV_RUN_DIR} $<TARGET_FILE:e2e_eye> ${screen})
  set_tests_properties(E2E.ScreenFit.${screen} PROPERTIES ENVIRONMENT "${ZV_E2E_ENV}" TIMEOUT 1500)
endforeach()
add_test(NAME E2E.ScreenFit.CrispAtTwiceTheSize
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/crisp_scale.sh ${ZV_RUN_DIR} $<TARGET_FILE:e2e_eye>)
set_tests_properties(E2E.ScreenFit.CrispAtTwiceTheSize PROPERTIES ENVIRONMENT "${ZV_E2E_ENV}" TIMEOUT 600)
