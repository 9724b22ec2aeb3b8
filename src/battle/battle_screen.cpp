// battle_screen.cpp -- the band across the screen where the two crews face each other
//
// NOTES: drawn in the world pass, but it leaves the camera mode for good: the
// actors drawn after it in the same frame land in window coordinates, which is
// what puts the crews on the band. The crews slide with battle_fade and are
// left alone once it is exactly 1.0, so they keep the last places a fading
// frame gave them.
#include "battle/crew.h"

#include <stdio.h>    // Required for: snprintf()

#include "actors/actor.h"
#include "galaxy/random.h"               // Required for: polar_offset()
#include "galaxy/world.h"
#include "menus/draw_helpers.h"
#include "presentation/presentation.h"   // Required for: remap_safe()
#include "shell/assets.h"
#include "shell/game_state.h"

// Crew places: x at f = 1 and at f = 0 for place 0, and the step per place.
struct CrewPlace { float shown_x; float shown_step; float away_x; float away_step; };

static const CrewPlace crew_places[2] = {
    {  780.0f,  75.0f, 1280.0f,  300.0f },   // the player's crew, on the right
    {  500.0f, -75.0f,    0.0f, -300.0f },   // the patrol's crew, on the left
};
static const float CREW_Y = 824.0f;

// The band and its stripes.
static const Color BAND_COLOR    = { 0, 121, 241, 255 };
static const Color STRIPES_COLOR = { 246, 101, 125, 255 };
static const float BAND_ALPHA = 0.75f;

// The result texts, their halo and text colours.
struct ResultText { const char *text; Color halo; Color color; };

static const ResultText result_texts[2] = {
    { "Y O U   W I N",   { 0, 121, 241, 255 }, { 253, 249, 0, 255 } },
    { "Y O U   L O S E", { 0, 0, 0, 255 },      { 255, 255, 255, 255 } },
};
enum { HALO_COPIES = 8, HALO_STEP = 44, HALO_RADIUS = 10 };
static const float RESULT_Y = 624.0f;
static const float HEADER_Y = 550.0f;

float battle_place_x(int32_t side, int32_t k, float f)
{
    const CrewPlace &p = crew_places[side & 1];
    return remap_safe(f, 1.0f, 0.0f, p.shown_x + p.shown_step * (float)k, p.away_x + p.away_step * (float)k);
}

static void place_crews(float f)
{
    for (int32_t side = 0; side < 2; side++) {
        for (int32_t k = 0; k < 8; k++) {
            int32_t slot = game.line_up[side][k];
            if ((uint32_t)slot >= MAX_ACTORS) continue;
            Actor &a = actors[slot];
            a.texture = tex_crew;
            a.shown = 1;
            a.x = battle_place_x(side, k, f);
            a.y = CREW_Y;
        }
    }
}

static void draw_band(float f)
{
    BeginShaderMode(edge_fade_shader);
    DrawRectangle(0, 604, 1280, 260, Fade(BAND_COLOR, BAND_ALPHA * f));
    draw_sprite_rotated(tex_stripes, (int32_t)anim_phase[8], 0, 0, 704, 1280, 160, 0.0f, 2.0f,
                        Fade(STRIPES_COLOR, f * BAND_ALPHA * BAND_ALPHA));
    EndShaderMode();
}

static void draw_result(float f, float size)
{
    if (game.battle_result != 0 && game.battle_result != 1) return;
    const ResultText &r = result_texts[game.battle_result];
    // Eight copies 44 degrees apart leave a gap in the ring that turns with the phase.
    for (int32_t j = 0; j < HALO_COPIES; j++) {
        Vector2 o = polar_offset((float)(HALO_STEP * j) + anim_phase[11], (float)HALO_RADIUS);
        draw_text_centered(r.text, 640.0f + o.x, RESULT_Y + o.y, menu_font, Fade(r.halo, 0.35f * f), 3,
                           (int32_t)size);
    }
    draw_text_centered_screen(r.text, RESULT_Y, menu_font, Fade(r.color, f), 3.0f, size);
}

// Called by draw_frame in the world pass while a battle runs.
void draw_battle_screen()
{
    float f = game.battle_fade;
    float size = remap_safe(f, 0.0f, 1.0f, 150.0f, 3.0f);   // letters spread as the screen fades
    EndMode2D();
    draw_band(f);

    char header[NAME_LEN + 32];
    int32_t opp = game.battle_opponent;
    snprintf(header, sizeof header, "%s VERSUS VEZ ODIDE DARO", (uint32_t)opp < MAX_SHIPS ? ships[opp].name : "");
    draw_text_centered_screen(header, HEADER_Y, menu_font, Fade(WHITE, f), 3.0f, 3.0f);

    if (f != 1.0f) place_crews(f);
    draw_result(f, size);
}
