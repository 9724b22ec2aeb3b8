// sound_bank.cpp -- the 256 sound effects by number: synthesized, then WAV and MP3 clips, then volumes.
//
// NOTES: in the browser the page fetches the files the title does not play after the title is
// up (file_comes_later), so start-up leaves those numbers and tracks empty, quietly, and
// load_late_sounds fills them between two frames as they arrive. A sound asked for before its
// file is there is skipped, as an empty entry always was; sounds_skipped counts such plays.
// The browser's start-up also synthesizes only the title's effects; the rest are made between
// the title's frames (make_sounds_left), and a play of one not made yet makes them all first.
// Every effect's noise comes from the bank's own generator, so making them never moves the
// game's: a clock or seed gives the same galaxy on every platform, however the effects are made.

#include "audio/audio.h"

#include "galaxy/random.h"   // Required for: rng, swapped for the bank's own between frames
#include "shell/log.h"
#include "shell/platform.h"   // Required for: file_comes_later(), platform_title_first(), set_idle_work()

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

struct SoundFile {
    int number;
    const char *path;
};

// The numbers played from a file, loaded after the synthesis and replacing it.
static const SoundFile sound_files[] = {
    {  80, "sfx/080.wav" },    {  81, "sfx/081.wav" },
    { 221, "sfx/rb_01.mp3" },  { 222, "sfx/rb_02.mp3" },  { 223, "sfx/rb_03.mp3" },  { 224, "sfx/rb_04.mp3" },
    { 225, "sfx/rb_05.mp3" },  { 226, "sfx/rb_06.mp3" },  { 227, "sfx/rb_07.mp3" },  { 228, "sfx/rb_08.mp3" },
    { 229, "sfx/rb_09.mp3" },  { 230, "sfx/rb_10.mp3" },  { 231, "sfx/rb_11.mp3" },  { 232, "sfx/rb_12.mp3" },
    { 233, "sfx/rb_13.mp3" },  { 234, "sfx/rb_14.mp3" },  { 235, "sfx/rb_15.mp3" },  { 236, "sfx/rb_16.mp3" },
    { 237, "sfx/rb_17.mp3" },  { 238, "sfx/rb_18.mp3" },  { 239, "sfx/rb_19.mp3" },  { 240, "sfx/rb_20.mp3" },
};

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

// The sounds the title's menu plays: made at start-up even where the rest wait for the title.
static const int title_sounds[] = { 85, 84, 52, 201 };   // opening, closing, a choice, a refused click

// The effects are made in one order everywhere: the title's first, then the rest in ascending
// number (in the browser between the title's frames, a slice at a time). Their noise comes from
// a generator of their own, a copy of the game's taken at start-up, so the game's draws are the
// same on every platform however the slices fall.
struct BankSynthesis {
    int32_t next;             // the next number to look at; SOUND_COUNT once every effect is made
    bool busy;                // job holds a sound half made
    SynthJob job;
    RngState rng;
};
static BankSynthesis bank_synthesis = { SOUND_COUNT, false, {}, {} };

Sound sound_bank[SOUND_COUNT];
int32_t sound_plays[SOUND_COUNT];
int32_t sounds_skipped;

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
    // Always there before the rules play it: a player quicker than the slices waits for the rest.
    if (!sound_ready(n) && (bank_synthesis.next < SOUND_COUNT || bank_synthesis.busy)) make_sounds_left(1e9);
    if (!sound_ready(n)) {
        for (const SoundFile &f : sound_files)
            if (f.number == n) sounds_skipped++;
        return;
    }
    PlaySound(sound_bank[n]);
    sound_plays[n]++;
}

// A missing clip leaves whatever LoadSound returned (an empty, silent sound) in place; a file
// that comes later is not asked for at all.
static bool is_title_sound(int n)
{
    for (int t : title_sounds)
        if (t == n) return true;
    return false;
}

// Makes effects for about `seconds`, then hands back; answers whether some are left.
bool make_sounds_left(double seconds)
{
    BankSynthesis &b = bank_synthesis;
    if (b.next >= SOUND_COUNT && !b.busy) return false;
    double until = GetTime() + seconds;
    RngState game_rng = rng;
    rng = b.rng;
    while (GetTime() < until) {
        if (!b.busy) {
            while (b.next < SOUND_COUNT && (is_title_sound(b.next) || !synth_file_exists(b.next))) b.next++;
            if (b.next >= SOUND_COUNT) break;
            synth_job_begin(&b.job, b.next++);
            b.busy = true;
        }
        if (!synth_job_step(&b.job, 16)) continue;
        sound_bank[b.job.number] = synth_job_sound(&b.job);
        set_sound(b.job.number, 1.0f, bank_volume(b.job.number));
        b.busy = false;
    }
    b.rng = rng;
    rng = game_rng;
    return b.next < SOUND_COUNT || b.busy;
}

// The effects: the title's now, then the rest now too, or in the browser between frames.
static void load_effects()
{
    RngState game_rng = rng;
    for (int n : title_sounds) {
        if (!synth_file_exists(n)) continue;
        SynthJob job;
        synth_job_begin(&job, n);
        while (!synth_job_step(&job, 1024)) {}
        sound_bank[n] = synth_job_sound(&job);
    }
    bank_synthesis = BankSynthesis{ 0, false, {}, rng };
    rng = game_rng;
    if (platform_title_first()) set_idle_work(make_sounds_left);
    else make_sounds_left(1e9);
}

void load_sounds()
{
    load_effects();

    for (const SoundFile &f : sound_files)
        if (!file_comes_later(f.path)) sound_bank[f.number] = LoadSound(f.path);

    for (const SoundVolume &row : sound_volumes) set_sound(row.number, 1.0f, row.volume);
    for (int k = 0; k < CLIP_COUNT; k++) set_sound(FIRST_CLIP + k, 1.0f, clip_volume);

    init_music_tracks();
    for (const MusicFile &f : music_files) {
        if (file_comes_later(f.path)) continue;
        load_music(f.track, f.path);
        music_tracks[f.track].volume = f.volume;
    }
}

// Called between two frames when the browser page says files have arrived. A sound or track
// not loaded yet whose file is there now is loaded with its volume; a track keeps the state
// and fade it was asked for meanwhile, so map music asked to fade in starts when it arrives.
// A file that never came stays silent, as a missing one does (the page reports the failure).
void load_late_sounds()
{
    for (const SoundFile &f : sound_files) {
        if (sound_ready(f.number) || file_comes_later(f.path) || !FileExists(f.path)) continue;
        sound_bank[f.number] = LoadSound(f.path);
        set_sound(f.number, 1.0f, bank_volume(f.number));
    }
    for (const MusicFile &f : music_files) {
        MusicTrack &t = music_tracks[f.track];
        if (t.loaded || file_comes_later(f.path) || !FileExists(f.path)) continue;
        int32_t state = t.state;
        float fade = t.fade;
        load_music(f.track, f.path);
        t.volume = f.volume;
        if (!t.loaded) continue;
        t.state = state;
        t.fade = fade;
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
