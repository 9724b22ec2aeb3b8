// galaxy_fixture.h -- the smallest worlds the route, turn and map-input tests need,
// and a reader for the log's lines.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor.h"
#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"

namespace galaxy_fixture {

// A new game with its map and ships taken away: every other table (menus,
// buttons, camera, actors, battle) as a new game leaves it, on the play screen.
inline void empty_galaxy()
{
    new_game();
    reset_nodes();
    for (unsigned s = 0; s < MAX_SHIPS; s++) clear_ship(s);
    reset_paths();
    game.screen = SCREEN_PLAY;
    game.tutorial = 0;
    game.play_over = 0;
    game.ending_started = 0;
    game.selected_node = -1;
    game.path_dest = -1;
    game.path_valid = 0;
    game.travel_dest = -1;
    game.pending_event = 0;
    game.pass_time_requested = 0;
    game.click_latch = 0;
    game.active_menu = -1;
    game.retreat_ship = -1;
    game.respawn_pending = -1;
    game.follow_ship = -1;
    game.banner = 0;
    game.banner_progress = 0.0f;
    game.move_progress = 1.0f;
    game.slow_move = 0;
    game.stat_turns = 0;
    game.fuzz_level = 0;
    game.wanted_turns = 0;
    game.fuzz_offline = 0;
    game.cargo_carried = 0;
    game.savings = 0;
    game.money = 0;
    game.event_timer = 1000;      // no random event during a test unless it asks
    game.respawn_timer = 1000;
    game.battle_timer = 0;
    game.battle_opponent = -1;
}

// Nodes 0..count-1 along a row, 400 units apart, with the given links. Each
// pair (a, b) takes the next free link slot of a and of b, in list order.
inline void line_of_nodes(int count, const std::vector<std::pair<int, int>> &links)
{
    for (int n = 0; n < count; n++) {
        nodes[n].exists = 1;
        nodes[n].pos = Vector2{ 300.0f + 400.0f * (float)n, 600.0f };
        snprintf(nodes[n].name, NAME_LEN, "NODE %d", n);
    }
    for (auto [a, b] : links) {
        for (int32_t &slot : nodes[a].links) if (slot == -1) { slot = b; break; }
        for (int32_t &slot : nodes[b].links) if (slot == -1) { slot = a; break; }
    }
}

// A ship of the given kind at a node, drawn at its orbit point.
inline int put_ship(int slot, int kind, int node)
{
    clear_ship((unsigned)slot);
    Ship &s = ships[slot];
    s.active = 1;
    s.kind = kind;
    s.node = node;
    s.next_node = -1;
    s.orbit_angle = 0.0f;
    s.pos = nodes[node].pos;
    s.draw_pos = Vector2{ nodes[node].pos.x, nodes[node].pos.y - 80.0f };
    s.lifetime = 90;
    snprintf(s.name, NAME_LEN, "SHIP %d", slot);
    // The player needs a crew, or the end-of-play test ends the game at once.
    if (kind == PLAYER) assign_crew(slot, 0);
    return slot;
}

// Starts an empty log that also keeps the trace lines.
inline void trace_log()
{
    close_log();
    game.log_level = LV_TRACE;
    open_log();
}

inline void quiet_log()
{
    close_log();
    game.log_level = LV_ERROR;
    open_log();
}

inline std::vector<std::string> log_lines()
{
    if (game.log_file != nullptr) fflush(game.log_file);
    std::vector<std::string> lines;
    FILE *f = fopen("__LOG.txt", "rb");
    if (f == nullptr) return lines;
    std::string line;
    int c;
    while ((c = fgetc(f)) != EOF) {
        if (c == '\n') { lines.push_back(line); line.clear(); }
        else line.push_back((char)c);
    }
    fclose(f);
    return lines;
}

inline bool log_has(const std::string &wanted)
{
    for (const std::string &line : log_lines()) if (line == wanted) return true;
    return false;
}

// The route in found_path (or another route table) up to its first -1.
inline std::vector<int> route(const int32_t *table)
{
    std::vector<int> r;
    for (int i = 0; i < MAX_NODES && table[i] != -1; i++) r.push_back(table[i]);
    return r;
}

} // namespace galaxy_fixture
