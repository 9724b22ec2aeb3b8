// music.cpp -- eight streamed music tracks, each with its own volume, fade and small state machine.
//
// NOTES
//   Callers only ask for a state; update_music, once per displayed frame, does the fading,
//   feeds the stream and keeps it running. A fade moves 0.01 per frame, so it lasts 100
//   frames; summed in f32 the hundredth step lands a hair short of 1 (or above 0), so a
//   fade within half a step of its end counts as finished. A track whose load failed is
//   never updated, so asking it to play is silent.

#include "audio/audio.h"

#include "shell/log.h"

static const double fade_in_step = 0.01;       // fade level gained per frame while fading in (added in double)
static const float stop_fraction = 0.985f;     // a non-looping track stops once this much has played

MusicTrack music_tracks[MUSIC_TRACK_COUNT];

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
        log_message(LV_ERROR, "[ ERROR ] : Audio file was not successfully loaded. Slot = %d", track);
        return;
    }
    t.state = MUSIC_STOPPED;
    t.loop = 1;
    t.loaded = 1;
    t.fade = 1.0f;
    t.volume = 1.0f;
}

void rewind_music(int track)
{
    if (!track_ok(track, "rewind_music")) return;
    MusicTrack &t = music_tracks[track];
    // raylib seeks an empty stream through a null buffer: a missing file must stay silent.
    if (t.loaded) {
        SeekMusicStream(t.music, 0.0f);
        SetMusicVolume(t.music, t.fade * t.volume);
        PlayMusicStream(t.music);
    }
    t.state = MUSIC_PLAYING;
}

void start_music(int track)
{
    if (!track_ok(track, "start_music")) return;
    MusicTrack &t = music_tracks[track];
    SetMusicVolume(t.music, t.fade * t.volume);
    PlayMusicStream(t.music);
    t.state = MUSIC_PLAYING;
}

void fade_music_in(int track)
{
    if (!track_ok(track, "fade_music_in")) return;
    MusicTrack &t = music_tracks[track];
    PlayMusicStream(t.music);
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
            if (IsMusicStreamPlaying(t.music)) StopMusicStream(t.music);
            break;
        case MUSIC_FADING_IN:
            t.fade = (float)((double)t.fade + fade_in_step);
            if (t.fade >= 1.0 - fade_in_step / 2) {   // f32 rounding would otherwise cost a 101st frame
                t.fade = 1.0f;
                t.state = MUSIC_PLAYING;
            }
            if (!IsMusicStreamPlaying(t.music)) PlayMusicStream(t.music);
            SetMusicVolume(t.music, t.fade * t.volume);
            UpdateMusicStream(t.music);
            break;
        case MUSIC_PLAYING:
            if (!IsMusicStreamPlaying(t.music)) PlayMusicStream(t.music);
            UpdateMusicStream(t.music);
            if (GetMusicTimePlayed(t.music) / GetMusicTimeLength(t.music) >= stop_fraction && t.loop == 0) {
                StopMusicStream(t.music);
                t.state = MUSIC_STOPPED;
            }
            break;
        case MUSIC_PAUSED:
            if (IsMusicStreamPlaying(t.music)) PauseMusicStream(t.music);
            else UpdateMusicStream(t.music);
            break;
        case MUSIC_FADING_OUT:
            t.fade -= t.fade_step;
            if (t.fade <= t.fade_step / 2) {   // within rounding of silence counts as silent
                t.fade = 0.0f;
                t.state = MUSIC_PAUSED;
            }
            SetMusicVolume(t.music, t.fade * t.volume);
            UpdateMusicStream(t.music);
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
