// damaged_data_test.cpp -- a data file that is missing costs its asset, never the game.
#include <gtest/gtest.h>

#include "audio/audio.h"
#include "shell/game_state.h"

// Every music operation on a track whose file was missing, without an audio
// device too: the play screen's first call (rewind) must not touch the stream,
// and update_music leaves the track alone, so its fade never moves.
TEST(DamagedData, MusicCallsOnATrackThatFailedToLoadAreSilent)
{
    SetTraceLogLevel(LOG_NONE);
    init_music_tracks();
    load_music(0, "no_such_folder/m_001.mp3");
    ASSERT_EQ(music_tracks[0].loaded, 0);
    EXPECT_EQ(music_tracks[0].playable, 0);
    rewind_music(0);
    fade_music_in(0);
    start_music(0);
    fade_music_out(0);
    fade_out_all_music();
    resume_music(0);   // fading in from the silence fade_music_in left
    ASSERT_EQ(music_tracks[0].state, MUSIC_FADING_IN);
    ASSERT_EQ(music_tracks[0].fade, 0.0f);
    for (int i = 0; i < 5; i++) update_music();
    EXPECT_EQ(music_tracks[0].state, MUSIC_FADING_IN) << "the failed track was updated";
    EXPECT_EQ(music_tracks[0].fade, 0.0f) << "the failed track was faded in";
    EXPECT_EQ(music_tracks[0].playable, 0);
    EXPECT_EQ(music_tracks[0].music.stream.buffer, nullptr);
    init_music_tracks();
}
