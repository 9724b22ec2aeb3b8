// flow_test.cpp -- the frame step's tick accounting, the ramps and the ending.
#include <gtest/gtest.h>

#include <string.h>   // Required for: strlen()

#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "window_fixture.h"

namespace {

struct FrameTimes { float seconds; };

void fixed_frame_time(int, InputFrame *out, void *user)
{
    out->frame_time = static_cast<FrameTimes *>(user)->seconds;
}

// Runs `frames` frames of the given length and returns the ticks they ran.
int ticks_over(int frames, float seconds)
{
    FrameTimes times = { seconds };
    set_input_script(fixed_frame_time, &times);
    int ticks = 0;
    for (int i = 0; i < frames; i++) {
        frame_step();
        ticks += game.ticks_this_frame;
    }
    set_input_script(nullptr, nullptr);
    return ticks;
}

} // namespace

class FrameStepTest : public WindowTest {
protected:
    void SetUp() override { new_game(); }
};

TEST_F(FrameStepTest, WorldRunsSixtyTicksPerSecondAtAnyDisplayRate)
{
    struct Case { int frames; float seconds; int min_ticks; int max_ticks; int max_per_frame; };
    const Case cases[] = {
        {  60, 1.0f / 60.0f,  60,  60, 1 },
        { 144, 1.0f / 144.0f, 59,  60, 1 },
        {  30, 1.0f / 30.0f,  60,  60, 2 },
        {   1, 1.0f,          59,  60, 60 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frames);
        new_game();
        FrameTimes times = { c.seconds };
        set_input_script(fixed_frame_time, &times);
        int ticks = 0;
        for (int i = 0; i < c.frames; i++) {
            frame_step();
            EXPECT_LE(game.ticks_this_frame, c.max_per_frame);
            EXPECT_GE(game.tick_carry, 0.0f);
            EXPECT_LT(game.tick_carry, 1.0f);
            ticks += game.ticks_this_frame;
        }
        EXPECT_GE(ticks, c.min_ticks);
        EXPECT_LE(ticks, c.max_ticks);
    }
}

TEST_F(FrameStepTest, FractionalTicksCarryOverToLaterFrames)
{
    // At 144 Hz a frame owes 60/144 of a tick: the first two frames run none,
    // the third reaches 1.25 and runs one.
    EXPECT_EQ(ticks_over(2, 1.0f / 144.0f), 0);
    EXPECT_EQ(ticks_over(1, 1.0f / 144.0f), 1);
    EXPECT_NEAR(game.tick_carry, 0.25f, 1e-4);
}

TEST_F(FrameStepTest, CrtToggleActsOncePerPress)
{
    // F2 down ('#') or up ('.') frame by frame. Even held counts matter: a toggle on
    // every held frame, or on the press and again on the release, ends where it began.
    struct Case { const char *keys; int crt_after; };
    const Case cases[] = {
        { "#.......", 0 },
        { "####....", 0 },
        { "##..##..", 1 },
        { "##..######..##..", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        set_input_script([](int frame, InputFrame *out, void *user) {
            const char *keys = static_cast<const char *>(user);
            out->frame_time = 1.0f / 60.0f;
            out->keys[KEY_F2] = frame < (int)strlen(keys) && keys[frame] == '#';
        }, const_cast<char *>(c.keys));
        game.crt_enabled = 1;
        for (size_t i = 0; i < strlen(c.keys); i++) frame_step();
        EXPECT_EQ(game.crt_enabled, c.crt_after);
    }
    set_input_script(nullptr, nullptr);
}

// Escape down for one frame, that frame short enough to run no tick: on the play screen
// the next tick still ends play; on the title it is forgotten once a tick has run, so
// it cannot end the game that follows.
TEST_F(FrameStepTest, AOneFrameEscapeEndsPlayOnlyOnThePlayScreen)
{
    struct Case { int32_t screen; uint8_t play_over_after; };
    const Case cases[] = { { SCREEN_PLAY, 1 }, { SCREEN_TITLE, 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        new_game();
        game.screen = c.screen;
        set_input_script([](int frame, InputFrame *out, void *) {
            out->frame_time = frame == 0 ? 0.004f : 1.0f / 60.0f;
            out->keys[KEY_ESCAPE] = frame == 0;
        }, nullptr);
        frame_step();
        EXPECT_EQ(game.ticks_this_frame, 0);
        EXPECT_EQ(game.play_over, 0) << "no tick has run yet";
        frame_step();
        EXPECT_EQ(game.play_over, c.play_over_after);
        game.screen = SCREEN_PLAY;   // the title's press must not reach the game after it
        frame_step();
        EXPECT_EQ(game.play_over, c.play_over_after);
    }
    set_input_script(nullptr, nullptr);
}

class RampTest : public ::testing::Test {
protected:
    void SetUp() override { reset_shell_state(); }
};

TEST_F(RampTest, RampsPinAtTheirEndsAndStop)
{
    game.fade_alpha = 0.95f;
    game.fade_step = 0.04f;
    tick_timers();
    EXPECT_FLOAT_EQ(game.fade_alpha, 0.99f);
    tick_timers();
    EXPECT_EQ(game.fade_alpha, 1.0f);
    EXPECT_EQ(game.fade_step, 0.0f);

    game.world_speed = 0.01f;
    game.world_speed_step = -0.04f;
    tick_timers();
    EXPECT_EQ(game.world_speed, 0.0f);
    EXPECT_EQ(game.world_speed_step, 0.0f);
}

TEST_F(RampTest, RefusalPulseOwnsTheMosaicForThirtyFourTicks)
{
    game.mosaic = 0.3f;
    game.mosaic_step = 0.007f;
    game.refusal_pulse = 0.01f;
    tick_timers();
    EXPECT_NEAR(game.mosaic, 0.2199, 1e-3);   // 90 is added in radians: the pulse starts near 0.22
    int ticks = 1;
    while (game.refusal_pulse != 0.0f) { tick_timers(); ticks++; }
    EXPECT_EQ(ticks, 34);
    EXPECT_LT(game.mosaic, -0.2f);            // the last value is left in place
    EXPECT_FLOAT_EQ(game.mosaic_step, 0.007f);
    tick_timers();                             // the ramp resumes from there and pins at 0
    EXPECT_EQ(game.mosaic, 0.0f);
    EXPECT_EQ(game.mosaic_step, 0.0f);
}

TEST_F(RampTest, PhasesAdvanceAndWrap)
{
    anim_phase[4] = 360.0f;     // wraps only above 360
    anim_phase[10] = 359.5f;    // wraps at 360
    anim_phase[8] = 31.95f;
    tick_timers();
    EXPECT_FLOAT_EQ(anim_phase[4], 4.0f);
    EXPECT_FLOAT_EQ(anim_phase[10], 0.0f);
    EXPECT_NEAR(anim_phase[8], 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(anim_phase[11], 7.0f);
    EXPECT_FLOAT_EQ(anim_phase[15], 1.5f);
    EXPECT_FLOAT_EQ(anim_phase[0], 1.0f);     // phases nobody reads stay put
}

TEST_F(RampTest, EndingMosaicPassesEightTenthsOnTick115)
{
    start_ending();
    int tick = 0;
    while ((double)game.mosaic <= 0.8 && tick < 1000) { tick_timers(); tick++; }
    EXPECT_EQ(tick, 115);
    EXPECT_NEAR(game.world_speed, 0.425f, 1e-3);
    EXPECT_GT(game.fade_alpha, 0.8f);
}
