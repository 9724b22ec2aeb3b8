// loudness.h -- the listening figures of one decoded sound: peak, loudness, DC offset and
// the silence before it starts. Shared by the sound tool's report and the mix test.
//
// NOTES: loudness is a gated RMS, close in spirit to broadcast loudness meters but
// without their frequency weighting: the mean power (over channels, since the mixer
// plays a mono sound on every channel alike) in 100 ms blocks, blocks quieter than
// -70 dBFS dropped, then blocks more than 10 dB under the mean of the rest dropped,
// so a voice's pauses and a sting's tail do not pull it down. The figure is in dB
// of full scale at the volume the game plays the sound at.
#pragma once

#include <math.h>     // Required for: fabsf(), log10()

#include "raylib.h"   // Required for: Wave, WaveCopy(), WaveFormat()

struct Listening {
    float seconds;
    float peak;          // largest |sample|, 1.0 = full scale (before the volume)
    long clipped;        // samples at or beyond full scale
    float loudness_db;   // gated RMS in dBFS, at the given volume
    float dc_percent;    // largest |mean| of a channel, % of full scale
    float lead_ms;       // silence before the first sample above -50 dBFS
};

const float LOUDNESS_FLOOR_DB = -120.0f;

inline Listening listen_to(const Wave &source, float volume)
{
    Listening l = { 0.0f, 0.0f, 0, LOUDNESS_FLOOR_DB, 0.0f, 0.0f };
    if (source.data == nullptr || source.frameCount == 0 || source.channels == 0) return l;
    Wave w = WaveCopy(source);
    WaveFormat(&w, (int)w.sampleRate, 32, (int)w.channels);   // 32 bits: float samples, not clamped
    const float *s = (const float *)w.data;
    const long frames = (long)w.frameCount;
    const int ch = (int)w.channels;
    l.seconds = (float)frames / (float)w.sampleRate;

    double sum[8] = { 0 };
    long lead = -1;
    for (long f = 0; f < frames; f++)
        for (int c = 0; c < ch; c++) {
            float v = s[f * ch + c];
            float a = fabsf(v);
            if (a > l.peak) l.peak = a;
            if (a >= 1.0f) l.clipped++;
            if (lead < 0 && a > 0.00316f) lead = f;
            if (c < 8) sum[c] += v;
        }
    for (int c = 0; c < ch && c < 8; c++) {
        float dc = (float)fabs(sum[c] / (double)frames) * 100.0f;
        if (dc > l.dc_percent) l.dc_percent = dc;
    }
    l.lead_ms = (lead < 0 ? (float)frames : (float)lead) * 1000.0f / (float)w.sampleRate;

    // Block powers, then the two gates.
    long block = (long)w.sampleRate / 10;
    if (block > frames) block = frames;
    const long max_blocks = 36000;   // an hour of 100 ms blocks
    static double power[36000];
    long blocks = 0;
    for (long start = 0; start + block <= frames && blocks < max_blocks; start += block) {
        double p = 0.0;
        for (long f = start; f < start + block; f++)
            for (int c = 0; c < ch; c++) p += (double)s[f * ch + c] * s[f * ch + c];
        power[blocks++] = p / (double)(block * ch);
    }
    const double abs_gate = pow(10.0, -70.0 / 10.0);
    double mean = 0.0;
    long kept = 0;
    for (long b = 0; b < blocks; b++)
        if (power[b] > abs_gate) { mean += power[b]; kept++; }
    if (kept > 0) {
        double rel_gate = mean / (double)kept * pow(10.0, -10.0 / 10.0);
        double gated = 0.0;
        long n = 0;
        for (long b = 0; b < blocks; b++)
            if (power[b] > abs_gate && power[b] >= rel_gate) { gated += power[b]; n++; }
        double db = 10.0 * log10(gated / (double)n) + 20.0 * log10((double)volume);
        l.loudness_db = (float)db;
    }
    UnloadWave(w);
    return l;
}
