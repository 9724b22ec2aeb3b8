// map_draw.cpp -- the galaxy in world space, the play screen's HUD and banner, and the galaxy's per-tick animation
//
// NOTES: the star field is four parallax layers over one texture, so it needs
// no sorting and batches into a few draw calls; glowing stars get two extra
// additive quads. The view shows a sixteenth of the world at zoom 1, so stars
// wholly outside it are not sent, nor are nodes and ships far outside it (their
// ships' draw_pos is still kept up to date): the picture is the same and the
// driver is spared thousands of quads a frame. The drawing reads the world and writes only each ship's
// draw_pos (where a move will start from). animate_galaxy is the one place
// that moves the map's animation state forward, once per tick.
// The nebula and the translucent galaxy rectangle over it cover every pixel of
// the view, and neither ever changes: they are blended once at start-up, texel
// for texel, into a texture of the nebula's size, which each frame copies over
// the cleared picture through the nebula's own quad. Every pixel samples the
// same texel as before and gets the very values the two blends gave it, for
// one unblended pass instead of two blended ones.
#include "galaxy/world.h"

#include <math.h>     // Required for: sinf(), fabs(), fminf(), fmaxf()
#include <stdio.h>    // Required for: snprintf()

#include "rlgl.h"     // Required for: rlSetBlendFactors(), RL_ONE, RL_ZERO, RL_FUNC_ADD

#include "menus/draw_helpers.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "shell/log.h"
#include "shell/platform.h"

static const Color YELLOW_C  = { 253, 249,   0, 255 };
static const Color WHITE_C   = { 255, 255, 255, 255 };
static const Color BLACK_C   = {   0,   0,   0, 255 };
static const Color GALAXY_C  = {   0, 121, 241, 255 };   // the galaxy rectangle over the nebula
static const Color HAZARD_C  = { 255, 109, 194, 255 };   // voidstar layers, WANTED stripe
static const Color MONEY_C   = {  22, 230, 255, 255 };   // ON HAND figure

static const Color cargo_colors[4] = {
    { 246, 101, 125, 255 },   // POIDS
    { 255, 208,  39, 255 },   // BIPEDS
    {  95, 238, 216, 255 },   // CATGIRLS
    { 116,  92, 237, 255 },   // OOZE
};

static const Color crew_colors[4] = {
    { 255, 140,   1, 255 },   // GLOAMER
    {   0, 147, 231, 255 },   // PSYCHOCAT
    { 171, 214,   0, 255 },   // LUVBOT
    { 234,  51, 255, 255 },   // SIREN
};

static const Color fuzz_colors[4] = {
    {   0, 158,  47, 255 },   // LOW FUZZ
    { 255, 208,  39, 255 },   // MEDIUM FUZZ
    { 255, 140,   1, 255 },   // HIGH FUZZ
    { 246, 101, 125, 255 },   // HOT FUZZ
};

static const Color star_tints[4] = {
    { 255, 255, 255, 255 },
    {   0, 121, 241, 255 },
    {  22, 230, 255, 255 },
    {  25, 113, 180, 255 },
};

// Star layers, back to front: share of the 1280 stars drawn, opacity, size, parallax.
struct StarLayer { float share, opacity, size, parallax; };

static const StarLayer star_layers[STAR_LAYERS] = {
    { 1.0f, 0.38f, 0.7f, 0.8f },
    { 0.8f, 0.58f, 0.8f, 0.6f },
    { 0.5f, 0.74f, 0.9f, 0.3f },
    { 0.3f, 1.00f, 1.0f, 0.0f },
};

// Status banners by `banner` number; 0 and anything else shows none.
struct Banner { const char *text; Color color; bool fuzz_colored; };

static const Banner banners[5] = {
    { nullptr,                      {   0,   0,   0, 255 }, false },
    { "VOIDSTAR ON THE MOVE",       { 255, 109, 194, 255 }, false },
    { "WARP COIL ON THE MOVE",      {   0, 158,  47, 255 }, false },
    { "PASSING TIME",               { 255, 140,   1, 255 }, false },
    { "PATROL SHIP LEAVING SYSTEM", {   0,   0,   0, 255 }, true  },
};

// tex_8x cells on row 0.
enum { CELL_CARGO = 64, CELL_WANTS = 112, CELL_OFFERS = 120 };
enum { ORBIT_RADIUS = 80, SCANNER_RANGE = 1279 };

Star stars[STAR_LAYERS][STARS_PER_LAYER];

static int32_t layer_star_count(int32_t layer)
{
    return (int32_t)((float)STARS_PER_LAYER * star_layers[layer].share);
}

// Where a star of a layer is shown: the far layers drift less as the camera moves.
static Vector2 star_shown_pos(const Star &star, int32_t layer)
{
    float p = star_layers[layer].parallax;
    float off_x = 2560.0f - camera.target.x;
    float off_y = 2048.0f - camera.target.y;
    return Vector2{ star.x - p * off_x, star.y - p * off_y };
}

static Color safe_color(const Color *table, int32_t index)
{
    return table[index < 0 || index > 3 ? 0 : index];
}

// The part of the world the camera shows, widened by a margin.
struct ViewBox { float left, top, right, bottom; };

static ViewBox camera_view()
{
    float half_w = 640.0f / camera.zoom, half_h = 512.0f / camera.zoom;
    return ViewBox{ camera.target.x - half_w, camera.target.y - half_h,
                    camera.target.x + half_w, camera.target.y + half_h };
}

// A turned square quad of the given side lies wholly outside the view: it
// would draw no pixel, so it is not sent at all.
static bool quad_off_view(const ViewBox &view, float x, float y, float side)
{
    float r = side * 0.7072f + 1.0f;   // half the diagonal, whatever the turn
    return x + r < view.left || x - r > view.right || y + r < view.top || y - r > view.bottom;
}

// The nebula and the galaxy rectangle, blended over black; nothing until composed.
static RenderTexture2D composed_background;

static void draw_nebula(const Texture2D &texture, Color tint)
{
    draw_sprite_rotated(texture, 0, 0, 1280, 1024, texture.width, texture.height, 0.0f, 9.0f, tint);
}

void compose_galaxy_background()
{
    if (tex_stars.id == 0) return;   // no nebula picture: the frame draws what it has
    if (composed_background.id == 0)
        composed_background = LoadRenderTexture(tex_stars.width, tex_stars.height);
    if (composed_background.id == 0) return;
    float w = (float)tex_stars.width, h = (float)tex_stars.height;
    BeginTextureMode(composed_background);
    ClearBackground(BLACK_C);
    // A render texture's rows run bottom up: the nebula goes in upside down so the
    // result lies in memory as the nebula does, and the frame samples it alike.
    DrawTexturePro(tex_stars, Rectangle{ 0.0f, 0.0f, w, -h }, Rectangle{ 0.0f, 0.0f, w, h }, Vector2{ 0.0f, 0.0f },
                   0.0f, Fade(WHITE_C, 0.75f));
    DrawRectangle(0, 0, (int)w, (int)h, Fade(GALAXY_C, 0.25f));
    EndTextureMode();
}

void draw_galaxy_base()
{
    if (lean_drawing && composed_background.id != 0) {
        // The copy replaces the cleared pixels, alpha and all, as the two blends did.
        rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
        BeginBlendMode(BLEND_CUSTOM);
        draw_nebula(composed_background.texture, WHITE_C);
        EndBlendMode();
    } else {
        draw_nebula(tex_stars, Fade(WHITE_C, 0.75f));
        DrawRectangle(0, 0, 5120, 4096, Fade(GALAXY_C, 0.25f));
    }
}

void draw_galaxy_background()
{
    draw_galaxy_base();
    // The background is a whole screen of fill, the rest of the frame about a
    // thousand small quads: software OpenGL fills the one while the rest is batched.
    if (lean_drawing) platform_start_rasterizing();

    ViewBox view = camera_view();
    float phase = anim_phase[10];
    for (int32_t layer = 0; layer < STAR_LAYERS; layer++) {
        const StarLayer &look = star_layers[layer];
        int32_t count = layer_star_count(layer);
        for (int32_t j = 0; j < count; j++) {
            const Star &star = stars[layer][j];
            Vector2 at = star_shown_pos(star, layer);
            float s = star.scale * look.size;
            if (quad_off_view(view, (float)(int32_t)at.x, (float)(int32_t)at.y, 64.0f * s)) continue;
            float r = (j & 1) ? star.twist + phase : star.twist - phase;
            draw_sprite_rotated(tex_star, 0, 0, (int32_t)at.x, (int32_t)at.y, 64, 64, r, s,
                                Fade(safe_color(star_tints, star.tint), look.opacity));
        }
        BeginBlendMode(BLEND_ADDITIVE);
        for (int32_t j = 0; j < count; j++) {
            const Star &star = stars[layer][j];
            if (star.glow <= 0.0f) continue;
            Vector2 at = star_shown_pos(star, layer);
            float g1 = remap(star.glow, 0.0f, 1.0f, 1.0f, 1.5f);
            float g2 = remap(star.glow, 0.0f, 1.0f, 1.0f, 1.7f);
            float s = star.scale * look.size * g1;
            if (quad_off_view(view, (float)(int32_t)at.x, (float)(int32_t)at.y, 64.0f * s * g2)) continue;
            float r = (j & 1) ? star.twist + phase : star.twist - phase;
            Color tint = Fade(safe_color(star_tints, star.tint), star.glow * 0.5f);
            draw_sprite_rotated(tex_star, 0, 0, (int32_t)at.x, (int32_t)at.y, 64, 64, r, s, tint);
            draw_sprite_rotated(tex_star, 0, 0, (int32_t)at.x, (int32_t)at.y, 64, 64, r, s * g2, tint);
        }
        EndBlendMode();
    }
}

// A link lies on the shown path when its two ends are neighbours in it, either way round.
static bool link_on_shown_path(int32_t a, int32_t b)
{
    for (int32_t k = 0; k + 1 < MAX_NODES && shown_path[k + 1] != -1; k++) {
        int32_t p = shown_path[k], q = shown_path[k + 1];
        if ((p == a && q == b) || (p == b && q == a)) return true;
    }
    return false;
}

// A line of the given thickness between two points lies wholly outside the view.
static bool line_off_view(const ViewBox &view, Vector2 a, Vector2 b, float thick)
{
    float r = thick + 1.0f;
    return fmaxf(a.x, b.x) + r < view.left || fminf(a.x, b.x) - r > view.right ||
           fmaxf(a.y, b.y) + r < view.top || fminf(a.y, b.y) - r > view.bottom;
}

void draw_links()
{
    Color plain = Fade(WHITE_C, 0.1f);
    Color lit = Fade(YELLOW_C, 0.5f);
    ViewBox view = camera_view();
    for (int32_t i = 0; i < MAX_NODES; i++) {
        if (!nodes[i].exists) continue;
        for (int32_t k = 0; k < MAX_LINKS; k++) {
            int32_t j = nodes[i].links[k];
            if (j < 0 || j >= MAX_NODES) continue;
            if (lean_drawing && line_off_view(view, nodes[i].pos, nodes[j].pos, 10.0f)) continue;
            bool lit_up = game.path_valid && link_on_shown_path(i, j);
            DrawLineEx(nodes[i].pos, nodes[j].pos, 10.0f, lit_up ? lit : plain);
        }
    }
}

// Everything drawn for a node or a ship lies within this square about its
// centre: the orbit, the celestial fire's layers, the WANTED sign, the name.
static const float NODE_REACH = 600.0f;

void draw_nodes_and_ships()
{
    ViewBox view = camera_view();
    for (int32_t i = 0; i < MAX_NODES; i++) {
        const Node &node = nodes[i];
        if (!node.exists) continue;
        if (quad_off_view(view, node.pos.x, node.pos.y, NODE_REACH)) {
            // Unseen, but its ships still learn where they stand.
            for (int32_t s = 0; s < MAX_SHIPS; s++)
                if (ships[s].active && ships[s].node == i) draw_ship(i, s, 0.0f, 0.0f);
            continue;
        }
        if (node.planet_sprite > 0)
            draw_sprite_rotated(tex_64x, 64 * node.planet_sprite, 0, (int32_t)node.pos.x, (int32_t)node.pos.y,
                                64, 64, node.spin, 2.0f, WHITE_C);
        bool selected = i == game.selected_node;
        Color c = selected ? YELLOW_C : WHITE_C;
        float d = selected ? 2.0f * sinf(anim_phase[4] * DEG2RAD) : 0.0f;
        DrawRing(node.pos, 0.0f, 10.0f + d, 0.0f, 360.0f, 16, Fade(c, 0.6f));
        DrawRing(node.pos, 13.0f + 2.0f * d, 16.0f + 2.0f * d, 0.0f, 360.0f, 16, Fade(c, 0.6f));
        for (int32_t s = 0; s < MAX_SHIPS; s++)
            if (ships[s].active && ships[s].node == i) draw_ship(i, s, 0.0f, 0.0f);
        draw_node_name(i);
    }
    for (int32_t s = 0; s < MAX_SHIPS; s++)
        if (ships[s].active && ships[s].node == -1) draw_ship(-1, s, ships[s].pos.x, ships[s].pos.y);
}

static void draw_celestial_fire(int32_t x, int32_t y, float a)
{
    float ph = anim_phase[15];
    Color strong = Fade(WHITE_C, 0.3f), faint = Fade(WHITE_C, 0.2f);
    BeginBlendMode(BLEND_ADDITIVE);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, a, 1.0f, strong);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, a + 60.0f, 1.0f, strong);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, a + 120.0f, 1.0f, strong);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, ph, 1.0f, faint);
    draw_sprite_rotated(tex_celestial_b, 0, 0, x, y, 173, 173, 2.0f * ph, 1.0f, faint);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, a + 180.0f, 1.0f, strong);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, a + 240.0f, 1.0f, strong);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, a + 300.0f, 1.0f, strong);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, ph + 180.0f, 1.0f, faint);
    draw_sprite_rotated(tex_celestial_r, 0, 0, x, y, 173, 173, 2.0f * ph + 180.0f, 1.0f, faint);
    EndBlendMode();
}

static void draw_wanted_sign(int32_t x, int32_t y)
{
    float w = game.wanted_alpha;
    draw_sprite_rotated(tex_l_stripe, (int32_t)anim_phase[8], 0, x, y - 90, 128, 32, 0.0f, 2.0f,
                        Fade(HAZARD_C, 0.75f * w));
    draw_text_centered("WANTED", (float)(x + 4), (float)(y - 112), menu_font, Fade(BLACK_C, w), 3, 6);
    draw_text_centered("WANTED", (float)x, (float)(y - 116), menu_font, Fade(WHITE_C, w), 3, 6);
}

void draw_ship(int32_t node, int32_t ship, float x, float y)
{
    if (ship < 0 || ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "draw_ship", ship);
        return;
    }
    if (node < -1 || node >= MAX_NODES) {
        log_message(LV_ERROR, "Node OOB in call to %s. Node = %d", "draw_ship", node);
        return;
    }
    Ship &s = ships[ship];
    float a = s.orbit_angle;
    Vector2 p = { x, y };
    if (node != -1) {
        Vector2 off = polar_offset(a, (float)ORBIT_RADIUS);
        p = Vector2{ nodes[node].pos.x + off.x, nodes[node].pos.y + off.y };
    }
    s.draw_pos = p;
    if (quad_off_view(camera_view(), p.x, p.y, NODE_REACH)) return;
    int32_t px = (int32_t)p.x, py = (int32_t)p.y;

    switch (s.kind) {
    case WARP_COIL:
        draw_sprite_rotated(tex_64x, 960, 0, px, py, 64, 64, 0.0f, 2.0f, WHITE_C);
        break;
    case CELESTIAL_FIRE: {
        Vector2 q = node != -1 ? nodes[node].pos : Vector2{ x, y };
        draw_celestial_fire((int32_t)q.x, (int32_t)q.y, a);
        break;
    }
    case VOIDSTAR: {
        Color tint = Fade(HAZARD_C, 0.35f);
        draw_sprite_rotated(tex_voidstar, 0, 0, px, py, 128, 128, a, 1.0f, tint);
        draw_sprite_rotated(tex_voidstar, 0, 0, px, py, 128, 128, a + 120.0f, 1.0f, tint);
        draw_sprite_rotated(tex_voidstar, 0, 0, px, py, 128, 128, a + 240.0f, 1.0f, tint);
        break;
    }
    default:
        draw_sprite_rotated(tex_32x, 32 * s.sprite, 0, px, py, 32, 32, 0.0f, 3.0f, WHITE_C);
        break;
    }

    if (ship == 0 && (double)game.wanted_alpha > 0.001) draw_wanted_sign(px, py);
}

// A planet's trade is visible with the advanced scanner, within range of the
// basic one, or for a while after the player traded there.
bool cargo_icons_visible(int32_t index)
{
    if (index < 0 || index >= MAX_NODES) return false;
    const Node &node = nodes[index];
    if (node.planet_sprite <= 0) return false;
    if (game.scanner_level == 2) return true;
    if (game.scanner_level == 1) {
        int32_t d = int_distance((int32_t)ships[0].pos.x, (int32_t)ships[0].pos.y,
                                 (int32_t)node.pos.x, (int32_t)node.pos.y);
        if (d <= SCANNER_RANGE) return true;
    }
    return node.intel_turns != 0;
}

void draw_node_name(int32_t node)
{
    if (node < 0 || node >= MAX_NODES) {
        log_message(LV_ERROR, "what OOB in call to %s. What = %d", "draw_node_name", node);
        return;
    }
    const Node &n = nodes[node];
    draw_text_centered(n.name, n.pos.x + 4.0f, n.pos.y + 34.0f, square_font, BLACK_C, 4, 4);
    draw_text_centered(n.name, n.pos.x, n.pos.y + 30.0f, square_font,
                       node == game.selected_node ? YELLOW_C : WHITE_C, 4, 4);
    if (!cargo_icons_visible(node)) return;

    int32_t y = (int32_t)(n.pos.y + 55.0f);
    int32_t offered = n.offered_kind & 3, wanted = n.wanted_kind & 3;
    draw_sprite(tex_8x, CELL_OFFERS, 0, (int32_t)(n.pos.x - 80.0f), y, 8, 8, 4.0f, WHITE_C);
    draw_sprite(tex_8x, CELL_CARGO + 8 * offered, 0, (int32_t)(n.pos.x - 48.0f), y, 8, 8, 4.0f,
                cargo_colors[offered]);
    draw_sprite(tex_8x, CELL_WANTS, 0, (int32_t)(n.pos.x + 16.0f), y, 8, 8, 4.0f, WHITE_C);
    draw_sprite(tex_8x, CELL_CARGO + 8 * wanted, 0, (int32_t)(n.pos.x + 48.0f), y, 8, 8, 4.0f,
                cargo_colors[wanted]);
}

// One row of icons centred on the window, 40 pixels apart.
static void draw_icon_row(const int32_t counts[4], int32_t total, int32_t first_cell, int32_t y,
                          const Color colors[4])
{
    float x = 640.0f - 20.0f * (float)total;
    for (int32_t t = 0; t < 4; t++) {
        for (int32_t k = 0; k < counts[t]; k++) {
            draw_sprite(tex_8x, first_cell + 8 * t, 0, (int32_t)x, y, 8, 8, 4.0f, colors[t]);
            x += 40.0f;
        }
    }
}

// Part of a HUD band: the screen columns from left to right of the band whose
// middle row is at y and which is h texels high, drawn twice the size with the
// band's whole width of 1280 texels centred on the screen's left edge.
static void draw_band_part(int32_t stripe_x, int32_t y, int32_t h, int32_t left, int32_t right, Color tint)
{
    Rectangle source = { (float)(stripe_x + (left + 1280) / 2), 0.0f, (float)((right - left) / 2), (float)h };
    Rectangle dest = { (float)left, (float)(y - h), (float)(right - left), (float)(2 * h) };
    DrawTexturePro(tex_stripes, source, dest, Vector2{ 0.0f, 0.0f }, 0.0f, tint);
}

// The bands fade out towards the screen's sides through the edge-fade shader.
// Its fade is exactly 1 from 30% to 70% of the width (columns 384 to 895), so
// with lean_drawing that middle goes through the plain shader, which software
// OpenGL draws far more cheaply, for the same picture.
static void draw_hud_bands(int32_t stripe_x, Color top, Color bottom)
{
    BeginShaderMode(edge_fade_shader);
    if (!lean_drawing) {
        draw_sprite_rotated(tex_stripes, stripe_x, 0, 0, 10, 1280, 32, 0.0f, 2.0f, top);
        draw_sprite_rotated(tex_stripes, stripe_x, 0, 0, 976, 1280, 36, 0.0f, 2.0f, bottom);
        EndShaderMode();
        return;
    }
    draw_band_part(stripe_x, 10, 32, 0, 384, top);
    draw_band_part(stripe_x, 10, 32, 896, 1280, top);
    draw_band_part(stripe_x, 976, 36, 0, 384, bottom);
    draw_band_part(stripe_x, 976, 36, 896, 1280, bottom);
    EndShaderMode();
    draw_band_part(stripe_x, 10, 32, 384, 896, top);
    draw_band_part(stripe_x, 976, 36, 384, 896, bottom);
}

void draw_hud()
{
    EndMode2D();
    int32_t stripe_x = (int32_t)anim_phase[8];
    Color top = game.fuzz_offline ? BLACK_C : safe_color(fuzz_colors, game.fuzz_level);
    draw_hud_bands(stripe_x, Fade(top, 0.75f), Fade(BLACK_C, 0.75f));

    const char *level = game.fuzz_offline ? "FUZZ OFFLINE" : fuzz_level_names[game.fuzz_level & 3];
    draw_text_right(level, 1274.0f, 14.0f, square_font, BLACK_C, 4, 4);
    draw_text_right(level, 1270.0f, 10.0f, square_font, WHITE_C, 4, 4);

    char line[32];
    snprintf(line, sizeof line, "SAVED: %05d", game.shown_savings);
    draw_text_left(line, 14.0f, 14.0f, square_font, BLACK_C, 4, 4);
    draw_text_left(line, 10.0f, 10.0f, square_font, YELLOW_C, 4, 4);
    snprintf(line, sizeof line, "ON HAND: %05d", game.shown_money);
    draw_text_left(line, 504.0f, 14.0f, square_font, BLACK_C, 4, 4);
    draw_text_left(line, 500.0f, 10.0f, square_font, MONEY_C, 4, 4);

    const Ship &player = ships[0];
    draw_icon_row(player.crew_by_type, player.crew_total, 0, 940, crew_colors);
    int32_t carried = player.cargo[0] + player.cargo[1] + player.cargo[2] + player.cargo[3];
    draw_icon_row(player.cargo, carried, CELL_CARGO, 980, cargo_colors);
    BeginMode2D(camera);
}

// Fades in over the first tenth of the turn animation and out over the last.
float banner_fade()
{
    double progress = game.banner_progress;
    float f = 1.0f;
    if (progress <= 0.1) f = remap(game.banner_progress, 0.0f, 0.1f, 0.0f, 1.0f);
    if (progress >= 0.9) f = remap(game.banner_progress, 0.9f, 1.0f, 1.0f, 0.0f);
    return f;
}

void draw_status_banner()
{
    float f = banner_fade();

    EndMode2D();
    BeginShaderMode(edge_fade_shader);
    if (game.banner >= 1 && game.banner <= 4) {
        const Banner &b = banners[game.banner];
        Color c = b.fuzz_colored ? safe_color(fuzz_colors, game.fuzz_level) : b.color;
        draw_sprite_rotated(tex_stripes, (int32_t)anim_phase[8], 0, 0, 300, 1280, 38, 0.0f, 2.0f,
                            Fade(c, 0.75f * f));
        draw_text_centered_screen(b.text, 276.0f, menu_font, Fade(WHITE_C, f), 3.0f, 3.0f);
    }
    EndShaderMode();
    BeginMode2D(camera);
}

// Step 2 of the galaxy animation: planets spin, artifact pulses grow. Returns
// the pulsing node of this tick, the highest-numbered one, or -1.
static int32_t spin_and_pulse()
{
    int32_t pulsing = -1;
    game.fuzz_offline = 0;
    for (int32_t i = 0; i < MAX_NODES; i++) {
        Node &n = nodes[i];
        if (!n.exists) continue;
        if (n.planet_sprite > 0) n.spin = (float)((double)n.spin + 0.1);
        if (n.pulse_turns != 0) {
            n.pulse_radius += 14.0f;
            if (n.pulse_radius > 5000.0f) n.pulse_radius = 10.0f;
            game.fuzz_offline = 1;
            pulsing = i;
        }
    }
    return pulsing;
}

// Whether a star may still glow: only glow_stars lights them, so with no ring and none
// glowing the next tick has nothing to fade and skips the stars.
static bool stars_glowing = true;

// Stars within 15 units of the pulse ring flare, then fade over about 130 ticks.
static void glow_stars(int32_t pulsing)
{
    if (pulsing < 0 && !stars_glowing) return;
    bool glowing = false;
    int32_t px = 0, py = 0;
    float radius = 0.0f;
    if (pulsing >= 0) {
        px = (int32_t)nodes[pulsing].pos.x;
        py = (int32_t)nodes[pulsing].pos.y;
        radius = nodes[pulsing].pulse_radius;
    }
    // Two units wider than the 15 each side of the ring that flare, so no star near it is missed.
    double inner = (double)radius - 17.0, outer = (double)radius + 17.0;
    double near_in = inner > 0.0 ? inner * inner : 0.0, near_out = outer * outer;
    for (int32_t layer = 0; layer < STAR_LAYERS; layer++) {
        int32_t count = layer_star_count(layer);
        for (int32_t j = 0; j < count; j++) {
            Star &star = stars[layer][j];
            if (pulsing >= 0) {
                Vector2 at = star_shown_pos(star, layer);
                double dx = (double)((int32_t)at.x - px), dy = (double)((int32_t)at.y - py);
                double squared = dx * dx + dy * dy;
                // Most stars lie far from the ring: the square root is taken only near it.
                if (squared >= near_in && squared <= near_out &&
                    fabsf((float)int_distance((int32_t)at.x, (int32_t)at.y, px, py) - radius) < 15.0f) {
                    star.glow = 0.9925f;
                    glowing = true;
                    continue;
                }
            }
            if (star.glow > 0.0f) {
                star.glow -= 0.0075f;
                if (star.glow < 0.0f) star.glow = 0.0f;
                glowing = glowing || star.glow > 0.0f;
            }
        }
    }
    stars_glowing = glowing;
}

void animate_galaxy()
{
    if (game.shown_savings != game.savings) game.savings_roll = game.savings - game.shown_savings;
    if (game.shown_money != game.money) game.money_roll = game.money - game.shown_money;

    int32_t pulsing = spin_and_pulse();

    for (Ship &s : ships)
        if (s.active && s.node >= 0) s.orbit_angle = (float)((double)s.orbit_angle + 0.4);

    if (game.move_progress < 1.0f)
        game.move_progress = (float)((double)game.move_progress + (game.slow_move ? 0.0035 : 0.025));

    if ((double)game.wanted_alpha > 0.001) {
        float w = game.wanted_alpha + (game.wanted_turns != 0 ? 0.01f : -0.01f);
        game.wanted_alpha = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
    }

    glow_stars(pulsing);
}
