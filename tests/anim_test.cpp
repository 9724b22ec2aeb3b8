// anim_test.cpp -- sprite animation timing, the rolling money counters and the easing curves.
#include <gtest/gtest.h>

#include <math.h>

#include "actors/actor.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"

namespace {

// Steps the sprite animations and money counters tick by tick, and samples the easing curves,
// comparing each result with fixed numbers. The animation tests share one slot of the global
// actors table, which the fixture prepares and clears around each test. The counter tests have no
// fixture, so they set the fields they depend on in the global game state before rolling. The
// easing checks keep no state between calls.
const int32_t SLOT = 7;

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_sprite_anims();
        actors[SLOT] = Actor{};
        actors[SLOT].in_use = 1;
        // Cell 9,9 is a marker that differs from the cells expected after a step, so reading 9
        // means the animation has not touched the cell yet.
        actors[SLOT].cell_x = 9;
        actors[SLOT].cell_y = 9;
    }
    void TearDown() override { actors[SLOT] = Actor{}; }
};

// Ticks until the actor's animation has ended.
int ticks_until_stopped(int limit)
{
    // The count includes the step that ends the animation, so the result is 1 if the very next
    // step stops it, and -1 if it is still running after limit steps.
    for (int tick = 1; tick <= limit; tick++) {
        step_sprite_anims();
        if (actors[SLOT].anim == 0) return tick;
    }
    return -1;
}

} // namespace

TEST_F(AnimTest, AnimOneWithTwoRepeatsRuns44Then45Then45TicksAndRestsOnCellZero)
{
    play_anim(SLOT, 1, 2);
    EXPECT_EQ(actors[SLOT].cell_x, 9) << "the cell changes only at the next step";

    // Record the tick at which each pass begins (frame 0 is entered again).
    int pass_starts[3] = { 1, 0, 0 };
    int passes = 1;
    int frame_0_ticks = 0;
    int tick = 0;
    int last_frame = 0;
    while (actors[SLOT].anim != 0 && tick < 500) {
        step_sprite_anims();
        tick++;
        // The ending step must not reach the pass check below: if it left the frame at 0, it would
        // count as a fourth pass and overrun pass_starts.
        if (actors[SLOT].anim == 0) break;
        // A pass begins where the frame falls back to 0 from a later one. Here that happens at
        // ticks 45 and 90, after the first pass at tick 1.
        if (actors[SLOT].anim_frame == 0 && last_frame != 0) pass_starts[passes++] = tick;
        if (passes == 1 && actors[SLOT].anim_frame == 0) frame_0_ticks++;
        last_frame = actors[SLOT].anim_frame;
    }
    // The step that ends the animation is the first after the last pass.
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(frame_0_ticks, 14);
    EXPECT_EQ(pass_starts[1] - pass_starts[0], 44);
    EXPECT_EQ(pass_starts[2] - pass_starts[1], 45);
    EXPECT_EQ(tick - pass_starts[2], 45);
    // Two repeats mean three passes, on ticks 1-44, 45-89 and 90-134, and step 135 ends the
    // animation.
    EXPECT_EQ(tick, 44 + 45 + 45 + 1);
    EXPECT_EQ(actors[SLOT].cell_x, 0);
    EXPECT_EQ(actors[SLOT].cell_y, 0);
}

TEST_F(AnimTest, AttackAnimationsShowTheirWindUpCellOnTheFirstStep)
{
    struct Case { int32_t anim; int32_t col, row; };
    const Case cases[] = { { 11, 0, 2 }, { 12, 5, 3 }, { 13, 0, 3 }, { 14, 5, 2 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.anim);
        play_anim(SLOT, c.anim, 0);
        step_sprite_anims();
        EXPECT_EQ(actors[SLOT].cell_x, c.col);
        // One step was already taken above, so the 53 counted here make 54 in total, the last
        // being the one that ends the animation. Running to the end also leaves the slot idle for
        // the next case.
        EXPECT_EQ(actors[SLOT].cell_y, c.row);
        // 8 + 25 + 10 + 10 ticks after the skipped frame, minus the first step.
        EXPECT_EQ(ticks_until_stopped(200), 53);
    }
}

TEST_F(AnimTest, StopAnimLeavesTheCellWhereTheAnimationPutIt)
{
    play_anim(SLOT, 5, 0);
    for (int tick = 0; tick < 20; tick++) step_sprite_anims();
    EXPECT_EQ(actors[SLOT].cell_x, 12);
    stop_anim(SLOT);
    EXPECT_EQ(actors[SLOT].anim, 0);
    EXPECT_EQ(actors[SLOT].anim_frame, 0);
    EXPECT_EQ(actors[SLOT].anim_tick, 0);
    EXPECT_EQ(actors[SLOT].anim_repeats, 0);
    // A further step shows that a stopped animation no longer writes the cell.
    step_sprite_anims();
    EXPECT_EQ(actors[SLOT].cell_x, 12);
    EXPECT_EQ(actors[SLOT].cell_y, 0);
}

TEST_F(AnimTest, AnimationsOfFreeSlotsAndBadArgumentsChangeNothing)
{
    actors[SLOT].in_use = 0;
    play_anim(SLOT, 1, 0);
    step_sprite_anims();
    EXPECT_EQ(actors[SLOT].cell_x, 9) << "a free slot is not stepped";

    actors[SLOT] = Actor{};
    actors[SLOT].in_use = 1;
    play_anim(SLOT, 15, 0);              // no such animation: refused
    play_anim(MAX_ACTORS, 1, 0);         // no such slot: ignored
    play_anim(-1, 1, 0);
    stop_anim(MAX_ACTORS);
    EXPECT_EQ(actors[SLOT].anim, 0);

    // Written directly because play_anim refuses unknown numbers.
    actors[SLOT].anim = 99;              // corrupted state is dropped, not read
    step_sprite_anims();
    EXPECT_EQ(actors[SLOT].anim, 0);
}

namespace {

// Ticks the savings counter needs to land on its target, or -1.
int roll_ticks(int32_t shown, int32_t roll)
{
    game.shown_savings = shown;
    game.savings_roll = roll;
    // The money counter is held still so that only the savings roll is measured.
    game.shown_money = 0;
    game.money_roll = 0;
    for (int tick = 1; tick <= 10000; tick++) {
        roll_counters();
        // Reaching a zero roll is not enough: the shown value must also equal start plus roll,
        // otherwise the result is -1.
        if (game.savings_roll == 0) return game.shown_savings == shown + roll ? tick : -1;
    }
    return -1;
}

} // namespace

TEST(RollCounters, ChangesRollInWithShrinkingStepsAndLandExactly)
{
    struct Case { int32_t shown, roll, ticks; };
    const Case cases[] = {
        {      0,  75000, 269 },
        {  75000, -75000, 269 },
        {    500,   1000,  95 },
        {     30,     21,  20 },   // 2 once, then 1 a tick
        {     30,     -7,   7 },
        {     10,      1,   1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(roll_ticks(c.shown, c.roll), c.ticks);
    }
}

TEST(RollCounters, RollOfTwentyOneStepsTwoThenOnes)
{
    game.shown_money = 100;
    game.money_roll = 21;
    game.savings_roll = 0;
    roll_counters();
    // The step shrinks with what is left: 21 moves by 2 and leaves 19, which then moves by 1. That
    // gives 1 + 19 = 20 ticks, as in the table above.
    EXPECT_EQ(game.shown_money, 102);
    EXPECT_EQ(game.money_roll, 19);
    roll_counters();
    EXPECT_EQ(game.shown_money, 103);
}

TEST(RollCounters, ShownValuesStayWithinZeroAndEightNines)
{
    game.shown_savings = 99999990;
    game.savings_roll = 5000;
    game.shown_money = 3;
    game.money_roll = -100;
    roll_counters();
    EXPECT_EQ(game.shown_savings, 99999999);
    EXPECT_EQ(game.shown_money, 0);
    game.shown_money = -40;   // a value from elsewhere is pulled back in too
    game.money_roll = 0;
    // No roll is pending here, so the limits must be applied even when the counter is not moving.
    roll_counters();
    EXPECT_EQ(game.shown_money, 0);
}

TEST(Easing, CurvesHitTheirMarkedPointsAndEnds)
{
    EXPECT_NEAR(ease_in(0.5f, 0.0f, 1.0f, 0.0f, 1.0f), tanh(1.5), 1e-6);
    EXPECT_NEAR(ease_in(0.5f, 0.0f, 1.0f, 0.0f, 1.0f), 0.905f, 5e-4);
    EXPECT_FLOAT_EQ(ease_in(0.25f, 0.0f, 0.5f, 10.0f, 20.0f), 10.0f + 10.0f * (float)tanh(1.5));
    // Plain tanh(3x) would give 0.00003 here. The expected 0.0003 is its value at x = 0.0001, so
    // progress this close to the start counts as 0.0001.
    EXPECT_NEAR(ease_in(0.00001f, 0.0f, 1.0f, 0.0f, 1.0f), 0.0003f, 1e-9);   // tiny start value
    EXPECT_EQ(ease_in(-1.0f, 0.0f, 1.0f, 3.0f, 7.0f), 3.0f);
    EXPECT_EQ(ease_in(2.0f, 0.0f, 1.0f, 3.0f, 7.0f), 7.0f);
    // An empty interval gives 0, not the start value 3.
    EXPECT_EQ(ease_in(0.5f, 1.0f, 1.0f, 3.0f, 7.0f), 0.0f);                  // empty interval

    // The expected points fit -log10(1 - x) / 2: 0.1 left gives 0.5 and 0.01 left gives 1.
    EXPECT_NEAR(ease_out(0.9f, 0.0f, 1.0f, 0.0f, 1.0f), 0.5f, 1e-5);
    EXPECT_NEAR(ease_out(0.99f, 0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 1e-4);
    EXPECT_NEAR(ease_out(0.0f, 0.0f, 1.0f, 0.0f, 1.0f), 0.0f, 1e-6);
    // With 0.00001 left the logarithm would give 2.5. The expected 2.0 matches a remainder held at
    // 0.0001, and the end itself returns exactly 1.
    EXPECT_NEAR(ease_out(0.99999f, 0.0f, 1.0f, 0.0f, 1.0f), 2.0f, 1e-5);      // just short of the end
    EXPECT_EQ(ease_out(1.0f, 0.0f, 1.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(ease_out(0.5f, 2.0f, 2.0f, 0.0f, 1.0f), 0.0f);

    EXPECT_EQ(remap_safe(5.0f, 2.0f, 2.0f, 0.0f, 10.0f), 0.0f);
    // The input range may run backwards: 0.5 is halfway from 1 to 0, so 780 + 250 = 1030.
    EXPECT_FLOAT_EQ(remap_safe(0.5f, 1.0f, 0.0f, 780.0f, 1280.0f), 1030.0f);
    EXPECT_FLOAT_EQ(remap_safe(45.0f, 0.0f, 90.0f, 0.0f, 9.0f), 4.5f);
}
