// sound_bank.cpp -- the 256 sound effects by number: synthesized, then WAV and MP3 clips, then volumes.

#include "audio/audio.h"

#include <stdio.h>   // Required for: snprintf()

#include "shell/log.h"

struct SoundVolume {
    int number;
    float volume;
};

// Volumes given at start-up, in this order; every other number keeps raylib's 1.0.
static const SoundVolume sound_volumes[] = {
    { 10, 0.15f },
    { 14, 0.3f }, { 15, 0.3f }, { 17, 0.3f }, { 80, 0.3f }, { 81, 0.3f }, { 82, 0.3f }, { 83, 0.3f },
    { 73, 0.3f }, { 74, 0.3f }, { 75, 0.3f }, { 76, 0.3f }, { 200, 0.3f }, { 201, 0.3f },
    { 204, 0.25f },
    { 51, 0.3f }, { 52, 0.3f }, { 84, 0.3f },
    { 85, 0.2f },
    { 86, 0.3f },
    { 25, 0.25f },
    { 26, 0.3f }, { 27, 0.3f }, { 28, 0.3f }, { 29, 0.3f }, { 45, 0.3f }, { 46, 0.3f }, { 100, 0.3f }, { 101, 0.3f },
};

enum { FIRST_CLIP = 221, CLIP_COUNT = 20 };

static const float clip_volume = 0.3f;

static const float map_music_volume = 0.3f;
static const float battle_music_volume = 0.35f;

struct MusicFile {
    int track;
    const char *path;
    float volume;
};

static const MusicFile music_files[] = {
    { MAP_MUSIC, "sfx/m_001.mp3", map_music_volume },
    { BATTLE_MUSIC, "sfx/m_002.mp3", battle_music_volume },
};

Sound sound_bank[SOUND_COUNT];

// Whether raylib gave sound N its buffer. With no audio device every load returns a sound
// without one, so the bank asks here, at its own edge, before any call that would touch it.
static bool sound_ready(int n)
{
    return IsSoundReady(sound_bank[n]);
}

void set_sound(int number, float pitch, float volume)
{
    if (number < 0 || number >= SOUND_COUNT) {
        log_message(LV_ERROR, "Slot %d OOB in %s", number, "set_sound");
        return;
    }
    if (!sound_ready(number)) return;
    if (volume > 0.0f) SetSoundVolume(sound_bank[number], volume);
    if (pitch > 0.0f) SetSoundPitch(sound_bank[number], pitch);
}

void play_sound(int n)
{
    if (n < 0 || n >= SOUND_COUNT) {
        log_message(LV_ERROR, "Slot %d OOB in %s", n, "play_sound");
        return;
    }
    if (sound_ready(n)) PlaySound(sound_bank[n]);
}

// A missing clip leaves whatever LoadSound returned (an empty, silent sound) in place.
void load_sounds()
{
    load_synth_sounds();

    sound_bank[80] = LoadSound("sfx/080.wav");
    sound_bank[81] = LoadSound("sfx/081.wav");
    char path[32];
    for (int k = 1; k <= CLIP_COUNT; k++) {
        snprintf(path, sizeof path, "sfx/rb_%02d.mp3", k);
        sound_bank[FIRST_CLIP - 1 + k] = LoadSound(path);
    }

    for (const SoundVolume &row : sound_volumes) set_sound(row.number, 1.0f, row.volume);
    for (int k = 0; k < CLIP_COUNT; k++) set_sound(FIRST_CLIP + k, 1.0f, clip_volume);

    init_music_tracks();
    for (const MusicFile &f : music_files) {
        load_music(f.track, f.path);
        music_tracks[f.track].volume = f.volume;
    }
}

// The browser page fetches the music after the title is up, so its tracks arrive after
// start-up. A track that is there now and was not loaded is loaded, and keeps the state
// and fade it was asked for meanwhile: map music asked to fade in starts when it arrives.
void load_late_music()
{
    for (const MusicFile &f : music_files) {
        MusicTrack &t = music_tracks[f.track];
        if (t.loaded || !FileExists(f.path)) continue;
        int32_t state = t.state;
        float fade = t.fade;
        load_music(f.track, f.path);
        t.volume = f.volume;
        if (!t.loaded) continue;
        t.state = state;
        t.fade = fade;
        log_message(LV_ERROR, "Music arrived after start-up. Slot = %d", f.track);   // level 1: always in the log
    }
}

// The volume load_sounds gives a number; the sound tool's listening report mixes at it.
float bank_volume(int number)
{
    float volume = 1.0f;
    for (const SoundVolume &row : sound_volumes)
        if (row.number == number) volume = row.volume;
    if (number >= FIRST_CLIP && number < FIRST_CLIP + CLIP_COUNT) volume = clip_volume;
    return volume;
}

float track_volume(int track)
{
    if (track == MAP_MUSIC) return map_music_volume;
    if (track == BATTLE_MUSIC) return battle_music_volume;
    return 1.0f;
}
