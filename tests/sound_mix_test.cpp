// sound_mix_test.cpp -- the mix as the game plays it: no sound clips, none carries a DC
// offset, and every victory and defeat line is at least as loud as the battle music
// it plays over. Figures as the sound tool's listening report gives them.
#include <gtest/gtest.h>

#include <stdlib.h>   // Required for: free()

#include <string>
#include <vector>

#include "../tools/sound/loudness.h"
#include "audio/audio.h"

namespace {

struct Heard {
    std::string name;
    int number;          // bank number, or -1 - track
    Listening figures;
};

// The synthesized effects the game plays, by bank number.
const int effects_played[] = { 10, 14, 15, 17, 25, 26, 27, 28, 29, 45, 46, 51, 52, 73, 74, 75, 76,
                                82, 83, 84, 85, 86, 100, 101, 200, 201, 204 };

bool played(int n)
{
    for (int e : effects_played)
        if (e == n) return true;
    return false;
}

// Every effect the game plays is heard, missing or not: a missing or unreadable one
// is heard as nothing, zero seconds long. Other effect files found are heard too.
std::vector<Heard> hear_everything()
{
    std::vector<Heard> all;
    for (int n = 0; n < SOUND_COUNT; n++) {
        std::string path = TextFormat("sfx/%03d.sfs", n);
        Listening nothing = listen_to(Wave{}, 1.0f);
        if (!FileExists(path.c_str())) {
            if (played(n)) all.push_back({ path + " (missing)", n, nothing });
            continue;
        }
        reset_params();
        int size = 0;
        unsigned char *wav = read_params(path.c_str()) ? render_wav(&size) : nullptr;
        if (wav == nullptr) {
            all.push_back({ path + " (unreadable)", n, nothing });
            continue;
        }
        Wave wave = LoadWaveFromMemory(".wav", wav, size);
        all.push_back({ path, n, listen_to(wave, bank_volume(n)) });
        UnloadWave(wave);
        free(wav);
    }
    std::vector<std::pair<std::string, int>> files = { { "sfx/080.wav", 80 }, { "sfx/081.wav", 81 } };
    for (int k = 1; k <= 20; k++) files.push_back({ TextFormat("sfx/rb_%02d.mp3", k), 220 + k });
    files.push_back({ "sfx/m_001.mp3", -1 - MAP_MUSIC });
    files.push_back({ "sfx/m_002.mp3", -1 - BATTLE_MUSIC });
    for (auto &f : files) {
        Wave wave = LoadWave(f.first.c_str());
        float volume = f.second >= 0 ? bank_volume(f.second) : track_volume(-1 - f.second);
        all.push_back({ f.first, f.second, listen_to(wave, volume) });
        UnloadWave(wave);
    }
    return all;
}

} // namespace

TEST(SoundMix, NothingClipsNothingCarriesAnOffsetAndTheVoicesStandOverTheBattleMusic)
{
    SetTraceLogLevel(LOG_WARNING);
    std::vector<Heard> all = hear_everything();

    float battle = 0.0f;
    for (const Heard &h : all)
        if (h.number == -1 - BATTLE_MUSIC) battle = h.figures.loudness_db;
    ASSERT_GT(battle, -60.0f) << "the battle music did not load or is silent";

    int voices = 0;
    for (const Heard &h : all) {
        const Listening &l = h.figures;
        EXPECT_GT(l.seconds, 0.0f) << h.name;
        EXPECT_EQ(l.clipped, 0) << h.name << " clips (peak " << l.peak << ")";
        EXPECT_LT(l.peak, 1.0f) << h.name;
        EXPECT_LT(l.dc_percent, 2.0f) << h.name << " carries a DC offset";
        if (h.number >= 221 && h.number <= 240) {
            voices++;
            EXPECT_GE(l.loudness_db, battle) << h.name << " sits under the battle music";
        }
    }
    EXPECT_EQ(voices, 20);
}

// The meter itself, on waves whose figures are known.
TEST(SoundMix, ListeningFiguresOfKnownWaves)
{
    const int rate = 44100;
    std::vector<float> samples((size_t)rate);
    auto wave_of = [&](std::vector<float> &s) {
        Wave w = { (unsigned int)s.size(), (unsigned int)rate, 32, 1, s.data() };
        return w;
    };
    // A full-scale-half sine after 0.1 s of silence, with a 5% offset.
    for (int i = 0; i < rate; i++)
        samples[(size_t)i] = i < rate / 10 ? 0.0f : 0.5f * sinf(2.0f * 3.14159265f * 441.0f * (float)i / rate) + 0.05f;
    Wave w = wave_of(samples);
    Listening l = listen_to(w, 1.0f);
    EXPECT_NEAR(l.lead_ms, 100.0f, 0.1f);
    EXPECT_NEAR(l.peak, 0.55f, 0.001f);
    EXPECT_NEAR(l.dc_percent, 4.5f, 0.05f);   // the silent tenth counts too
    EXPECT_EQ(l.clipped, 0);
    // Silence is gated out: the sine plus offset alone, 0.5^2/2 + 0.05^2 in power.
    EXPECT_NEAR(l.loudness_db, 10.0f * log10f(0.125f + 0.0025f), 0.05f);
    // Half the volume is 6 dB down.
    EXPECT_NEAR(listen_to(w, 0.5f).loudness_db, l.loudness_db - 6.02f, 0.02f);

    samples.assign((size_t)rate, 0.0f);
    samples[1000] = 1.0f;
    samples[2000] = -1.2f;
    w = wave_of(samples);
    l = listen_to(w, 1.0f);
    EXPECT_EQ(l.clipped, 2);
    EXPECT_NEAR(l.peak, 1.2f, 1e-6f);
}
