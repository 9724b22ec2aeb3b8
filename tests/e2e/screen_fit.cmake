# The real executable on screens of several sizes (each test on a virtual display
# of that size of its own): the window fits, and after a resize and after F3 the
# clicks land on what is drawn. 1280x1024 must give the window as before.
foreach(screen 1366x768 1920x1080 2560x1440 1280x1024)
  zv_add_test(E2E.ScreenFit.${screen} LABELS e2e slow SCREEN ${screen}x24 COPY TIMEOUT 1500 ENVIRONMENT ${ZV_E2E_ENV}
    COMMAND ${ZV_E2E}/screen_fit.sh $<TARGET_FILE:e2e_eye> ${screen})
endforeach()
zv_add_test(E2E.ScreenFit.CrispAtTwiceTheSize LABELS e2e SCREEN 2560x2048x24 COPY TIMEOUT 600 ENVIRONMENT ${ZV_E2E_ENV}
  COMMAND ${ZV_E2E}/crisp_scale.sh $<TARGET_FILE:e2e_eye>)
