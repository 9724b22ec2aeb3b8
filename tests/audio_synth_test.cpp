// audio_synth_test.cpp -- the effect synthesizer against values worked out from its algorithm.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "audio/audio.h"
#include "galaxy/random.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "log_reader.h"

// Builds a parameter file in a version's own layout from one value per field.
struct SfsWriter {
    std::vector<unsigned char> bytes;
    void i32(int32_t v) { for (int i = 0; i < 4; i++) bytes.push_back((unsigned char)((uint32_t)v >> (8 * i))); }
    void f32(float v) { uint32_t b; memcpy(&b, &v, 4); i32((int32_t)b); }
    void u8(unsigned char v) { bytes.push_back(v); }
    void save(const char *path) const
    {
        FILE *f = fopen(path, "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
};

// Field i of the file gets the value 0.01 * (i + 1), so every field is told apart.
static SfsWriter sfs_file(int version)
{
    SfsWriter w;
    float v = 0.0f;
    auto next = [&]() { v += 0.01f; return v; };
    w.i32(version);
    w.i32(2);                                   // wave_shape
    if (version == 102) w.f32(0.75f);           // volume
    w.f32(next()); w.f32(next()); w.f32(next()); // start_freq, min_freq, slide
    if (version >= 101) w.f32(-0.6f);           // delta_slide
    for (int i = 0; i < 9; i++) w.f32(next());  // duty .. punch
    w.u8(1);                                    // filter_flag
    for (int i = 0; i < 8; i++) w.f32(next());  // lpf_resonance .. repeat_speed
    if (version >= 101) { w.f32(0.25f); w.f32(-0.5f); }   // arp_speed, arp_amount
    return w;
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.log_level = 1;
        open_log();
        seed_random(12345);
        reset_params();
    }
    void TearDown() override { close_log(); }
};

TEST_F(SynthTest, DefaultParametersLast25003Samples)
{
    // Attack 0 is left on sample 1, sustain 0.3 lasts 9000, decay 0.4 16000, plus the ending sample.
    EXPECT_EQ(count_synth_samples(), 25003);
    int size = 0;
    unsigned char *wav = render_wav(&size);
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(size, 44 + 25003 * 2);
    free(wav);
}

TEST_F(SynthTest, WavHeaderHoldsTheFixedFormatAndBothSizes)
{
    int size = 0;
    unsigned char *wav = render_wav(&size);
    ASSERT_NE(wav, nullptr);
    const unsigned char expected[44] = {
        'R', 'I', 'F', 'F', 0x7A, 0xC3, 0x00, 0x00,   // 36 + 50006
        'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        16, 0, 0, 0, 1, 0, 1, 0,                      // fmt size, PCM, mono
        0x44, 0xAC, 0, 0, 0x88, 0x58, 0x01, 0,        // 44100, 88200
        2, 0, 16, 0, 'd', 'a', 't', 'a',
        0x56, 0xC3, 0x00, 0x00,                       // 50006
    };
    EXPECT_EQ(memcmp(wav, expected, 44), 0);
    free(wav);
}

TEST_F(SynthTest, EachVersionReadsItsOwnFields)
{
    struct Case { int version; size_t bytes; float volume; float delta_slide; float arp_speed; float arp_amount; };
    const Case cases[] = {
        { 100, 89, 0.5f, 0.0f, 0.0f, 0.0f },
        { 101, 101, 0.5f, -0.6f, 0.25f, -0.5f },
        { 102, 105, 0.75f, -0.6f, 0.25f, -0.5f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        SfsWriter w = sfs_file(c.version);
        ASSERT_EQ(w.bytes.size(), c.bytes);
        w.save("audio_test.sfs");
        reset_params();
        EXPECT_TRUE(read_params("audio_test.sfs"));
        const SynthParams &p = synth_params;
        EXPECT_EQ(p.wave_shape, 2);
        EXPECT_FLOAT_EQ(p.volume, c.volume);
        EXPECT_FLOAT_EQ(p.start_freq, 0.01f);
        EXPECT_FLOAT_EQ(p.slide, 0.03f);
        EXPECT_FLOAT_EQ(p.delta_slide, c.delta_slide);
        EXPECT_FLOAT_EQ(p.duty, 0.04f);
        EXPECT_FLOAT_EQ(p.punch, 0.12f);
        EXPECT_EQ(p.filter_flag, 1);
        EXPECT_FLOAT_EQ(p.lpf_resonance, 0.13f);
        EXPECT_FLOAT_EQ(p.repeat_speed, 0.20f);
        EXPECT_FLOAT_EQ(p.arp_speed, c.arp_speed);
        EXPECT_FLOAT_EQ(p.arp_amount, c.arp_amount);
    }
    remove("audio_test.sfs");
}

TEST_F(SynthTest, Version100FileOf93BytesHasNoVolumeSlideChangeOrArpeggio)
{
    SfsWriter w = sfs_file(100);
    w.f32(0.9f);   // four trailing bytes a version-100 reader never looks at
    ASSERT_EQ(w.bytes.size(), 93u);
    w.save("audio_test.sfs");
    EXPECT_TRUE(read_params("audio_test.sfs"));
    EXPECT_FLOAT_EQ(synth_params.volume, 0.5f);
    EXPECT_FLOAT_EQ(synth_params.delta_slide, 0.0f);
    EXPECT_FLOAT_EQ(synth_params.arp_speed, 0.0f);
    EXPECT_FLOAT_EQ(synth_params.arp_amount, 0.0f);
    EXPECT_FLOAT_EQ(synth_params.repeat_speed, 0.20f);
    reset_synth(false);
    EXPECT_DOUBLE_EQ(synth_state.arp_factor, 1.0);   // no jump even if the trigger fires
    remove("audio_test.sfs");
}

TEST_F(SynthTest, TruncatedFileKeepsTrailingResetValues)
{
    SfsWriter w = sfs_file(102);
    w.bytes.resize(18);   // version, shape, volume, start_freq and half of min_freq
    w.save("audio_test.sfs");
    EXPECT_TRUE(read_params("audio_test.sfs"));
    EXPECT_FLOAT_EQ(synth_params.volume, 0.75f);
    EXPECT_FLOAT_EQ(synth_params.start_freq, 0.01f);
    EXPECT_FLOAT_EQ(synth_params.min_freq, 0.0f);
    EXPECT_FLOAT_EQ(synth_params.sustain, 0.3f);
    EXPECT_FLOAT_EQ(synth_params.lpf_cutoff, 1.0f);
    remove("audio_test.sfs");
}

TEST_F(SynthTest, WrongVersionLogsItAndKeepsTheDefaults)
{
    SfsWriter w = sfs_file(102);
    w.bytes[0] = 103;
    w.save("audio_test.sfs");
    EXPECT_FALSE(read_params("audio_test.sfs"));
    EXPECT_EQ(synth_params.wave_shape, 0);
    EXPECT_FLOAT_EQ(synth_params.start_freq, 0.3f);
    EXPECT_FLOAT_EQ(synth_params.volume, 0.5f);
    EXPECT_EQ(count_synth_samples(), 25003);
    EXPECT_FALSE(read_params("no_such_file.sfs"));
    EXPECT_EQ(log_text(),
              "[ERROR] - Version reported by file (103) isn't 100, 101, or 102\n"
              "[ERROR] - no_such_file.sfs was not accessible when loading FM form\n");
    remove("audio_test.sfs");
}

TEST_F(SynthTest, ArpSpeedOneAndRepeatSpeedZeroDisableTheirStages)
{
    synth_params.slide = 0.5f;        // the period keeps shrinking unless a restart puts it back
    synth_params.arp_amount = 0.5f;
    synth_params.arp_speed = 1.0f;
    synth_params.repeat_speed = 0.0f;
    reset_synth(false);
    EXPECT_EQ(synth_state.arp_limit, 0);
    EXPECT_EQ(synth_state.rep_limit, 0);
    double start = synth_state.period_f;
    double factor = 1.0 - pow(0.5, 3.0) * 0.01;
    synth_state.playing = true;
    synth_samples(300, nullptr, 0);
    EXPECT_NEAR(synth_state.period_f, start * pow(factor, 300), 1e-9 * start);

    // Just off those values both stages run: (1 - 0.95)^2 * 20000 + 32 = 82 samples for the
    // arpeggio, (1 - 0.9)^2 * 20000 + 32 = 232 for the repetition.
    synth_params.arp_speed = 0.95f;
    synth_params.repeat_speed = 0.9f;
    reset_synth(false);
    EXPECT_EQ(synth_state.arp_limit, 82);
    EXPECT_EQ(synth_state.rep_limit, 232);
    synth_state.playing = true;
    synth_samples(81, nullptr, 0);
    EXPECT_NEAR(synth_state.period_f, start * pow(factor, 81), 1e-6 * start);
    synth_samples(150, nullptr, 0);
    EXPECT_NEAR(synth_state.period_f, start * pow(factor, 231) * 0.775, 1e-6 * start);   // 1 - 0.5^2 * 0.9
    synth_samples(1, nullptr, 0);   // the repetition restarts the frequency: slide applied once
    EXPECT_NEAR(synth_state.period_f, start * factor, 1e-6 * start);
}

TEST_F(SynthTest, PeriodBelowEightIsRaisedToEight)
{
    synth_params.start_freq = 4.0f;   // 100 / 16.001 = 6.25 sub-samples
    reset_synth(false);
    EXPECT_EQ(synth_state.period, 6);
    synth_state.playing = true;
    synth_samples(1, nullptr, 0);
    EXPECT_EQ(synth_state.period, 8);
    EXPECT_LT(synth_state.period_f, 8.0);
}

TEST_F(SynthTest, PositiveMinFreqEndsTheSoundAtTheFloor)
{
    synth_params.start_freq = 0.5f;
    synth_params.slide = -0.5f;       // the period grows by 1.00125 every sample
    reset_synth(false);
    double period = synth_state.period_f;
    double floor_zero = synth_state.max_period;
    EXPECT_DOUBLE_EQ(floor_zero, 100.0 / 0.001);

    // With min_freq 0 the fall reaches the floor and stays there; the envelope ends the sound.
    EXPECT_EQ(count_synth_samples(), 25003);
    EXPECT_DOUBLE_EQ(synth_state.period_f, floor_zero);

    synth_params.min_freq = 0.3f;
    reset_synth(false);
    double floor = synth_state.max_period;
    int expected = 0;
    const double grow = 1.0 - pow(-0.5, 3.0) * 0.01;
    for (double p = period; p <= floor; expected++) p *= grow;
    EXPECT_EQ(count_synth_samples(), expected);
    EXPECT_DOUBLE_EQ(synth_state.period_f, floor);
    EXPECT_FALSE(synth_state.playing);
}

TEST_F(SynthTest, NoiseRendersDifferButLastTheSame)
{
    synth_params.wave_shape = 3;
    synth_params.slide = -0.2f;
    synth_params.phaser_offset = 0.2f;
    int size_a = 0, size_b = 0;
    unsigned char *a = render_wav(&size_a);
    unsigned char *b = render_wav(&size_b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size_a, 44 + 25003 * 2);
    EXPECT_EQ(size_a, size_b);
    EXPECT_NE(memcmp(a + 44, b + 44, (size_t)size_a - 44), 0);
    free(a);
    free(b);
}

TEST_F(SynthTest, UnknownWaveShapeIsSilent)
{
    synth_params.wave_shape = 7;
    int size = 0;
    unsigned char *wav = render_wav(&size);
    ASSERT_EQ(size, 44 + 25003 * 2);
    for (int i = 44; i < size; i++) ASSERT_EQ(wav[i], 0) << i;
    free(wav);
}

// A hostile file may cost its own sound, never memory or the start-up.
TEST_F(SynthTest, HostileParametersStayBounded)
{
    struct Case { const char *name; float SynthParams::*field; float value; };
    const Case cases[] = {
        { "huge sustain", &SynthParams::sustain, 1e9f },
        { "nan start", &SynthParams::start_freq, NAN },
        { "inf slide", &SynthParams::slide, -INFINITY },
        { "nan min_freq", &SynthParams::min_freq, NAN },
        { "huge phaser", &SynthParams::phaser_offset, -1e20f },
        { "nan volume", &SynthParams::volume, NAN },
        { "huge repeat", &SynthParams::repeat_speed, -1e30f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_params();
        synth_params.*c.field = c.value;
        int size = 0;
        unsigned char *wav = render_wav(&size);
        ASSERT_NE(wav, nullptr);
        EXPECT_GE(size, 44);
        EXPECT_LE(size, 44 + 2 * (1 << 20));
        EXPECT_EQ(memcmp(wav, "RIFF", 4), 0);
        free(wav);
    }
}

TEST_F(SynthTest, SetSoundRefusesNumbersOutsideTheBank)
{
    set_sound(256, 1.0f, 0.3f);
    set_sound(-1, 1.0f, 0.3f);
    set_sound(255, 1.0f, 0.3f);   // an empty entry: accepted, nothing to change
    EXPECT_EQ(log_text(), "Slot 256 OOB in set_sound\nSlot -1 OOB in set_sound\n");
}

// The browser makes the bank's effects a few chunks at a time between frames: each game
// effect so made is the very wave start-up would have made whole, noise and all, from the
// same point of the generator.
TEST_F(SynthTest, EffectMadeInSlicesIsTheEffectMadeWhole)
{
    int effects = 0;
    for (int n = 0; n < SOUND_COUNT; n++) {
        if (!synth_file_exists(n)) continue;
        effects++;
        char path[32];
        snprintf(path, sizeof path, "sfx/%03d.sfs", n);
        seed_random(77);
        reset_params();
        ASSERT_TRUE(read_params(path)) << path;
        reset_synth(false);
        int size = 0;
        unsigned char *whole = render_wav(&size);
        ASSERT_NE(whole, nullptr) << path;

        seed_random(77);
        SynthJob job;
        synth_job_begin(&job, n);
        int slices = 1;
        while (!synth_job_step(&job, 3)) slices++;
        ASSERT_NE(job.wav, nullptr) << path;
        EXPECT_EQ(job.number, n);
        EXPECT_EQ(WAV_HEADER_BYTES + job.counted * 2, size) << path;
        EXPECT_EQ(synth_state.samples_written, job.counted) << path;
        EXPECT_EQ(memcmp(job.wav + WAV_HEADER_BYTES, whole + WAV_HEADER_BYTES, (size_t)(size - WAV_HEADER_BYTES)), 0) << path;
        EXPECT_GT(slices, 1) << path;
        free(whole);
        free(job.wav);
    }
    EXPECT_GT(effects, 20);   // the game's own parameter files are beside the tests
}

// Making the bank draws its noise from a generator of its own: the game's generator is where the
// clock or the seed put it, so the galaxy made next is the same whichever platform made the
// effects, all at once or between the title's frames.
TEST_F(SynthTest, MakingTheBankNeverMovesTheGamesGenerator)
{
    seed_random(77);
    const RngState seeded = rng;
    load_sounds();
    EXPECT_EQ(memcmp(&rng, &seeded, sizeof rng), 0) << "the game's generator moved while the bank was made";
}
