// actor_draw.cpp -- every visible actor, drawn in order of its ground position
//
// NOTES: the sort key is the ground y, not the height, so a shot flying high
// over a crew member lower on the screen still passes behind it. A flickering
// actor takes a new random opacity every frame; that draws from the game's one
// generator, in draw order, as every other random choice does. Every change
// of shader or blend mode costs the driver a draw call, and the actors need
// three: sparks through the wave shader (a wreck's trail is hundreds of them),
// auras and fire added on, the rest plain. With lean_drawing on, each kind
// keeps its own order but one may go ahead of another drawn earlier in the
// order when their reaches do not cross: a pixel only one of two drawings
// touches comes out the same in either order, so the picture is unchanged
// and the heavy map takes a few passes instead of one per run of sparks.
// Cells are drawn through draw_cell_pro, which covers only their visible part.
#include "actors/actor.h"

#include <math.h>   // Required for: sqrtf(), fabsf(), fminf(), fmaxf()

#include "galaxy/random.h"
#include "menus/draw_helpers.h"
#include "presentation/cell_bounds.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/log.h"

// Draw types in use; any other value draws like DRAW_CELL.
enum {
    DRAW_CELL = 0, DRAW_WAVE = 1, DRAW_AURA = 3, DRAW_FIRE = 8, DRAW_CREW = 9,
    DRAW_VOIDSTAR = 11, DRAW_WARP_COIL = 12,
};

static const Color WHITE_C  = { 255, 255, 255, 255 };
static const Color HAZARD_C = { 255, 109, 194, 255 };

// Health bar colours, badly hurt to healthy.
static const Color health_band_colors[4] = {
    { 246, 101, 125, 255 },
    { 255, 140,   1, 255 },
    { 255, 208,  39, 255 },
    { 171, 214,   0, 255 },
};

// Wave shader settings of a spark: freqX, freqY, ampX, ampY, speedX, speedY.
static const float wave_settings[6] = { 10.0f, 10.0f, 4.0f, 4.0f, 18.0f, 18.0f };

// The five offsets of an aura's glow.
static const Vector2 aura_offsets[5] = { { 0, 0 }, { -3, 0 }, { 0, -3 }, { 3, 0 }, { 0, 3 } };

void fill_draw_order()
{
    for (int32_t i = 0; i < MAX_ACTORS; i++) {
        draw_order[i] = DrawPair{ -1, -1 };
        if (actors[i].in_use) draw_order[i] = DrawPair{ (int32_t)actors[i].y, i };
    }
}

static void set_wave_uniforms()
{
    const int *locs[6] = { &wave_loc_freq_x, &wave_loc_freq_y, &wave_loc_amp_x,
                           &wave_loc_amp_y, &wave_loc_speed_x, &wave_loc_speed_y };
    for (int k = 0; k < 6; k++) SetShaderValue(wave_shader, *locs[k], &wave_settings[k], SHADER_UNIFORM_FLOAT);
}

static void draw_one(int32_t slot);

int32_t actor_passes;
static float drawn_alpha[MAX_ACTORS];   // this frame's opacity, flicker included

// The drawing states actors need: each change between them costs a draw call.
enum Pass { PASS_PLAIN, PASS_WAVE, PASS_ADDITIVE, PASS_COUNT };

// The shown actors of one pass in draw order, each with its place in the
// whole order and its reach.
struct Chain {
    int32_t slot[MAX_ACTORS];
    int32_t rank[MAX_ACTORS];
    Rectangle reach[MAX_ACTORS];
    int32_t count, next;
};
static Chain chains[PASS_COUNT];

static float actor_opacity(const Actor &actor)
{
    if (actor.flicker) return ((float)random_int(500) / 1000.0f + 0.25f) * actor.alpha;
    return actor.alpha;
}

// Steps of 3 pixels the health bar stands; see draw_health_bar.
static int32_t health_steps(const Actor &actor)
{
    int32_t steps = (int32_t)remap_safe((float)actor.health, 0.0f, 90.0f, 0.0f, 9.0f);
    return steps < 0 ? 0 : steps;
}

static float ground_dy(const Actor &actor)
{
    float s = actor.scale;
    return actor.y - (float)actor.cell_h * s * 0.5f - actor.z + s * actor.y_offset;
}

// The cell an actor shows and where: turned about (x, dy) by its rotation.
struct ActorQuad {
    Rectangle source, dest;
    Vector2 origin;
};

static ActorQuad actor_quad(const Actor &actor)
{
    int32_t w = actor.cell_w, h = actor.cell_h;
    float s = actor.scale;
    ActorQuad q;
    q.source = Rectangle{ (float)(actor.cell_x * w), (float)(actor.cell_y * h),
                          (float)w * (actor.flip ? -1.0f : 1.0f), (float)h };
    q.dest = Rectangle{ actor.x, ground_dy(actor), (float)w * s, (float)h * s };
    q.origin = Vector2{ (float)(w / 2) * s, (float)(h / 2) * s };
    return q;
}

static Rectangle box_union(Rectangle a, Rectangle b)
{
    float left = fminf(a.x, b.x), top = fminf(a.y, b.y);
    float right = fmaxf(a.x + a.width, b.x + b.width), bottom = fmaxf(a.y + a.height, b.y + b.height);
    return Rectangle{ left, top, right - left, bottom - top };
}

// A box in world units holding every pixel the actor's drawing can touch. A
// cell's is the box of the quad draw_cell_pro sends (an aura's copies lie up
// to 3 units off it); the fire's, voidstar's and warp coil's layers turn about
// (x, dy) and lie within half their diagonal of it, two units spare for their
// whole-number positions; a crew member's health bar stands above its head.
static Rectangle actor_reach(const Actor &actor)
{
    ActorQuad q = actor_quad(actor);
    float x = q.dest.x, dy = q.dest.y;
    int32_t size = 0;
    switch (actor.draw_type) {
    case DRAW_FIRE: size = 173; break;
    case DRAW_VOIDSTAR: size = 128; break;
    case DRAW_WARP_COIL: size = 64; break;
    default: break;
    }
    if (size > 0) {
        float half = (float)(size - size / 2);
        float r = sqrtf(2.0f * half * half) * fabsf(actor.scale) + 2.0f;
        return Rectangle{ x - r, dy - r, 2.0f * r, 2.0f * r };
    }
    bool wave = actor.draw_type == DRAW_WAVE;
    Rectangle box = cell_pro_reach(actor.texture, q.source, q.dest, q.origin, actor.rotation, wave);
    if (actor.draw_type == DRAW_AURA) box = Rectangle{ box.x - 3.0f, box.y - 3.0f, box.width + 6.0f, box.height + 6.0f };
    if (actor.draw_type == DRAW_CREW) {
        // The bar's frame spans x - 6 to x + 12 and dy - 61 to dy - 16; the bar dy - 25 upwards.
        float top = dy - 64.0f - 3.0f * (float)health_steps(actor);
        box = box_union(box, Rectangle{ x - 8.0f, top, 22.0f, dy - top });
    }
    return box;
}

static Pass pass_of(const Actor &actor)
{
    switch (actor.draw_type) {
    case DRAW_WAVE: return PASS_WAVE;
    case DRAW_AURA:
    case DRAW_FIRE: return PASS_ADDITIVE;
    default: return PASS_PLAIN;
    }
}

static void enter_pass(Pass *current, Pass next)
{
    if (*current == next) return;
    if (*current == PASS_WAVE) EndShaderMode();
    if (*current == PASS_ADDITIVE) EndBlendMode();
    if (next == PASS_WAVE) {
        set_wave_uniforms();
        BeginShaderMode(wave_shader);
    }
    if (next == PASS_ADDITIVE) BeginBlendMode(BLEND_ADDITIVE);
    if (next != PASS_PLAIN) actor_passes++;
    *current = next;
}

static void chain_add(Chain *chain, int32_t slot, int32_t rank)
{
    chain->slot[chain->count] = slot;
    chain->rank[chain->count] = rank;
    chain->reach[chain->count] = actor_reach(actors[slot]);
    chain->count++;
}

// The next actor of a chain must wait while one of another chain's, not yet
// drawn and earlier in the order, reaches where it does.
static bool next_waits(Pass pass)
{
    const Chain &chain = chains[pass];
    int32_t rank = chain.rank[chain.next];
    Rectangle reach = chain.reach[chain.next];
    for (int32_t p = 0; p < PASS_COUNT; p++) {
        if (p == pass) continue;
        const Chain &other = chains[p];
        for (int32_t k = other.next; k < other.count && other.rank[k] < rank; k++)
            if (CheckCollisionRecs(reach, other.reach[k])) return true;
    }
    return false;
}

// Each chain keeps its own order; a turn draws as many of one chain as may go,
// and the next turn goes to the chain whose next actor comes first in the
// order: that one never waits, so every turn draws at least one.
static void draw_chains_in_turns()
{
    Pass current = PASS_PLAIN;
    for (;;) {
        int32_t first = -1;
        for (int32_t p = 0; p < PASS_COUNT; p++) {
            const Chain &chain = chains[p];
            if (chain.next < chain.count && (first < 0 || chain.rank[chain.next] < chains[first].rank[chains[first].next]))
                first = p;
        }
        if (first < 0) break;
        Chain &chain = chains[first];
        enter_pass(&current, (Pass)first);
        draw_one(chain.slot[chain.next++]);
        while (chain.next < chain.count && !next_waits((Pass)first)) draw_one(chain.slot[chain.next++]);
    }
    enter_pass(&current, PASS_PLAIN);
}

void draw_actors()
{
    actor_passes = 0;
    for (Chain &chain : chains) chain.count = chain.next = 0;
    Pass current = PASS_PLAIN;
    int32_t rank = 0;
    for (const DrawPair &entry : draw_order) {
        int32_t slot = entry.actor;
        if (slot < 0 || slot >= MAX_ACTORS) continue;
        if (!actors[slot].in_use || !actors[slot].shown) continue;
        drawn_alpha[slot] = actor_opacity(actors[slot]);
        Pass pass = pass_of(actors[slot]);
        if (lean_drawing) {
            chain_add(&chains[pass], slot, rank++);
            continue;
        }
        enter_pass(&current, pass);
        draw_one(slot);
    }
    enter_pass(&current, PASS_PLAIN);
    if (lean_drawing) draw_chains_in_turns();
}

static void draw_fire_layers(int32_t x, int32_t y, float rotation, float s, float a)
{
    float ph = anim_phase[15];
    Color strong = Fade(WHITE_C, 0.3f * a), faint = Fade(WHITE_C, 0.2f * a);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, rotation, s, strong);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, rotation + 60.0f, s, strong);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, rotation + 120.0f, s, strong);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, ph, s, faint);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, 2.0f * ph, s, faint);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, rotation + 180.0f, s, strong);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, rotation + 240.0f, s, strong);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, rotation + 300.0f, s, strong);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, ph + 180.0f, s, faint);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, 2.0f * ph + 180.0f, s, faint);
}

// The bar grows upwards 3 pixels per step of 10 health. Health above 100 or
// below 0 is held to the ends of the colour table and to no bar.
static void draw_health_bar(const Actor &actor, float x, float dy, float a)
{
    int32_t steps = health_steps(actor);
    int32_t band = (int32_t)remap_safe((float)actor.health, 0.0f, 90.0f, 0.0f, 3.4f);
    if (band < 0) band = 0;
    if (band > 3) band = 3;
    draw_sprite_rotated(tex_32x, 128, 0, (int32_t)(x + 3.0f), (int32_t)(dy - 40.0f), 6, 15, 0.0f, 3.0f,
                        Fade(WHITE_C, a));
    DrawRectangle((int32_t)x, (int32_t)(dy - 25.0f - 3.0f * (float)steps), 6, 3 * steps,
                  Fade(health_band_colors[band], a));
}

void draw_actor(int32_t slot)
{
    if (slot < 0 || slot >= MAX_ACTORS) {
        log_message(LV_ERROR, "Slot OOB in call to %s. Slot = %d", "draw_actor", slot);
        return;
    }
    drawn_alpha[slot] = actor_opacity(actors[slot]);
    Pass current = PASS_PLAIN;
    enter_pass(&current, pass_of(actors[slot]));
    draw_one(slot);
    enter_pass(&current, PASS_PLAIN);
}

// One actor, its pass (shader and blend mode) already entered.
static void draw_one(int32_t slot)
{
    const Actor &actor = actors[slot];
    float s = actor.scale;
    ActorQuad q = actor_quad(actor);
    Rectangle source = q.source, dest = q.dest;
    Vector2 origin = q.origin;
    float x = dest.x, dy = dest.y;
    float a = drawn_alpha[slot];
    Color tint = Fade(actor.tint, a);

    switch (actor.draw_type) {
    case DRAW_WAVE:
        draw_cell_pro(actor.texture, source, dest, origin, actor.rotation, tint, true);
        break;
    case DRAW_AURA: {
        Color glow = Fade(actor.tint, a * 0.15f);
        for (const Vector2 &off : aura_offsets) {
            Rectangle shifted = { dest.x + off.x, dest.y + off.y, dest.width, dest.height };
            draw_cell_pro(actor.texture, source, shifted, origin, actor.rotation, glow, false);
        }
        break;
    }
    case DRAW_FIRE:
        draw_fire_layers((int32_t)x, (int32_t)dy, actor.rotation, s, a);
        break;
    case DRAW_CREW:
        draw_health_bar(actor, x, dy, a);
        draw_cell_pro(actor.texture, source, dest, origin, actor.rotation, tint, false);
        break;
    case DRAW_VOIDSTAR: {
        Color layer = Fade(HAZARD_C, 0.35f * a);
        for (int k = 0; k < 3; k++)
            draw_sprite_rotated(tex_voidstar, 0, 0, (int32_t)x, (int32_t)dy, 128, 128,
                                actor.rotation + 120.0f * (float)k, s, layer);
        break;
    }
    case DRAW_WARP_COIL:
        draw_sprite_rotated(tex_64x, 960, 0, (int32_t)x, (int32_t)dy, 64, 64, actor.rotation, s, Fade(WHITE_C, a));
        break;
    default:
        draw_cell_pro(actor.texture, source, dest, origin, actor.rotation, tint, false);
        break;
    }
}
