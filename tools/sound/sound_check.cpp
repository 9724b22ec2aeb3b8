// sound_check.cpp -- listening check and start-up benchmark for the sound bank.
//
// Usage (run from the game's run folder, beside sfx/):
//   sound_check listen <folder>   every filled bank number as <folder>/NNN.wav, the music as m_00N.wav,
//                                 each with its listening figures (see loudness.h)
//   sound_check bench             times the synthesis of the whole bank as start-up does it
// Neither needs an audio device: synthesis writes WAV bytes, clips are decoded with LoadWave.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>

#include <sys/stat.h>   // Required for: mkdir()

#include "audio/audio.h"
#include "galaxy/random.h"
#include "loudness.h"

static bool write_file(const char *path, const unsigned char *data, int size)
{
    FILE *f = fopen(path, "wb");
    if (f == NULL) return false;
    bool ok = fwrite(data, 1, (size_t)size, f) == (size_t)size;
    return fclose(f) == 0 && ok;
}

// One report line: the figures at the volume the game plays the sound at.
static void report(const char *label, const char *file, const Wave &wave, float volume)
{
    Listening l = listen_to(wave, volume);
    printf("%-4s %-18s %7.3f %5.2f %6.3f %4ld %8.1f %6.2f %7.1f\n", label, file, l.seconds, volume, l.peak,
           l.clipped, l.loudness_db, l.dc_percent, l.lead_ms);
}

static int listen(const char *folder)
{
    char in[64], out[1024];
    int written = 0;
    mkdir(folder, 0755);   // an existing folder is fine
    printf("%-4s %-18s %7s %5s %6s %4s %8s %6s %7s\n", "num", "file", "seconds", "vol", "peak", "clip",
           "loud dB", "DC %", "lead ms");
    for (int n = 0; n < SOUND_COUNT; n++) {
        snprintf(in, sizeof in, "sfx/%03d.sfs", n);
        if (!FileExists(in)) continue;
        reset_params();
        read_params(in);
        int size = 0;
        unsigned char *wav = render_wav(&size);
        snprintf(out, sizeof out, "%s/%03d.wav", folder, n);
        bool ok = wav != NULL && write_file(out, wav, size);
        if (ok) {
            Wave wave = LoadWaveFromMemory(".wav", wav, size);
            report(TextFormat("%03d", n), in + 4, wave, bank_volume(n));
            UnloadWave(wave);
        }
        free(wav);
        if (!ok) {
            fprintf(stderr, "sound_check: cannot write %s\n", out);
            return 1;
        }
        written++;
    }

    // The clips and the music, decoded the way the game decodes them.
    struct Clip { int number; const char *file; };
    Clip clips[24];
    char names[24][32];
    int count = 0;
    clips[count++] = { 80, "sfx/080.wav" };
    clips[count++] = { 81, "sfx/081.wav" };
    for (int k = 1; k <= 20; k++) {
        snprintf(names[k], sizeof names[k], "sfx/rb_%02d.mp3", k);
        clips[count++] = { 220 + k, names[k] };
    }
    clips[count++] = { -1, "sfx/m_001.mp3" };
    clips[count++] = { -2, "sfx/m_002.mp3" };
    for (int i = 0; i < count; i++) {
        Wave wave = LoadWave(clips[i].file);
        if (wave.data == NULL) {
            fprintf(stderr, "sound_check: %s did not load\n", clips[i].file);
            return 1;
        }
        if (clips[i].number >= 0) snprintf(out, sizeof out, "%s/%03d.wav", folder, clips[i].number);
        else snprintf(out, sizeof out, "%s/m_%03d.wav", folder, -clips[i].number);
        bool ok = ExportWave(wave, out);
        float volume = clips[i].number >= 0 ? bank_volume(clips[i].number) : track_volume(-clips[i].number - 1);
        report(clips[i].number >= 0 ? TextFormat("%03d", clips[i].number) : "mus", clips[i].file + 4, wave, volume);
        UnloadWave(wave);
        if (!ok) return 1;
        written++;
    }
    printf("sound_check: %d files in %s\n", written, folder);
    return 0;
}

static int bench()
{
    using clock = std::chrono::steady_clock;
    char in[64];
    int sounds = 0;
    long samples = 0;
    auto start = clock::now();
    for (int n = 0; n < SOUND_COUNT; n++) {
        snprintf(in, sizeof in, "sfx/%03d.sfs", n);
        if (!FileExists(in)) continue;
        reset_params();
        read_params(in);
        reset_synth(false);
        int size = 0;
        unsigned char *wav = render_wav(&size);
        Wave wave = LoadWaveFromMemory(".wav", wav, size);
        UnloadWave(wave);
        free(wav);
        samples += (size - WAV_HEADER_BYTES) / 2;
        sounds++;
    }
    double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    printf("sound_check: synthesized %d sounds, %ld samples (%.2f s of audio) in %.1f ms\n",
           sounds, samples, samples / 44100.0, ms);
    return 0;
}

int main(int argc, char **argv)
{
    SetTraceLogLevel(LOG_WARNING);
    seed_random(1);
    if (argc == 3 && strcmp(argv[1], "listen") == 0) return listen(argv[2]);
    if (argc == 2 && strcmp(argv[1], "bench") == 0) return bench();
    fprintf(stderr, "usage: sound_check listen <folder> | sound_check bench\n");
    return 2;
}
