# no_audio.cmake -- the tests that play whole games, run a second time where no audio
# device can open: a HOME whose ALSA default device is a sound card that does not exist.
# The game must start, play and end there exactly as with sound, and log no more than a
# clean run (the e2e scripts check their logs; clean_log_after.sh checks the windowed
# games'). ZV_NO_AUDIO tells the audio test of that environment to insist that the
# device really failed to open.
set(ZV_NO_AUDIO_ENV "ZV_ASOUNDRC=pcm.!default { type hw card 99 }" ZV_NO_AUDIO=1 ${ZV_E2E_ENV})

zv_add_test(NoAudio.E2E.StartAndCloseWindow LABELS e2e noaudio DISPLAY COPY TIMEOUT 60
  ENVIRONMENT ${ZV_NO_AUDIO_ENV} COMMAND ${ZV_E2E}/start_and_close.sh $<TARGET_FILE:close_window>)
zv_add_test(NoAudio.E2E.PlayTradePassTimeAndExit LABELS e2e noaudio slow DISPLAY COPY TIMEOUT 1200
  ENVIRONMENT ${ZV_NO_AUDIO_ENV} COMMAND ${ZV_E2E}/play_through.sh $<TARGET_FILE:e2e_eye>)
zv_add_test(NoAudio.E2E.TutorialStartAndExit LABELS e2e noaudio DISPLAY COPY TIMEOUT 300
  ENVIRONMENT ${ZV_NO_AUDIO_ENV} COMMAND ${ZV_E2E}/tutorial_start.sh $<TARGET_FILE:e2e_eye>)
zv_add_test(NoAudio.E2E.CloseWindowMidJourney LABELS e2e noaudio DISPLAY COPY TIMEOUT 180
  ENVIRONMENT ${ZV_NO_AUDIO_ENV}
  COMMAND ${ZV_E2E}/close_midgame.sh $<TARGET_FILE:e2e_eye> $<TARGET_FILE:close_window>)

# The windowed cases, from the binary that holds them.
function(zv_no_audio_gtest binary test labels timeout)
  zv_add_test(NoAudio.${test} LABELS ${labels} noaudio TIMEOUT ${timeout} ENVIRONMENT ${ZV_NO_AUDIO_ENV}
    COMMAND ${ZV_E2E}/clean_log_after.sh $<TARGET_FILE:${binary}> --gtest_filter=${test})
endfunction()
zv_add_test(NoAudio.MusicWithoutDevice.EveryCallIsSafeWhateverDeviceOpens LABELS unit noaudio TIMEOUT 120
  ENVIRONMENT ${ZV_NO_AUDIO_ENV}
  COMMAND $<TARGET_FILE:zorvantis_unit_tests> --gtest_filter=MusicWithoutDevice.EveryCallIsSafeWhateverDeviceOpens)
foreach(test
    WholeGame.TraderSavesPastTheMarkThenTheWinMenuTheEndingAndTheSummaryFollow
    WholeGame.CrewLostInBattleEndsThePlayAndTheSameSeedLosesTheSameWay
    FramedGame.TutorialWalkFromTheTitleThroughItsHintsToTheSummary)
  zv_no_audio_gtest(zorvantis_window_tests ${test} "window;slow" 1500)
endforeach()
