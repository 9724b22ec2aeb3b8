// flow.cpp -- start-up, the screen flow and the fixed-rate frame step
//
// NOTES: every loop in the game, this file's and every modal menu's, advances
// the world only by calling frame_step(). The world runs whole ticks at 60 per
// second of real time: a frame owes world_speed ticks per 60th of a second it
// took, and the fraction left over is carried to the next frame, so the game
// keeps time at any display rate and slows smoothly when world_speed falls.
#include "shell/game_state.h"

#include <math.h>     // Required for: fmod(), sin()
#include <stdlib.h>   // Required for: atexit()

#include "actors/actor.h"
#include "audio/audio.h"
#include "battle/crew.h"
#include "galaxy/world.h"
#include "menus/menu.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/platform.h"
#include "shell/screens.h"

static_assert(RAYLIB_VERSION_MAJOR == 4 && RAYLIB_VERSION_MINOR == 5, "the game is written for raylib 4.5");

GameState game;
float anim_phase[16];
RenderTexture2D scene_target;
RenderTexture2D post_target;
float screen_aspect;
Vector2 screen_size;

static const float TICK_SECONDS = 0.016666668f;   // the f32 nearest to 1/60

// Shared phases: which slot, its step per tick, where it wraps, and whether
// the wrap happens at the limit itself or only above it.
struct PhaseRule { int slot; double step; float limit; bool wrap_at_limit; };

static const PhaseRule phase_rules[] = {
    {  4, 4.0, 360.0f, false },   // menu item pulse, selected-node marker
    {  8, 0.1,  32.0f, false },   // scrolling stripes
    { 10, 0.5, 360.0f, true  },   // star background
    { 11, 6.0, 360.0f, true  },   // battle screen
    { 15, 0.5, 360.0f, true  },   // actor and map drawing
};

void reset_shell_state()
{
    game.screen = SCREEN_TITLE;
    game.tutorial = 0;
    game.play_over = 0;
    game.ending_started = 0;
    game.crt_enabled = 1;
    game.fade_color = Color{ 0, 0, 0, 255 };
    game.fade_alpha = 0.0f;
    game.fade_step = 0.0f;
    game.world_speed = 1.0f;
    game.world_speed_step = 0.0f;
    game.mosaic = 0.0f;
    game.mosaic_step = 0.0f;
    game.refusal_pulse = 0.0f;
    game.frame_ratio = 1.0f;
    game.tick_carry = 0.0f;
    game.ticks_this_frame = 0;
    game.escape_seen = 0;
    for (float &phase : anim_phase) phase = 1.0f;
}

static const double LATE_PICTURES_SHARE = 0.004;   // seconds of a frame the late pictures may take

// Files the browser page fetched after start-up, now in place (on the desktop never called):
// the sounds, and the pictures for a few milliseconds; answers whether more pictures may wait.
// The map's background is composed once its nebula is in.
static bool load_late_arrivals()
{
    load_late_sounds();
    bool nebula_before = tex_stars.id != 0;
    bool more = load_late_pictures(LATE_PICTURES_SHARE);
    if (!nebula_before && tex_stars.id != 0) compose_galaxy_background();
    return more;
}

void startup()
{
    platform_mark("startUp");
    open_game_window("ZORVANTIS v3.00");
    scene_target = LoadRenderTexture(1280, 1024);
    post_target = LoadRenderTexture(1280, 1024);
    screen_aspect = 1.25f;
    screen_size = Vector2{ (float)PICTURE_WIDTH, (float)PICTURE_HEIGHT };   // the shaders' pixels are the picture's
    platform_mark("window");
    InitAudioDevice();
    platform_mark("audioDevice");
    HideCursor();
    SetExitKey(KEY_NULL);

    game.log_level = 1;
    open_log();

    load_textures();
    compose_galaxy_background();
    platform_mark("pictures");
    load_fonts();
    load_shaders();
    platform_mark("fontsShaders");
    load_sounds();
    platform_mark("sounds");
    set_late_files_handler(load_late_arrivals);
    init_sprite_anims();

    log_message(LV_ERROR, "Gamepad name = %s\n", GetGamepadName(0));
    log_message(LV_ERROR, "Axis count   = %d\n", GetGamepadAxisCount(0));
    atexit(shutdown);
}

// Step the fade towards its end; reaching either end pins it and stops the ramp.
static void step_ramp(float *value, float *step)
{
    if (*step == 0.0f) return;
    float v = *value + *step;
    if (v >= 1.0f) { *value = 1.0f; *step = 0.0f; }
    else if (v <= 0.0f) { *value = 0.0f; *step = 0.0f; }
    else *value = v;
}

static void step_mosaic()
{
    if (game.refusal_pulse != 0.0f) {
        double p = game.refusal_pulse;
        game.mosaic = (float)(0.25 * sin(p * 180.0 * 0.017453293 + 90.0));
        p += 0.03;
        game.refusal_pulse = p >= 1.0 ? 0.0f : (float)p;
        return;
    }
    step_ramp(&game.mosaic, &game.mosaic_step);
}

static void step_phases()
{
    for (const PhaseRule &rule : phase_rules) {
        float v = (float)((double)anim_phase[rule.slot] + rule.step);
        bool wraps = rule.wrap_at_limit ? v >= rule.limit : v > rule.limit;
        if (wraps) v -= rule.limit;
        anim_phase[rule.slot] = v;
    }
}

void tick_timers()
{
    if (game.follow_ship != -1) laggy_cam(game.follow_ship);
    ease_zoom();
    step_sprite_anims();
    step_ramp(&game.fade_alpha, &game.fade_step);
    step_mosaic();
    step_ramp(&game.world_speed, &game.world_speed_step);
    step_phases();
}

void start_ending()
{
    game.ending_started = 1;
    game.fade_color = Color{ 0, 0, 0, 255 };
    game.fade_alpha = 0.0f;
    game.fade_step = 0.007f;
    game.world_speed = 1.0f;
    game.world_speed_step = -0.005f;
    game.mosaic = 0.0f;
    game.mosaic_step = 0.007f;
    play_sound(SND_ENDING_1);
    play_sound(SND_ENDING_2);
}

static void end_of_play_test()
{
    int32_t crew = count_crew(0);
    if (crew == 0 && game.ending_started == 0) start_ending();
    if (game.ending_started == 1 && (double)game.mosaic > 0.8) {
        settle_battle_at_end_of_play();
        game.play_over = 1;
    }
    if (game.escape_seen) game.play_over = 1;
}

void world_tick()
{
    read_input();
    tick_timers();
    update_text_boxes();
    update_chains();
    animate_menus();
    if (game.screen == SCREEN_PLAY) {
        animate_galaxy();
        battle_step();
    }
    if (game.screen >= SCREEN_PLAY) count_active_crews();
    update_shader_uniforms();
    if (game.play_over == 0 && game.screen >= SCREEN_PLAY) {
        if (game.screen == SCREEN_PLAY) end_of_play_test();
        roll_counters();
    }
    update_actors();
}

static void run_ticks()
{
    float dt = in_frame_time();
    float owed;
    if ((double)game.frame_ratio > 0.01) {
        game.frame_ratio = dt / TICK_SECONDS;
        owed = game.world_speed * game.frame_ratio + game.tick_carry;
    } else {
        game.frame_ratio = 1.0f;
        owed = game.world_speed + game.tick_carry;
    }
    game.ticks_this_frame = (int32_t)owed;
    game.tick_carry = (float)fmod((double)owed, 1.0);
    for (int32_t i = 0; i < game.ticks_this_frame; i++) world_tick();
    if (game.ticks_this_frame > 0) game.escape_seen = 0;   // the ticks have answered it
    if (game.tutorial == 1) tutorial_step();
}

void frame_step()
{
    input_begin_frame();
    if (in_window_should_close()) quit_game();
    game.mouse = in_mouse_position();
    read_frame_keys();

    if (in_key_pressed(KEY_F10)) {
        if (IsWindowState(FLAG_VSYNC_HINT)) ClearWindowState(FLAG_VSYNC_HINT);
        else SetWindowState(FLAG_VSYNC_HINT);
    }
    if (in_key_pressed(KEY_F2)) game.crt_enabled = 1 - game.crt_enabled;
    if (in_key_pressed(KEY_F3)) toggle_fullscreen();

    run_ticks();
    draw_frame();
    update_music();
    frame_observed();
}

enum { TITLE_MENU = 30, CHOICE_START = 0, CHOICE_TUTORIAL = 1, CHOICE_EXIT = 2 };

void run_screens()
{
    for (;;) {
        new_game();
        fade_out_all_music();

        open_menu(TITLE_MENU);
        int32_t choice = wait_menu_choice(TITLE_MENU);
        play_sound(SND_MENU_CHOICE);
        close_menu(TITLE_MENU);

        game.fade_color = Color{ 0, 0, 0, 255 };
        game.fade_alpha = 0.0f;
        game.fade_step = 0.04f;
        while (game.fade_alpha < 1.0f) frame_step();

        log_message(LV_TRACE, "MAIN MENU RESULT = %d", choice);
        if (choice == CHOICE_EXIT) return;
        // In the browser the map's pictures come after the title: play begins once they are in.
        while (map_pictures_coming()) frame_step();
        if (choice == CHOICE_TUTORIAL) {
            game.tutorial = 1;
            setup_tutorial();
        } else {
            game.tutorial = 0;
        }

        game.screen = SCREEN_PLAY;
        rewind_music(0);
        fade_music_in(0);
        game.fade_color = Color{ 0, 0, 0, 255 };
        game.fade_alpha = 1.0f;
        game.fade_step = -0.04f;
        while (game.fade_alpha > 0.0f) frame_step();
        game.fade_alpha = 0.0f;
        game.fade_step = 0.0f;
        play_sound(SND_PLAY_START);

        while (game.play_over == 0) {
            map_input();
            frame_step();
        }
        summary_screen();
    }
}
