// anim.cpp -- sprite animations of actors, the HUD's rolling money counters, easing curves
//
// NOTES: everything here advances per world tick, never per frame. A frame of
// duration 0 is passed over on the first step, which is how the crew attack
// animations 11 to 14 show their wind-up cell at once.
#include "presentation/presentation.h"

#include <math.h>     // Required for: tanhl(), log10()
#include <stdlib.h>   // Required for: abs()

#include "actors/actor.h"
#include "shell/game_state.h"
#include "shell/log.h"

// Animation frames by id: (column, row, ticks); ids 0, 9 and 10 are empty.
// Ids 1..8 are the idle loops of crew types 0..7, ids 11..14 the attacks of types 0..3.
static const SpriteAnim anim_table[SPRITE_ANIM_COUNT] = {
    /*  0 */ { {}, 0 },
    /*  1 */ { { { 3, 0, 15 }, {  2, 0, 10 }, {  1, 0, 10 }, {  0, 0, 10 } }, 4 },
    /*  2 */ { { { 6, 1, 15 }, {  6, 1, 10 }, {  7, 1, 10 }, {  5, 1, 10 } }, 4 },
    /*  3 */ { { { 3, 1, 15 }, {  2, 1, 10 }, {  1, 1, 10 }, {  0, 1, 10 } }, 4 },
    /*  4 */ { { { 8, 0, 15 }, {  7, 0, 10 }, {  6, 0, 10 }, {  5, 0, 10 } }, 4 },
    /*  5 */ { { {13, 0, 15 }, { 12, 0, 10 }, { 11, 0, 10 }, { 10, 0, 10 } }, 4 },
    /*  6 */ { { {13, 1, 15 }, { 12, 1, 10 }, { 11, 1, 10 }, { 10, 1, 10 } }, 4 },
    /*  7 */ { { {18, 0, 15 }, { 17, 0, 10 }, { 16, 0, 10 }, { 15, 0, 10 } }, 4 },
    /*  8 */ { { {18, 1, 15 }, { 17, 1, 10 }, { 16, 1, 10 }, { 15, 1, 10 } }, 4 },
    /*  9 */ { {}, 0 },
    /* 10 */ { {}, 0 },
    /* 11 */ { { { 0, 0,  0 }, {  0, 2,  8 }, {  1, 2, 25 }, {  0, 2, 10 }, { 0, 0, 10 } }, 5 },
    /* 12 */ { { { 5, 1,  0 }, {  5, 3,  8 }, {  6, 3, 25 }, {  5, 3, 10 }, { 5, 1, 10 } }, 5 },
    /* 13 */ { { { 0, 1,  0 }, {  0, 3,  8 }, {  1, 3, 25 }, {  0, 3, 10 }, { 0, 1, 10 } }, 5 },
    /* 14 */ { { { 5, 0,  0 }, {  5, 2,  8 }, {  6, 2, 25 }, {  5, 2, 10 }, { 5, 0, 10 } }, 5 },
};

// Rolling counter steps: the largest remaining difference each step applies to.
struct RollStep { int32_t up_to; int32_t step; };

static const RollStep roll_steps[] = {
    {   20,   1 },
    {   50,   2 },
    {  100,   4 },
    {  250,   8 },
    {  500,  16 },
    {  999,  32 },
    { 1999,  64 },
    { 3999, 128 },
    { 6999, 256 },
};
static const int32_t ROLL_STEP_MAX = 512;
static const int32_t SHOWN_MAX = 99999999;   // the HUD's eight digits

SpriteAnim sprite_anims[SPRITE_ANIM_COUNT];

void init_sprite_anims()
{
    for (int32_t id = 0; id < SPRITE_ANIM_COUNT; id++) sprite_anims[id] = anim_table[id];
}

void play_anim(int32_t actor, int32_t anim, int32_t repeats)
{
    if (actor < 0 || actor >= MAX_ACTORS) return;
    if (anim < 0 || anim >= SPRITE_ANIM_COUNT) {
        log_message(LV_ERROR, "Anim OOB in call to %s. Anim = %d", "play_anim", anim);
        return;
    }
    Actor &a = actors[actor];
    a.anim = anim;
    a.anim_frame = 0;
    a.anim_tick = 0;
    a.anim_repeats = repeats;
}

void stop_anim(int32_t actor)
{
    if (actor < 0 || actor >= MAX_ACTORS) return;
    Actor &a = actors[actor];
    a.anim = 0;
    a.anim_frame = 0;
    a.anim_tick = 0;
    a.anim_repeats = 0;
}

// One tick of one actor's animation. The last frame's cell stays in place
// when the animation runs out.
static void step_anim(Actor &a)
{
    if (a.anim < 0 || a.anim >= SPRITE_ANIM_COUNT || a.anim_frame < 0 || a.anim_frame >= ANIM_MAX_FRAMES) {
        a.anim = 0;   // a corrupt animation state is dropped rather than read out of the table
        return;
    }
    const SpriteAnim &def = sprite_anims[a.anim];
    a.anim_tick += 1;
    if (a.anim_tick >= def.frames[a.anim_frame].duration) {
        a.anim_tick = 0;
        a.anim_frame += 1;
        if (a.anim_frame >= def.frame_count) {
            if (a.anim_repeats == 0) {
                a.anim = 0;
                return;
            }
            a.anim_frame = 0;
            a.anim_repeats -= 1;
        }
    }
    a.cell_x = def.frames[a.anim_frame].column;
    a.cell_y = def.frames[a.anim_frame].row;
}

void step_sprite_anims()
{
    for (Actor &a : actors)
        if (a.in_use && a.anim != 0) step_anim(a);
}

// The step never exceeds the remaining difference, so the shown value lands
// exactly on the true one.
static int32_t roll_step(int32_t remaining)
{
    int32_t m = abs(remaining);
    for (const RollStep &row : roll_steps)
        if (m <= row.up_to) return row.step;
    return ROLL_STEP_MAX;
}

static void roll_one(int32_t *shown, int32_t *roll)
{
    int32_t d = *roll;
    if (d != 0) {
        int32_t step = roll_step(d);
        if (d > 0) { *shown += step; *roll -= step; }
        else       { *shown -= step; *roll += step; }
    }
    if (*shown < 0) *shown = 0;
    if (*shown > SHOWN_MAX) *shown = SHOWN_MAX;
}

void roll_counters()
{
    roll_one(&game.shown_savings, &game.savings_roll);
    roll_one(&game.shown_money, &game.money_roll);
}

float ease_in(float t, float start, float end, float from, float to)
{
    if (end - start == 0.0f) return 0.0f;
    if (t <= start) return from;
    if (t >= end) return to;
    float u = (t - start) / (end - start);
    long double f = u < 0.0001f ? 0.0003L : tanhl(3.0L * (long double)u);
    return (float)((long double)from + f * ((long double)to - (long double)from));
}

// The factor runs from 0 at the start through 0.5 at u = 0.9 to 1 at u = 0.99,
// then overshoots towards 2 just before the end.
float ease_out(float t, float start, float end, float from, float to)
{
    if (end - start == 0.0f) return 0.0f;
    if (t <= start) return from;
    if (t >= end) return to;
    float u = (t - start) / (end - start);
    double g = 1.0 - (double)u;
    double h = g < 0.0001 ? 0.01 : 100.0 * g;
    return (float)((double)from + (1.0 - 0.5 * log10(h)) * ((double)to - (double)from));
}

float remap_safe(float v, float a, float b, float c, float d)
{
    if (b - a == 0.0f) return 0.0f;
    return (v - a) / (b - a) * (d - c) + c;
}
