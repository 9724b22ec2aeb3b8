// busy_map.h -- the heaviest map the game draws, built the same way for the
// frame benchmark and for the test that its picture survives the fill savings.
#pragma once

#include <stdint.h>

#include "actors/actor.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"
#include "shell/platform.h"

// How many actors of each kind the busy map carries: the trail of a wreck
// (sparks of both sizes it sheds) around a battle's crews, shots and auras.
struct ActorLoad { int32_t count; int32_t draw_type; int32_t cell_x; float scale; float scale_spread; uint8_t flicker; };

inline const ActorLoad busy_actor_load[] = {
    { 150, 1,  1, 1.0f,  1.0f,  1 },   // big sparks of a wreck: wave shader, flicker
    { 150, 1,  1, 0.25f, 0.25f, 1 },   // its small sparks
    {  10, 3,  2, 3.0f,  0.0f,  1 },   // auras: five additive copies
    {  24, 0,  3, 4.0f,  0.0f,  0 },   // shots in flight
    {   6, 0,  1, 3.0f,  0.0f,  0 },   // bodies, the wreck, ship copies
    {  12, 9,  0, 3.0f,  0.0f,  0 },   // crew with health bars
    {   1, 8,  0, 1.0f,  0.0f,  0 },   // celestial fire
    {   1, 11, 0, 1.0f,  0.0f,  0 },   // voidstar copy
    {   1, 12, 0, 2.0f,  0.0f,  0 },   // warp coil copy
};
inline const int BUSY_LOAD_ROWS = (int)(sizeof busy_actor_load / sizeof busy_actor_load[0]);

// A steady 60 frames a second, the pointer resting over the map.
inline void busy_input_at_60(int, InputFrame *out, void *)
{
    out->frame_time = 1.0f / 60.0f;
    out->mouse = Vector2{ 700.0f, 500.0f };
}

// A new game on the play screen with everything shown that the HUD and map can
// show, a node's artifact pulsing (its ring makes stars flare) when asked, and
// actor_percent of the actor load around the view centre. row_of, when given,
// learns which row of the load each slot was filled from (-1: none).
inline void build_busy_map(int actor_percent, bool pulse, bool crt, int8_t row_of[MAX_ACTORS])
{
    seed_random(7);
    new_game();
    game.screen = SCREEN_PLAY;
    game.crt_enabled = crt ? 1 : 0;
    game.scanner_level = 2;
    game.wanted_alpha = 1.0f;
    game.wanted_turns = 5;
    game.savings = 40000;
    game.money = 9000;
    game.selected_node = ships[3].node;
    if (pulse)
        for (int32_t n = 0; n < MAX_NODES; n++)
            if (nodes[n].exists && nodes[n].planet_sprite > 0) { nodes[n].pulse_turns = 9; break; }

    // The actors stand still (behaviour 0) so the load stays the same for a whole run.
    Vector2 centre = ships[0].pos;
    if (row_of != nullptr)
        for (int32_t i = 0; i < MAX_ACTORS; i++) row_of[i] = -1;
    for (int row = 0; row < BUSY_LOAD_ROWS; row++) {
        const ActorLoad &load = busy_actor_load[row];
        for (int32_t k = 0; k < load.count * actor_percent / 100; k++) {
            int32_t slot = acquire_actor(centre.x - 600.0f + (float)random_int(1200),
                                         centre.y - 450.0f + (float)random_int(900), 0.0f, load.cell_x, false);
            if (slot < 0) break;
            if (row_of != nullptr) row_of[slot] = (int8_t)row;
            Actor &a = actors[slot];
            a.cell_w = a.cell_h = 32;
            a.scale = load.scale + load.scale_spread * (float)random_int(1000) / 1000.0f;
            a.draw_type = load.draw_type;
            a.flicker = load.flicker;
            a.tint = Color{ 255, 161, 0, 255 };
            a.health = 70;
            a.rotation = (float)random_int(360);
        }
    }
    camera.target = centre;
}
