# no_audio.cmake -- the tests that play whole games, run a second time where no audio
# device can open: a HOME whose ALSA default device is a sound card that does not exist.
# The game must start, play and end there exactly as with sound, and log no more than a
# clean run (the e2e scripts check their logs; clean_log_after.sh checks the windowed
# games'). ZV_NO_AUDIO tells the audio test of that environment to insist that the
# device really failed to open.
set(ZV_NO_AUDIO_HOME ${CMAKE_BINARY_DIR}/no-audio-home)
file(MAKE_DIRECTORY ${ZV_NO_AUDIO_HOME})
file(WRITE ${ZV_NO_AUDIO_HOME}/.asoundrc "pcm.!default { type hw card 99 }\n")
set(ZV_NO_AUDIO_ENV "HOME=${ZV_NO_AUDIO_HOME};ZV_NO_AUDIO=1;LIBGL_ALWAYS_SOFTWARE=1;ZV_E2E_KEEP=${CMAKE_BINARY_DIR}/e2e-shots")

set(e2e ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
set(eye $<TARGET_FILE:e2e_eye>)
set(closer $<TARGET_FILE:close_window>)

# name | timeout | command...
function(zv_no_audio_test name timeout)
  add_test(NAME NoAudio.${name} COMMAND ${ARGN} WORKING_DIRECTORY ${ZV_RUN_DIR})
  set_tests_properties(NoAudio.${name} PROPERTIES ENVIRONMENT "${ZV_NO_AUDIO_ENV}" TIMEOUT ${timeout})
endfunction()

zv_no_audio_test(E2E.StartAndCloseWindow 60 ${e2e}/start_and_close.sh ${ZV_RUN_DIR} ${closer})
zv_no_audio_test(E2E.PlayTradePassTimeAndExit 1200 ${e2e}/play_through.sh ${ZV_RUN_DIR} ${eye})
zv_no_audio_test(E2E.TutorialStartAndExit 300 ${e2e}/tutorial_start.sh ${ZV_RUN_DIR} ${eye})
zv_no_audio_test(E2E.CloseWindowMidJourney 180 ${e2e}/close_midgame.sh ${ZV_RUN_DIR} ${eye} ${closer})
zv_no_audio_test(MusicWithoutDevice.EveryCallIsSafeWhateverDeviceOpens 120
  $<TARGET_FILE:zorvantis_tests> --gtest_filter=MusicWithoutDevice.EveryCallIsSafeWhateverDeviceOpens)
foreach(test
    WholeGame.TraderSavesPastTheMarkThenTheWinMenuTheEndingAndTheSummaryFollow
    WholeGame.CrewLostInBattleEndsThePlayAndTheSameSeedLosesTheSameWay
    FramedGame.TutorialWalkFromTheTitleThroughItsHintsToTheSummary)
  zv_no_audio_test(${test} 1500 ${e2e}/clean_log_after.sh $<TARGET_FILE:zorvantis_tests> --gtest_filter=${test})
endforeach()
