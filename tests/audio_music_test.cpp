// audio_music_test.cpp -- the music player's state machine and the bank's loading, on a null device.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "audio/audio.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "log_reader.h"

// A short stereo tone as a WAV file: a track small enough to play to its end in a test.
static void write_tone(const char *path, int frames, uint32_t rate = 44100)
{
    std::vector<unsigned char> b;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) b.push_back((unsigned char)(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back((unsigned char)v); b.push_back((unsigned char)(v >> 8)); };
    b.insert(b.end(), { 'R', 'I', 'F', 'F' }); u32(36 + frames * 4);
    b.insert(b.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' }); u32(16); u16(1); u16(2);
    u32(rate); u32(rate * 4); u16(4); u16(16);
    b.insert(b.end(), { 'd', 'a', 't', 'a' }); u32(frames * 4);
    for (int i = 0; i < frames; i++) { u16((uint16_t)((i % 100) * 40)); u16((uint16_t)((i % 100) * 40)); }
    FILE *f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTraceLogLevel(LOG_WARNING);
        game.log_level = 1;
        open_log();
        InitAudioDevice();
        init_music_tracks();
        write_tone("audio_tone.wav", 44100 / 2);
    }
    void TearDown() override
    {
        for (int k = 0; k < MUSIC_TRACK_COUNT; k++) unload_music(k);
        init_music_tracks();
        CloseAudioDevice();
        close_log();
        remove("audio_tone.wav");
    }
    void updates(int n)
    {
        for (int i = 0; i < n; i++) update_music();
    }
};

TEST_F(MusicTest, FadeInAndFadeOutTakeOneHundredUpdates)
{
    load_music(2, "audio_tone.wav");
    ASSERT_EQ(music_tracks[2].loaded, 1);
    fade_music_in(2);
    EXPECT_EQ(music_tracks[2].state, MUSIC_FADING_IN);
    EXPECT_EQ(music_tracks[2].fade, 0.0f);
    updates(99);
    EXPECT_EQ(music_tracks[2].state, MUSIC_FADING_IN);
    updates(1);
    EXPECT_EQ(music_tracks[2].state, MUSIC_PLAYING);
    EXPECT_EQ(music_tracks[2].fade, 1.0f);

    fade_music_out(2);
    updates(99);
    EXPECT_EQ(music_tracks[2].state, MUSIC_FADING_OUT);
    updates(1);
    EXPECT_EQ(music_tracks[2].state, MUSIC_PAUSED);
    EXPECT_EQ(music_tracks[2].fade, 0.0f);
}

TEST_F(MusicTest, FadeOutOfAStoppedTrackEndsPausedWithoutPlaying)
{
    load_music(1, "audio_tone.wav");
    fade_music_out(1);
    EXPECT_EQ(music_tracks[1].state, MUSIC_FADING_OUT);
    updates(100);
    EXPECT_EQ(music_tracks[1].state, MUSIC_PAUSED);
    EXPECT_EQ(music_tracks[1].fade, 0.0f);
    EXPECT_FALSE(IsMusicStreamPlaying(music_tracks[1].music));
}

TEST_F(MusicTest, FadeOutAllLeavesAFadingInTrackAlone)
{
    load_music(0, "audio_tone.wav");
    load_music(1, "audio_tone.wav");
    rewind_music(0);
    fade_music_in(1);
    fade_out_all_music();
    EXPECT_EQ(music_tracks[0].state, MUSIC_FADING_OUT);
    EXPECT_EQ(music_tracks[1].state, MUSIC_FADING_IN);
}

TEST_F(MusicTest, FadeInOfAPlayingTrackRestartsFromSilence)
{
    load_music(0, "audio_tone.wav");
    rewind_music(0);
    updates(3);
    fade_music_in(0);
    EXPECT_EQ(music_tracks[0].fade, 0.0f);
    EXPECT_EQ(music_tracks[0].state, MUSIC_FADING_IN);
}

// Two seconds: the last 1.5 % of the track, where it stops, outlasts a mixing period of
// a device that takes samples at a card's rate (a shorter track can jump past it).
TEST_F(MusicTest, NonLoopingTrackStopsNearItsEnd)
{
    write_tone("audio_long_tone.wav", 44100 * 2);
    load_music(3, "audio_long_tone.wav");
    remove("audio_long_tone.wav");
    music_tracks[3].loop = 0;
    rewind_music(3);
    float last_fraction = 0.0f;
    for (int i = 0; i < 4000 && music_tracks[3].state == MUSIC_PLAYING; i++) {
        last_fraction = GetMusicTimePlayed(music_tracks[3].music) / GetMusicTimeLength(music_tracks[3].music);
        update_music();
        usleep(2000);
    }
    EXPECT_EQ(music_tracks[3].state, MUSIC_STOPPED);
    EXPECT_GT(last_fraction, 0.5f);   // it played through, it did not stop at once
    EXPECT_FALSE(IsMusicStreamPlaying(music_tracks[3].music));
}

TEST_F(MusicTest, BadTracksAndFailedLoadsAreLogged)
{
    rewind_music(8);
    fade_music_in(-1);
    load_music(8, "audio_tone.wav");
    load_music(4, "no_such_music.mp3");
    EXPECT_EQ(music_tracks[4].loaded, 0);
    fade_music_in(4);
    updates(5);   // never updated: nothing happens
    EXPECT_EQ(log_text(),
              "[ ERROR ] : Invalid track provided to rewind_music  track = 8\n"
              "[ ERROR ] : Invalid track provided to fade_music_in  track = -1\n"
              "[ ERROR ] : Slot OOB in call to load music. Slot = 8\n"
              "[ ERROR ] : Audio file was not successfully loaded. Slot = 4\n");
}

// The whole start-up load against the built sfx/ folder.
TEST_F(MusicTest, LoadSoundsFillsTheBankAndTheTwoTracks)
{
    load_sounds();
    const int synthesized[] = { 10, 14, 15, 17, 25, 26, 27, 28, 29, 45, 46, 51, 52, 73, 74, 75, 76,
                                82, 83, 84, 85, 86, 100, 101, 200, 201, 204 };
    for (int n : synthesized) EXPECT_GT(sound_bank[n].frameCount, 0u) << n;
    for (int n = 80; n <= 81; n++) EXPECT_GT(sound_bank[n].frameCount, 0u) << n;
    for (int n = 221; n <= 240; n++) EXPECT_GT(sound_bank[n].frameCount, 0u) << n;
    EXPECT_EQ(sound_bank[0].frameCount, 0u);
    EXPECT_EQ(music_tracks[0].loaded, 1);
    EXPECT_EQ(music_tracks[1].loaded, 1);
    EXPECT_FLOAT_EQ(music_tracks[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(music_tracks[1].volume, 0.35f);
    EXPECT_GT(GetMusicTimeLength(music_tracks[0].music), 100.0f);
    EXPECT_EQ(log_text(), "");
}

// The browser page fetches the sounds and music the title does not play once the game runs,
// so they can arrive after play has asked for them. A clip asked for before its file is there
// is skipped, silently, and counted; once there it plays. A track asked to
// fade in meanwhile starts as asked, with its own volume; nothing loaded is loaded again, and
// nothing of it is logged.
TEST_F(MusicTest, FilesArrivingAfterStartUpLoadAsTheyComeAndPlayFromThen)
{
    char here[4096], map_mp3[4200], battle_mp3[4200], clip_mp3[4200];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    snprintf(map_mp3, sizeof map_mp3, "%s/sfx/m_001.mp3", here);
    snprintf(battle_mp3, sizeof battle_mp3, "%s/sfx/m_002.mp3", here);
    snprintf(clip_mp3, sizeof clip_mp3, "%s/sfx/rb_06.mp3", here);
    char dir[] = "/tmp/zv_late_files_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    ASSERT_EQ(mkdir("sfx", 0700), 0);
    UnloadSound(sound_bank[SND_PLAY_START]);
    sound_bank[SND_PLAY_START] = Sound{};
    sounds_skipped = 0;
    sound_plays[SND_PLAY_START] = 0;

    load_late_sounds();   // nothing has arrived: nothing loads, nothing is logged
    EXPECT_EQ(music_tracks[MAP_MUSIC].loaded, 0);
    EXPECT_FALSE(IsSoundReady(sound_bank[SND_PLAY_START]));
    play_sound(SND_PLAY_START);
    play_sound(SND_MENU_CHOICE);   // never a file: an empty entry, not a skipped clip
    EXPECT_EQ(sounds_skipped, 1);
    EXPECT_EQ(sound_plays[SND_PLAY_START], 0);
    rewind_music(MAP_MUSIC);
    fade_music_in(MAP_MUSIC);
    updates(30);
    EXPECT_EQ(music_tracks[MAP_MUSIC].state, MUSIC_FADING_IN);

    ASSERT_EQ(symlink(map_mp3, "sfx/m_001.mp3"), 0);
    ASSERT_EQ(symlink(clip_mp3, "sfx/rb_06.mp3"), 0);
    load_late_sounds();
    ASSERT_TRUE(IsSoundReady(sound_bank[SND_PLAY_START]));
    play_sound(SND_PLAY_START);
    EXPECT_EQ(sound_plays[SND_PLAY_START], 1);
    EXPECT_EQ(sounds_skipped, 1);
    StopSound(sound_bank[SND_PLAY_START]);
    const MusicTrack &map = music_tracks[MAP_MUSIC];
    EXPECT_EQ(map.loaded, 1);
    EXPECT_EQ(map.state, MUSIC_FADING_IN);
    EXPECT_FLOAT_EQ(map.fade, 0.0f);
    EXPECT_FLOAT_EQ(map.volume, 0.3f);
    EXPECT_EQ(music_tracks[BATTLE_MUSIC].loaded, 0);
    updates(100);
    EXPECT_EQ(map.state, MUSIC_PLAYING);
    EXPECT_FLOAT_EQ(map.fade, 1.0f);

    void *decoder = map.music.ctxData;
    void *clip = sound_bank[SND_PLAY_START].stream.buffer;
    ASSERT_EQ(symlink(battle_mp3, "sfx/m_002.mp3"), 0);
    load_late_sounds();
    EXPECT_EQ(map.music.ctxData, decoder);
    EXPECT_EQ(sound_bank[SND_PLAY_START].stream.buffer, clip);
    EXPECT_EQ(map.state, MUSIC_PLAYING);
    EXPECT_EQ(music_tracks[BATTLE_MUSIC].loaded, 1);
    EXPECT_EQ(music_tracks[BATTLE_MUSIC].state, MUSIC_STOPPED);
    EXPECT_FLOAT_EQ(music_tracks[BATTLE_MUSIC].volume, 0.35f);

    remove("sfx/m_001.mp3");
    remove("sfx/m_002.mp3");
    remove("sfx/rb_06.mp3");
    rmdir("sfx");
    ASSERT_EQ(chdir(here), 0);
    rmdir(dir);
    EXPECT_EQ(log_text(), "");
}

// raylib 4.5 frees a stream's resampler before it takes the mixing lock, while the audio
// thread may be mixing that very stream; the writes of that last mix then land in freed
// memory, and glibc aborts on a later malloc ("malloc(): unaligned tcache chunk
// detected"). unload_music stops the stream and waits out the mix first. The sanitizers
// cannot see those writes (raylib is not instrumented, and their allocator does not hand
// the memory out again at once), so it is the plain build that catches a regression here.
// The tone's rate is one the device never runs at, so the stream is resampled and its
// converter owns the heap memory the audio thread writes to.
TEST_F(MusicTest, StreamUnloadedAfterRealPlaybackLeavesTheHeapWhole)
{
    write_tone("audio_tone_22k.wav", 22050, 22050);
    for (int round = 0; round < 1000; round++) {
        load_music(2, "audio_tone_22k.wav");
        ASSERT_EQ(music_tracks[2].playable, 1);
        rewind_music(2);
        float played = 0.0f;
        for (int i = 0; i < 400 && played < 0.02f; i++) {   // until the audio thread has really mixed it
            update_music();
            usleep(500);
            played = GetMusicTimePlayed(music_tracks[2].music);
        }
        ASSERT_GE(played, 0.02f) << "round " << round << ": the stream never played";
        unload_music(2);
        EXPECT_EQ(music_tracks[2].loaded, 0);
        EXPECT_EQ(music_tracks[2].playable, 0);
        void *blocks[128];   // two of every small size: the second walks a free list a stray write spoiled
        for (int k = 0; k < 128; k++) blocks[k] = malloc((size_t)(16 * (k / 2 + 1)));
        for (void *b : blocks) free(b);
    }
    remove("audio_tone_22k.wav");
    unload_music(2);   // a second unload, and one of an empty slot, do nothing
    unload_music(5);
    unload_music(8);
    EXPECT_EQ(log_text(), "[ ERROR ] : Invalid track provided to unload_music  track = 8\n");
}

// Every music and sound call the game makes, with whatever device there is: a stream
// or sound without a buffer is silent, never touched, and the states run as with sound.
static void every_call_runs(bool device)
{
    game.log_level = 1;
    open_log();
    init_music_tracks();
    load_sounds();
    for (int k : { MAP_MUSIC, BATTLE_MUSIC }) {
        EXPECT_EQ(music_tracks[k].loaded, 1) << k;   // the decoder opens either way
        EXPECT_EQ(music_tracks[k].playable, device ? 1 : 0) << k;
    }
    EXPECT_EQ(IsSoundReady(sound_bank[SND_MENU_CHOICE]), device);
    for (int n = 0; n < SOUND_COUNT; n++) {
        set_sound(n, 1.2f, 0.4f);
        play_sound(n);
    }

    rewind_music(MAP_MUSIC);   // the call that crashed on START GAME and TUTORIAL
    EXPECT_EQ(music_tracks[MAP_MUSIC].state, MUSIC_PLAYING);
    fade_music_in(MAP_MUSIC);
    for (int i = 0; i < 100; i++) update_music();
    EXPECT_EQ(music_tracks[MAP_MUSIC].state, MUSIC_PLAYING);
    EXPECT_EQ(music_tracks[MAP_MUSIC].fade, 1.0f);

    fade_music_out(MAP_MUSIC);   // a battle's cross-fade
    fade_music_in(BATTLE_MUSIC);
    for (int i = 0; i < 100; i++) update_music();
    EXPECT_EQ(music_tracks[MAP_MUSIC].state, MUSIC_PAUSED);
    EXPECT_EQ(music_tracks[BATTLE_MUSIC].state, MUSIC_PLAYING);
    update_music();   // paused: pause, then keep feeding
    resume_music(MAP_MUSIC);
    start_music(BATTLE_MUSIC);
    fade_out_all_music();
    EXPECT_EQ(music_tracks[MAP_MUSIC].state, MUSIC_FADING_IN);
    EXPECT_EQ(music_tracks[BATTLE_MUSIC].state, MUSIC_FADING_OUT);
    for (int i = 0; i < 100; i++) update_music();

    music_tracks[BATTLE_MUSIC].loop = 0;   // the end-of-track test reads the time played
    rewind_music(BATTLE_MUSIC);
    update_music();
    music_tracks[BATTLE_MUSIC].state = MUSIC_STOPPED;
    update_music();
    EXPECT_EQ(music_tracks[BATTLE_MUSIC].state, MUSIC_STOPPED);

    unload_music(MAP_MUSIC);
    unload_music(BATTLE_MUSIC);
    EXPECT_EQ(log_text(), "");
    close_log();
}

// Never opened: every load comes back without a buffer.
TEST(MusicWithoutDevice, EveryCallIsSilentAndSafeWhenNoDeviceWasOpened)
{
    SetTraceLogLevel(LOG_NONE);
    every_call_runs(false);
    EXPECT_EQ(sound_bank[25].frameCount, 0u);   // nothing to convert to without a device
}

// Opened as the game opens it. In the no-device runs (ZV_NO_AUDIO set) the device must
// fail to open, so that run proves the failing case and not a working one.
TEST(MusicWithoutDevice, EveryCallIsSafeWhateverDeviceOpens)
{
    SetTraceLogLevel(LOG_NONE);
    InitAudioDevice();
    bool device = IsAudioDeviceReady();
    if (getenv("ZV_NO_AUDIO") != nullptr) EXPECT_FALSE(device) << "an audio device opened";
    every_call_runs(device);
    if (device) CloseAudioDevice();
}
