// audio.h -- sound effects (synthesized and loaded), the sound bank and the music player.
#pragma once

#include <stdint.h>   // Required for: int32_t, uint8_t

#include "raylib.h"   // Required for: Sound, Music

#include "audio/sounds.h"   // the sounds the game plays, by name

// ---------------------------------------------------------------------------
// Effect synthesizer (synth.cpp)
// ---------------------------------------------------------------------------

// One sound's parameters, read from an sfx/NNN.sfs file (versions 100..102).
struct SynthParams {
    int32_t wave_shape;       // 0 square, 1 sawtooth, 2 sine, 3 noise; others are silent
    float volume;             // per-sound volume (version 102 only; else 0.5)
    float start_freq;         // 0..1
    float min_freq;           // frequency floor; reaching it ends the sound when positive
    float slide;              // frequency slide
    float delta_slide;        // change of the slide (101, 102)
    float duty;               // square duty
    float duty_sweep;         // change of the duty
    float vibrato_depth;
    float vibrato_speed;
    float vibrato_delay;      // read, never used by the synthesis
    float attack;             // envelope stage lengths, squared into samples
    float sustain;
    float decay;
    float punch;              // extra volume at the start of the sustain
    uint8_t filter_flag;      // read, never used by the synthesis
    float lpf_resonance;
    float lpf_cutoff;         // 1.0 bypasses the low-pass filter
    float lpf_sweep;
    float hpf_cutoff;
    float hpf_sweep;
    float phaser_offset;
    float phaser_sweep;
    float repeat_speed;       // 0 = no repetition
    float arp_speed;          // 1.0 = never (101, 102)
    float arp_amount;         // size of the arpeggio jump (101, 102)
    float master_vol;         // fixed 0.05
    int32_t sample_rate;      // fixed 44100
    int32_t sample_bits;      // fixed 16
};

// The running synthesis, prepared by reset_synth and advanced by synth_samples.
struct SynthState {
    bool playing;
    int32_t phase;            // position inside the waveform period, in sub-samples
    double period_f;          // current period, in sub-samples
    int32_t period;           // period used for the waveform (at least 8)
    double max_period;        // period at the frequency floor
    double slide_factor;
    double slide_delta;
    float square_duty;        // 0..0.5
    float square_slide;
    int32_t arp_time, arp_limit;   // arp_limit 0 = done or off
    double arp_factor;
    int32_t env_stage;        // 0 attack, 1 sustain, 2 decay; 3 ends the sound
    int32_t env_time;
    int32_t env_length[3];
    float env_vol;
    float vib_phase, vib_step, vib_amp;
    float lp_pos, lp_vel, lp_w, lp_w_factor, lp_damp;
    float hp_pos, hp_w, hp_w_factor;
    float phaser_pos, phaser_step;
    int32_t phaser_delay;     // 0..1023
    int32_t phaser_index;     // 0..1023
    float phaser_buffer[1024];
    float noise_buffer[32];
    int32_t rep_time, rep_limit;   // rep_limit 0 = off
    int32_t samples_written;
};

enum { SFS_V102_BYTES = 105, SFS_V101_BYTES = 101, SFS_V100_BYTES = 89, WAV_HEADER_BYTES = 44 };

extern SynthParams synth_params;
extern SynthState synth_state;

void reset_params();                          // every parameter to its default
bool read_params(const char *path);           // one .sfs file into synth_params
void reset_synth(bool restart);               // restart: the partial reset used by repetition
void synth_samples(int count, unsigned char *buffer, int offset);  // buffer may be null
int count_synth_samples();                    // the counting pass: samples the current sound lasts
unsigned char *render_wav(int *size);         // both passes into a malloc'd 16-bit mono WAV; caller frees
Sound render_sound();                         // render_wav handed to raylib as a Sound
void load_synth_sounds();                     // sound_bank[n] from sfx/NNN.sfs, n = 0..255
bool synth_file_exists(int n);                // sfx/NNN.sfs is there

// One sound made a slice at a time (the bank's effects: all at start-up on the desktop, between
// the title's frames in the browser): the two passes of render_wav, resumable. It works in the
// synthesizer's own params and state, so one job runs at a time, and its noise comes from
// whatever generator `rng` holds, as render_wav's does (the bank puts its own there).
struct SynthJob {
    int32_t number;           // the bank slot it makes
    int32_t counted;          // samples the counting pass found; -1 while it runs
    unsigned char *wav;       // the rendering pass's WAV, header first; freed by synth_job_sound
};
void synth_job_begin(SynthJob *job, int number);   // sfx/NNN.sfs read, the counting pass begun
bool synth_job_step(SynthJob *job, int chunks);    // up to `chunks` calls of synth_samples; true once whole
Sound synth_job_sound(SynthJob *job);              // the whole wave handed to raylib as a Sound

// ---------------------------------------------------------------------------
// Sound bank (sound_bank.cpp)
// ---------------------------------------------------------------------------

enum { SOUND_COUNT = 256 };

extern Sound sound_bank[SOUND_COUNT];         // indexed by sound number; empty entries are silent
extern int32_t sound_plays[SOUND_COUNT];      // times each number was played
extern int32_t sounds_skipped;                // plays of a file's sound asked for while it was not loaded

void load_sounds();                           // start-up: synthesis, WAV, MP3 clips, volumes, music
void load_late_sounds();                      // sound and music files that arrived after start-up
bool make_sounds_left(double seconds);        // effects start-up left for later, for about that long; true while some are left
void set_sound(int number, float pitch, float volume);  // <= 0 leaves that property alone
void play_sound(int n);                       // PlaySound(sound_bank[n]) with a range check
float bank_volume(int number);                // the volume load_sounds gives it (1.0 when none)
float track_volume(int track);                // the volume a music track plays at

// ---------------------------------------------------------------------------
// Music player (music.cpp)
// ---------------------------------------------------------------------------

enum MusicState : int32_t {
    MUSIC_STOPPED = 0,
    MUSIC_FADING_IN = 2,
    MUSIC_PLAYING = 3,
    MUSIC_PAUSED = 4,
    MUSIC_FADING_OUT = 6,
};

struct MusicTrack {
    Music music;              // the stream as LoadMusicStream returned it
    uint8_t loop;             // 1 keeps playing at the end; 0 stops at 98.5%
    uint8_t loaded;           // only loaded tracks are updated
    uint8_t playable;         // the stream got its buffer from raylib (not so with no audio device)
    int32_t state;            // MusicState
    float fade;               // 0..1
    float volume;             // the stream plays at fade * volume
    float fade_step;          // fade lost per frame while fading out
};

enum { MUSIC_TRACK_COUNT = 8, MAP_MUSIC = 0, BATTLE_MUSIC = 1 };

extern MusicTrack music_tracks[MUSIC_TRACK_COUNT];

void init_music_tracks();                     // every slot to its reset values, nothing loaded
void load_music(int track, const char *path);
void rewind_music(int track);                 // play from the start at once
void start_music(int track);                  // play at once from where the stream stands
void fade_music_in(int track);                // play and fade in from silence
void resume_music(int track);                 // fade in from the current fade level
void fade_music_out(int track);               // fade out, then pause
void fade_out_all_music();                    // every playing track fades out
void update_music();                          // once per displayed frame, last in frame_step
void unload_music(int track);                 // stop, let the audio thread let go, then free the stream
