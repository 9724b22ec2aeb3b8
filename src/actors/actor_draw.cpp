// actor_draw.cpp -- every visible actor, drawn in order of its ground position
//
// NOTES: the sort key is the ground y, not the height, so a shot flying high
// over a crew member lower on the screen still passes behind it. A flickering
// actor takes a new random opacity every frame; that draws from the game's one
// generator, as every other random choice does. Sparks, drawn through the wave
// shader with the same settings, share one shader pass while they follow each
// other in the order: a wreck's trail is hundreds of them. Cells are drawn
// through draw_cell_pro, which covers only their visible part.
#include "actors/actor.h"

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

static void draw_one(int32_t slot, bool wave_pass_open);

void draw_actors()
{
    bool wave_pass_open = false;
    for (const DrawPair &entry : draw_order) {
        int32_t slot = entry.actor;
        if (slot < 0 || slot >= MAX_ACTORS) continue;
        if (!actors[slot].in_use || !actors[slot].shown) continue;
        bool wave = actors[slot].draw_type == DRAW_WAVE;
        if (wave && !wave_pass_open) {
            set_wave_uniforms();
            BeginShaderMode(wave_shader);
        }
        if (!wave && wave_pass_open) EndShaderMode();
        wave_pass_open = wave;
        draw_one(slot, wave_pass_open);
    }
    if (wave_pass_open) EndShaderMode();
}

static void draw_fire_layers(int32_t x, int32_t y, float rotation, float s, float a)
{
    float ph = anim_phase[15];
    Color strong = Fade(WHITE_C, 0.3f * a), faint = Fade(WHITE_C, 0.2f * a);
    BeginBlendMode(BLEND_ADDITIVE);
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
    EndBlendMode();
}

// The bar grows upwards 3 pixels per step of 10 health. Health above 100 or
// below 0 is held to the ends of the colour table and to no bar.
static void draw_health_bar(const Actor &actor, float x, float dy, float a)
{
    int32_t steps = (int32_t)remap_safe((float)actor.health, 0.0f, 90.0f, 0.0f, 9.0f);
    int32_t band = (int32_t)remap_safe((float)actor.health, 0.0f, 90.0f, 0.0f, 3.4f);
    if (steps < 0) steps = 0;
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
    draw_one(slot, false);
}

// One actor; a spark inside an open wave pass skips its own shader set-up.
static void draw_one(int32_t slot, bool wave_pass_open)
{
    const Actor &actor = actors[slot];
    int32_t w = actor.cell_w, h = actor.cell_h;
    float s = actor.scale;
    Rectangle source = { (float)(actor.cell_x * w), (float)(actor.cell_y * h),
                         (float)w * (actor.flip ? -1.0f : 1.0f), (float)h };
    float x = actor.x;
    float dy = actor.y - (float)h * s * 0.5f - actor.z + s * actor.y_offset;
    Rectangle dest = { x, dy, (float)w * s, (float)h * s };
    Vector2 origin = { (float)(w / 2) * s, (float)(h / 2) * s };
    float a = actor.alpha;
    if (actor.flicker) a = ((float)random_int(500) / 1000.0f + 0.25f) * actor.alpha;
    Color tint = Fade(actor.tint, a);

    switch (actor.draw_type) {
    case DRAW_WAVE:
        if (wave_pass_open) {
            draw_cell_pro(actor.texture, source, dest, origin, actor.rotation, tint, true);
            break;
        }
        set_wave_uniforms();
        BeginShaderMode(wave_shader);
        draw_cell_pro(actor.texture, source, dest, origin, actor.rotation, tint, true);
        EndShaderMode();
        break;
    case DRAW_AURA: {
        Color glow = Fade(actor.tint, a * 0.15f);
        BeginBlendMode(BLEND_ADDITIVE);
        for (const Vector2 &off : aura_offsets) {
            Rectangle shifted = { dest.x + off.x, dest.y + off.y, dest.width, dest.height };
            draw_cell_pro(actor.texture, source, shifted, origin, actor.rotation, glow, false);
        }
        EndBlendMode();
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
