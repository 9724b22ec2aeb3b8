// render.cpp -- one frame: the world under the camera, the screen layers, post-processing, the copy to the window
//
// NOTES: everything is drawn into scene_target first, so the mosaic and the CRT
// pass see the finished picture, pointer included. The scene's alpha ends up
// below 1 wherever translucent layers were blended (the nebula, the galaxy
// rectangle), so the whole-picture copies overwrite their target instead of
// blending: blended, they would mix in whatever the target held before (the
// picture under the mosaic, a stale back buffer) and leave ghosts. The fade rectangle sits
// between the tutorial boxes and the menus: a fade to black hides the world and
// the title, but a closing menu, the HUD and the pointer stay on top of it.
// The actor order is re-sorted in place every frame; nothing is allocated.
#include "presentation/presentation.h"

#include "rlgl.h"     // Required for: rlSetBlendFactors(), RL_ONE, RL_ZERO, RL_FUNC_ADD

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/world.h"
#include "menus/menu.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "shell/screens.h"

static const Color BLACK_C = { 0, 0, 0, 255 };
static const Color WHITE_C = { 255, 255, 255, 255 };
static const float POINTER_SCALE = 4.0f;
static const Vector2 POINTER_HOT_SPOT = { 4.0f, 4.0f };   // one texel in, at scale 4

DrawPair draw_order[DRAW_ORDER_SIZE];
float wave_time;
bool lean_drawing = true;
static bool scene_filter_point = true;   // render textures start unfiltered

static void swap_pairs(int32_t a, int32_t b)
{
    DrawPair t = draw_order[a];
    draw_order[a] = draw_order[b];
    draw_order[b] = t;
}

// Quicksort by key with the middle entry as pivot; pairs move as units.
// Recurses on the left part and loops on the right one.
void sort_draw_order(int32_t left, int32_t right)
{
    if (left < 0 || right >= DRAW_ORDER_SIZE) return;
    while (left < right) {
        if (right == left + 1) {
            if (draw_order[left].key > draw_order[right].key) swap_pairs(left, right);
            return;
        }
        swap_pairs((left + right) / 2, right);
        int32_t pivot = draw_order[right].key;
        int32_t i = left, j = right - 1;
        for (;;) {
            if (draw_order[i].key <= pivot) {
                if (i > j) break;
                i += 1;
                continue;
            }
            if (i <= j && draw_order[j].key > pivot) {
                j -= 1;
                while (j >= i && draw_order[j].key > pivot) j -= 1;
            }
            if (i >= j) break;
            swap_pairs(i, j);
        }
        swap_pairs(i, right);
        sort_draw_order(left, i - 1);
        left = i + 1;
    }
}

void update_shader_uniforms()
{
    wave_time += in_frame_time();
    SetShaderValue(wave_shader, wave_loc_time, &wave_time, SHADER_UNIFORM_FLOAT);
    float block = (float)((double)game.mosaic * 0.05);
    SetShaderValue(mosaic_shader, mosaic_loc_size, &block, SHADER_UNIFORM_FLOAT);
}

// Whole-picture copies replace the target's pixels, alpha and all.
static void begin_overwrite()
{
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
}

// Each plain copy between render textures flips the picture, so two of them
// leave scene_target upright with the mosaic applied.
void mosaic_pass()
{
    BeginTextureMode(post_target);
    begin_overwrite();
    BeginShaderMode(mosaic_shader);
    DrawTexture(scene_target.texture, 0, 0, WHITE_C);
    EndShaderMode();
    EndBlendMode();
    EndTextureMode();

    BeginTextureMode(scene_target);
    begin_overwrite();
    DrawTexture(post_target.texture, 0, 0, WHITE_C);
    EndBlendMode();
    EndTextureMode();
}

static void draw_world()
{
    draw_galaxy_background();
    draw_links();
    draw_nodes_and_ships();
    if (game.battle_timer != 0) draw_battle_screen();
    fill_draw_order();
    sort_draw_order(0, DRAW_ORDER_SIZE - 1);
    draw_actors();
}

static void draw_screen_layers()
{
    if (game.screen == SCREEN_TITLE) draw_title();
    else if (game.screen == SCREEN_SUMMARY) draw_summary();

    for (int32_t slot = 0; slot < MAX_TEXT_BOXES; slot++)
        if (text_boxes[slot].active) draw_text_box(slot);

    if (game.fade_alpha != 0.0f) DrawRectangle(0, 0, 1280, 1024, Fade(game.fade_color, game.fade_alpha));

    for (int32_t slot = 0; slot < MENU_SLOTS; slot++)
        if (menus[slot].visible) draw_menu(slot);

    if (game.screen == SCREEN_PLAY && game.play_over == 0) {
        draw_hud();
        if (game.banner != 0) draw_status_banner();
        // The HUD and banner hand the camera back; buttons and the pointer are
        // window-placed, so leave it again.
        EndMode2D();
        for (int32_t slot = 0; slot < BUTTON_SLOTS; slot++)
            if (buttons[slot].active) draw_button(slot);
    }

    Vector2 at = { game.mouse.x - POINTER_HOT_SPOT.x, game.mouse.y - POINTER_HOT_SPOT.y };
    DrawTextureEx(tex_mouse_pointer, at, 0.0f, POINTER_SCALE, WHITE_C);
}

// The picture goes to the largest 5:4 rectangle the window holds, black
// bars around it. Whole-number scales copy texel for texel; any other scale
// is filtered, so no row or column of the picture drops out. The frame
// benchmark ends its reference frame with it too.
void present_scene()
{
    Rectangle dest = picture_rect(GetScreenWidth(), GetScreenHeight());
    bool whole = picture_scale_whole(dest);
    if (whole != scene_filter_point) {
        SetTextureFilter(scene_target.texture, whole ? TEXTURE_FILTER_POINT : TEXTURE_FILTER_BILINEAR);
        scene_filter_point = whole;
    }
    if (dest.x > 0.0f || dest.y > 0.0f) ClearBackground(BLACK_C);
    // A render texture is stored upside down; the negative height turns it upright.
    Rectangle source = { 0.0f, 0.0f, (float)scene_target.texture.width, (float)-scene_target.texture.height };
    begin_overwrite();
    if (game.crt_enabled) BeginShaderMode(crt_shader);
    DrawTexturePro(scene_target.texture, source, dest, Vector2{ 0.0f, 0.0f }, 0.0f, WHITE_C);
    if (game.crt_enabled) EndShaderMode();
    EndBlendMode();
}

void draw_frame()
{
    BeginDrawing();
    BeginTextureMode(scene_target);
    ClearBackground(BLACK_C);
    clamp_camera();
    BeginMode2D(camera);
    if (game.screen != SCREEN_TITLE) draw_world();
    draw_chains();
    EndMode2D();
    draw_screen_layers();
    EndTextureMode();
    if (game.mosaic > 0.0f) mosaic_pass();
    present_scene();
    EndDrawing();
}
