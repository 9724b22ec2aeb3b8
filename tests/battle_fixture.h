// battle_fixture.h -- a two-ship world with hand-made crews for the battle tests.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"

// The patrol's slot in every battle fixture.
enum { ENEMY_SHIP = 3 };

// A crew member as the galaxy's crew assignment makes one.
inline int32_t add_crew(int32_t ship, int32_t type)
{
    int32_t slot = acquire_actor(0.0f, 0.0f, 0.0f, 0, false);
    if (slot == -1) return -1;
    Actor &a = actors[slot];
    a.ship = ship;
    a.team = ship == 0 ? 0 : 1;
    a.flip = ship == 0 ? 1 : 0;
    a.crew_type = type;
    a.gun = type;
    a.health = 100;
    a.shown = 0;
    a.scale = 4.0f;
    a.draw_type = 9;
    a.cell_w = 32;
    a.cell_h = 32;
    a.cell_x = rest_cell[type].col;
    a.cell_y = rest_cell[type].row;
    a.tint = crew_tint[type];
    return slot;
}

// A shot of the given gun, as fire_shot leaves one, carrying an attack modifier.
inline int32_t add_shot(int32_t gun, int32_t target, int32_t atk_buff)
{
    int32_t slot = spawn_radiance(0.0f, 0.0f, 0.0f, target, false);
    if (slot == -1) return -1;
    actors[slot].gun = gun;
    actors[slot].atk_buff = atk_buff;
    return slot;
}

inline int32_t count_behaviour(int32_t behaviour)
{
    int32_t n = 0;
    for (const Actor &a : actors)
        if (a.in_use && a.behaviour == behaviour) n++;
    return n;
}

inline std::string read_log_file()
{
    std::string text;
    if (game.log_file != nullptr) fflush(game.log_file);
    FILE *f = fopen("__LOG.txt", "rb");
    if (f == nullptr) return text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

// An empty pool, the player's ship in slot 0 and a patrol in ENEMY_SHIP, the
// log open at the trace level so the battle's lines can be read back.
class BattleWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        seed_random(9);
        kill_all_actors();
        for (int32_t s = 0; s < MAX_SHIPS; s++) clear_ship((unsigned)s);
        ships[0].active = 1;
        ships[0].kind = PLAYER;
        ships[ENEMY_SHIP].active = 1;
        ships[ENEMY_SHIP].kind = PATROL;
        reset_gun_table();
        reset_battle_state();
        game.retreat_ship = -1;
        game.wanted_turns = 0;
        game.wanted_alpha = 0.0f;
        game.play_over = 0;
        game.stat_battles_won = 0;
        game.stat_battles_lost = 0;
        game.stat_crew_killed = 0;
        saved_level = game.log_level;
        game.log_level = 2;
        open_log();
        for (auto &side : game.line_up)
            for (int32_t &entry : side) entry = -1;
    }
    void TearDown() override { game.log_level = saved_level; }

    int32_t saved_level = 1;
};
