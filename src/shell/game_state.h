// game_state.h -- the single game state record and the shell's run-wide values.
//
// NOTES: one record for the whole run, reset in place by the new-game set-up.
// Each subsystem keeps its fields in its own section below.
#pragma once

#include <stdint.h>   // Required for: int32_t, uint8_t
#include <stdio.h>    // Required for: FILE

#include "raylib.h"

enum Screen { SCREEN_TITLE = 0, SCREEN_PLAY = 2, SCREEN_SUMMARY = 3 };

struct GameState {
    // --- shell: screen flow, ramps, tick bookkeeping ---
    int32_t screen;            // 0 title, 2 play, 3 summary
    uint8_t tutorial;          // 1 while the tutorial galaxy is played
    uint8_t play_over;         // ends the play loop
    uint8_t ending_started;    // the win/loss ending sequence has begun
    uint8_t crt_enabled;       // final copy goes through the CRT shader (F2)
    Color fade_color;          // colour of the full-screen fade
    float fade_alpha;          // 0 clear .. 1 covered
    float fade_step;           // added per tick; 0 = idle
    float world_speed;         // ticks owed per 60th of a second
    float world_speed_step;
    float mosaic;              // mosaic amount of the post pass
    float mosaic_step;
    float refusal_pulse;       // 0..1 progress of the refusal pulse; 0 = idle
    float frame_ratio;         // last frame's length in 60ths of a second
    float tick_carry;          // fractional tick owed to the next frame
    int32_t ticks_this_frame;  // ticks run by the current frame
    uint8_t escape_seen;       // Escape was down on a frame since the last tick
    Vector2 mouse;             // picture pixels (1280 by 1024, whatever the window), read once per frame

    // --- event log ---
    int32_t log_level;         // messages above this level are not written
    FILE *log_file;            // null when the log could not be opened

    // --- galaxy ---
    float wanted_zoom;         // zoom the camera eases towards, 0.5..1.5
    int32_t stat_turns;
    int32_t stat_money_spent;
    int32_t stat_deliveries;
    int32_t stat_battles_won;
    int32_t stat_battles_lost;
    int32_t stat_crew_killed;
    int32_t banner;            // status banner during a turn: 0 none, 1..4
    int32_t fuzz_offline;      // patrol scanners off while an artifact pulses
    int32_t slow_move;         // the running movement animation is a slow one
    int32_t respawn_pending;   // 1 = create a patrol at the next arrival check; -1 none
    int32_t retreat_ship;      // ship sent away after the next map input; -1 none
    int32_t follow_ship;       // ship the camera follows; -1 free camera
    int32_t travel_dest;       // destination of a running journey; -1 none
    int32_t pending_event;     // arrival event to handle next; 0 none
    int32_t pass_time_requested;
    int32_t path_valid;        // a path to selected_node is shown
    int32_t click_latch;       // a consumed left click, until release
    int32_t selected_node;     // -1 none
    int32_t path_dest;         // destination of the shown path; -1 none
    int32_t active_menu;       // menu slot being shown; -1 none
    int32_t event_timer;       // turns until the next random event attempt
    int32_t respawn_timer;     // turns until the next missing-patrol check
    int32_t fuzz_level;        // 0..3
    int32_t wanted_turns;      // turns every patrol attacks the player
    int32_t savings;           // won above 74999
    int32_t money;             // money on hand
    int32_t cargo_carried;     // sum of the player ship's cargo
    int32_t crew_capacity;     // at most 6
    int32_t cargo_capacity;    // at most 20
    int32_t engine_level;      // 0 or 1
    int32_t scanner_level;     // 0 none, 1 basic, 2 advanced
    float move_progress;       // 0..1 of the running movement animation
    float banner_progress;     // 0..1 fade of the status banner
    float wanted_alpha;        // opacity of the WANTED sign
    int32_t shown_savings;     // HUD values rolled towards savings and money
    int32_t shown_money;

    // --- menus ---
    uint8_t menu_modal;        // set while wait_menu_choice waits for a click
    int32_t hovered_item;      // item of the modal menu under the mouse; -1 none
    int32_t hovered_button;    // screen button under the mouse; -1 none

    // --- battle ---
    int32_t team_damage[2];    // damage dealt this battle: [0] by the player's crew, [1] by the patrol's
    int32_t battle_result;     // -1 undecided, 0 the player won, 1 the player lost
    int32_t battle_opponent;   // ship slot of the patrol being fought; -1 none
    int32_t idle_ticks;        // ticks counted while nobody has shots left
    int32_t battle_timer;      // 0 no battle, 1 fighting, then counts through the ending
    int32_t line_up[2][8];     // actor slots of the two crews, [0] player's; -1 empty
    float battle_fade;         // 0..1 opacity of the battle screen

    // --- presentation ---
    int32_t savings_roll;      // part of savings - shown_savings still to roll in
    int32_t money_roll;        // part of money - shown_money still to roll in
};

extern GameState game;

// Shared animation phases, advanced once per tick; drawing code reads them.
extern float anim_phase[16];

// Render targets and screen constants created at start-up.
extern RenderTexture2D scene_target;
extern RenderTexture2D post_target;
extern float screen_aspect;   // 1280/1024, the mosaic shader's aspect
extern Vector2 screen_size;   // the picture's size in pixels (the shaders' "size" uniform)

// Screen flow and frame step (shell/flow.cpp).
void startup();               // window, targets, audio, log, assets, exit handler
void run_screens();           // returns only when the player chooses EXIT
void frame_step();            // one displayed frame: hot keys, ticks, draw, music
void world_tick();            // one fixed 1/60 s tick
void tick_timers();           // camera, sprite animations, ramps, phases
void start_ending();          // darken, mosaic and slow the world to a stop
void reset_shell_state();     // shell fields and phases to their new-game values
