// music.cpp -- eight streamed music tracks, each with its own volume, fade and small state machine.
//
// NOTES
//   Callers only ask for a state; update_music, once per displayed frame, does the fading,
//   feeds the stream and keeps it running. A fade moves 0.01 per frame, so it lasts 100
//   frames; summed in f32 the hundredth step lands a hair short of 1 (or above 0), so a
//   fade within half a step of its end counts as finished. A track whose load failed is
//   never updated, so asking it to play is silent.
//   A file can load while the stream cannot: with no audio device raylib still opens the
//   decoder but gives the stream no buffer, and its seek writes through that null buffer.
//   So load_music decides once whether the stream can play (`playable`), and every raylib
//   call below goes through a stream_* helper that asks it first. Such a track still runs
//   its states and fades, silently, so the game behaves the same with or without sound.
//   Unloading: raylib 4.5 frees the stream's resampler before it takes the mixing lock,
//   while the audio thread may still be mixing that stream. unload_music stops the stream
//   and waits out the mix in progress before it lets raylib free anything.

#include "audio/audio.h"

#include "shell/log.h"

static const double fade_in_step = 0.01;       // fade level gained per frame while fading in (added in double)
static const float stop_fraction = 0.985f;     // a non-looping track stops once this much has played

MusicTrack music_tracks[MUSIC_TRACK_COUNT];

// The raylib calls for one track, each a no-op when its stream has no buffer.
static bool stream_playing(const MusicTrack &t) { return t.playable && IsMusicStreamPlaying(t.music); }
static void stream_play(MusicTrack &t)          { if (t.playable) PlayMusicStream(t.music); }
static void stream_stop(MusicTrack &t)          { if (t.playable) StopMusicStream(t.music); }
static void stream_pause(MusicTrack &t)         { if (t.playable) PauseMusicStream(t.music); }
static void stream_feed(MusicTrack &t)          { if (t.playable) UpdateMusicStream(t.music); }
static void stream_rewind(MusicTrack &t)        { if (t.playable) SeekMusicStream(t.music, 0.0f); }
static void stream_volume(MusicTrack &t)        { if (t.playable) SetMusicVolume(t.music, t.fade * t.volume); }

// Share of the track played, 0..1; a silent stream never moves.
static float stream_played_fraction(const MusicTrack &t)
{
    if (!t.playable) return 0.0f;
    float length = GetMusicTimeLength(t.music);
    if (!(length > 0.0f)) return 0.0f;
    return GetMusicTimePlayed(t.music) / length;
}

// A no-op mixing processor, never attached: detaching it only takes and releases the
// lock the audio thread holds for a whole mixing pass.
static void nothing_mixed(void *buffer, unsigned int frames)
{
    (void)buffer;
    (void)frames;
}

// Negative tracks are refused too: they would index before the table.
static bool track_ok(int track, const char *operation)
{
    if (track >= 0 && track < MUSIC_TRACK_COUNT) return true;
    log_message(LV_ERROR, "[ ERROR ] : Invalid track provided to %s  track = %d", operation, track);
    return false;
}

void init_music_tracks()
{
    for (MusicTrack &t : music_tracks) {
        t.loop = 1;
        t.loaded = 0;
        t.playable = 0;
        t.state = MUSIC_STOPPED;
        t.fade = 1.0f;
        t.volume = 1.0f;
        t.fade_step = 0.01f;
    }
}

void load_music(int track, const char *path)
{
    if (track < 0 || track >= MUSIC_TRACK_COUNT) {
        log_message(LV_ERROR, "[ ERROR ] : Slot OOB in call to load music. Slot = %d", track);
        return;
    }
    MusicTrack &t = music_tracks[track];
    t.music = LoadMusicStream(path);
    if (t.music.ctxData == NULL) {
        t.loaded = 0;
        t.playable = 0;
        log_message(LV_ERROR, "[ ERROR ] : Audio file was not successfully loaded. Slot = %d", track);
        return;
    }
    t.state = MUSIC_STOPPED;
    t.loop = 1;
    t.loaded = 1;
    t.playable = IsAudioStreamReady(t.music.stream) ? 1 : 0;
    t.fade = 1.0f;
    t.volume = 1.0f;
    if (t.playable) {
        // raylib allocates the decode buffer its streams share on a stream's first update:
        // one silent update here, at start-up, so no frame of play allocates it. The stop
        // rewinds the decoder and empties the stream again.
        SetMusicVolume(t.music, 0.0f);
        PlayMusicStream(t.music);
        UpdateMusicStream(t.music);
        StopMusicStream(t.music);
    }
}

void rewind_music(int track)
{
    if (!track_ok(track, "rewind_music")) return;
    MusicTrack &t = music_tracks[track];
    stream_rewind(t);
    stream_volume(t);
    stream_play(t);
    t.state = MUSIC_PLAYING;
}

void start_music(int track)
{
    if (!track_ok(track, "start_music")) return;
    MusicTrack &t = music_tracks[track];
    stream_volume(t);
    stream_play(t);
    t.state = MUSIC_PLAYING;
}

void fade_music_in(int track)
{
    if (!track_ok(track, "fade_music_in")) return;
    MusicTrack &t = music_tracks[track];
    stream_play(t);
    t.fade = 0.0f;
    t.state = MUSIC_FADING_IN;
}

void resume_music(int track)
{
    if (!track_ok(track, "resume_music")) return;
    music_tracks[track].state = MUSIC_FADING_IN;
}

void fade_music_out(int track)
{
    if (!track_ok(track, "fade_music_out")) return;
    music_tracks[track].state = MUSIC_FADING_OUT;
}

void fade_out_all_music()
{
    for (MusicTrack &t : music_tracks)
        if (t.state == MUSIC_PLAYING) t.state = MUSIC_FADING_OUT;
}

static void update_track(MusicTrack &t)
{
    switch (t.state) {
        case MUSIC_STOPPED:
            if (stream_playing(t)) stream_stop(t);
            break;
        case MUSIC_FADING_IN:
            t.fade = (float)((double)t.fade + fade_in_step);
            if (t.fade >= 1.0 - fade_in_step / 2) {   // f32 rounding would otherwise cost a 101st frame
                t.fade = 1.0f;
                t.state = MUSIC_PLAYING;
            }
            if (!stream_playing(t)) stream_play(t);
            stream_volume(t);
            stream_feed(t);
            break;
        case MUSIC_PLAYING:
            if (!stream_playing(t)) stream_play(t);
            stream_feed(t);
            if (stream_played_fraction(t) >= stop_fraction && t.loop == 0) {
                stream_stop(t);
                t.state = MUSIC_STOPPED;
            }
            break;
        case MUSIC_PAUSED:
            if (stream_playing(t)) stream_pause(t);
            else stream_feed(t);
            break;
        case MUSIC_FADING_OUT:
            t.fade -= t.fade_step;
            if (t.fade <= t.fade_step / 2) {   // within rounding of silence counts as silent
                t.fade = 0.0f;
                t.state = MUSIC_PAUSED;
            }
            stream_volume(t);
            stream_feed(t);
            break;
        default:   // 1 and 5 are never set; anything else is left alone
            break;
    }
}

void update_music()
{
    for (MusicTrack &t : music_tracks)
        if (t.loaded) update_track(t);
}

void unload_music(int track)
{
    if (!track_ok(track, "unload_music")) return;
    MusicTrack &t = music_tracks[track];
    if (!t.loaded) return;
    if (t.playable) {
        // Stopped, the stream is skipped by every later mixing pass; the lock round waits
        // out the pass that may have begun before, so nothing mixes it while raylib frees it.
        StopMusicStream(t.music);
        if (IsAudioDeviceReady()) DetachAudioMixedProcessor(nothing_mixed);
    }
    UnloadMusicStream(t.music);
    t.music = Music{};
    t.loaded = 0;
    t.playable = 0;
    t.state = MUSIC_STOPPED;
}
