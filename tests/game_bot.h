// game_bot.h -- a player bot for whole scripted games: it reads the world each frame and
// answers with the pointer alone, through the input script, from the title to the summary.
//
// NOTES: the bot never touches the game's tables; it only looks at them to
// decide where to point and when to press, as a player looks at the screen.
// Its own choices draw from its own generator, so the game's stream of random
// numbers stays the game's and a seed replays the same game. The per-frame
// path allocates nothing: faults are kept in fixed buffers.
#pragma once

#include <math.h>     // Required for: fabsf()
#include <stdarg.h>   // Required for: va_list
#include <stdio.h>    // Required for: vsnprintf()
#include <string.h>   // Required for: strcmp(), memset()

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/world.h"
#include "menu_support.h"
#include "menus/menu.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"
#include "shell/platform.h"

namespace bot {

enum Mode { MODE_TRADE = 0, MODE_LOSE = 1, MODE_SOAK = 2 };

// Ticks per drawn frame. A turn's move takes 40 ticks and a slow one 286, so a
// long frame moves a whole turn in one drawing; the battle screen's fade-in is drawn tick by tick
// because the crews keep the places of the last frame drawn before it is full.
const float LONG_FRAME = 100.0f / 60.0f;
const float BATTLE_FRAME = 60.0f / 60.0f;
const float SLIDE_FRAME = 4.0f / 60.0f;

enum { MAX_FAULTS = 8, FAULT_LEN = 200, NO_NODE = -1 };

// The map's clickable band: clear of the window's edges and the HUD's rows along the top and
// bottom. The screen buttons, wherever they are, the bot asks the game about (button_at).
const float CLICK_LEFT = 40.0f, CLICK_RIGHT = 1240.0f, CLICK_TOP = 40.0f, CLICK_BOTTOM = 920.0f;

struct Bot {
    // set up by the test
    int mode;
    uint64_t rng;              // the bot's own choices
    int frame_limit;           // the window is "closed" past this frame
    int turn_goal;             // soak: games go on until this many turns were played in all
    int games_goal;            // trade/lose: EXIT after this many games

    // what happened
    int frames;
    int games_started;
    int games_won;             // the win menu was seen
    int games_ended;           // summaries reached
    int total_turns;           // turns of finished games plus the running one
    int finished_turns;
    int turn_checks;           // turns whose world was checked at rest
    int fights, bribes, escapes, passes, moves, trades, recruits, upgrades, events;
    int battles;               // battles of finished games, as their summaries count them
    int deliveries;            // units delivered in finished games, as their summaries count them
    int frames_by[6];          // frames spent: map waiting, menus, moves, battles, journeys, other
    int journeys;              // journeys started
    int32_t last_travel;
    int32_t summary_turns;     // stat_turns of the last game when its summary came
    int last_battle_result;    // the battle_result seen last before it was cleared
    int32_t play_over_crew;    // player's crew when a game ended
    int32_t best_savings;
    int fault_count;
    char faults[MAX_FAULTS][FAULT_LEN];

    // inner state
    int32_t seen_turn;         // stat_turns of the last check
    int screen_seen;
    bool pressed_last;         // the left button went down last frame
    bool map_saw_release;      // the map's step has seen the button up since the last press
    bool f2_held;              // the CRT hot key is down
    uint8_t was_active[MAX_SHIPS];   // slots active at the last frame; a new crew is tallied by the next tick
    bool pan_down_last;        // the right button went down last frame
    int32_t visit_node, visit_turn;   // last menu visit, so a node is not reopened the same turn
    int32_t hop_from;          // the node that hop leaves from
    int32_t hop;               // next hop chosen when the game's route crosses a node to avoid
    int32_t menu_actions;      // choices made in the open menu
    int32_t menu_seen;         // the menu those choices were made in
    int32_t choice;            // the item the bot is after in that menu
    int32_t choice_made_at;    // menu_actions when that choice was made; -1 none
    int32_t last_node;         // the player's node at the last check
    int32_t last_banner;
    int32_t interact_tries;
    int32_t pass_turn;         // soak: the turn for which "pass time" was rolled
    bool pass_now;
    bool want_exit;            // leave the screen flow at the next title menu
    int32_t roam_dest;         // soak: a far node the bot is travelling to; -1 none
    int32_t stuck_frames;      // idle frames without a turn passing
    int32_t stuck_turn;
};

inline void fault(Bot &b, const char *fmt, ...)
{
    if (b.fault_count < MAX_FAULTS) {
        va_list args;
        va_start(args, fmt);
        vsnprintf(b.faults[b.fault_count], FAULT_LEN, fmt, args);
        va_end(args);
    }
    b.fault_count++;
}

inline uint32_t roll(Bot &b, uint32_t n)
{
    b.rng = b.rng * 6364136223846793005ULL + 1442695040888963407ULL;
    return (uint32_t)(b.rng >> 33) % n;
}

inline void init_bot(Bot &b, int mode, uint64_t rng, int frame_limit)
{
    memset(&b, 0, sizeof b);
    b.mode = mode;
    b.rng = rng;
    b.frame_limit = frame_limit;
    b.games_goal = 1;
    b.seen_turn = -1;
    b.screen_seen = -1;
    b.visit_node = -1;
    b.hop = -1;
    b.menu_seen = -1;
    b.pass_turn = -1;
    b.last_battle_result = -1;
    b.play_over_crew = -1;
    b.stuck_turn = -1;
    b.last_travel = -1;
    b.roam_dest = -1;
}

// ---------------------------------------------------------------------------
// The world's invariants
// ---------------------------------------------------------------------------

inline bool node_exists(int32_t n) { return n >= 0 && n < MAX_NODES && nodes[n].exists; }

inline bool is_marker(int32_t kind) { return kind >= VOIDSTAR && kind <= CELESTIAL_FIRE; }

// The node kind a station stands on, by its picture.
inline int32_t station_kind(const Ship &s)
{
    if (s.sprite == 7) return PIMP_STATION;
    if (s.sprite == 8) return ADVANCED_STATION;
    if (s.sprite == 9) return STARSHIP_STATION;
    return -1;
}

// Checks that hold on every frame, whatever runs.
inline void check_always(Bot &b)
{
    const Ship &p = ships[0];
    if (!p.active || p.kind != PLAYER || strcmp(p.name, "VEZ ODIDE DARO") != 0)
        fault(b, "turn %d: slot 0 is not the player (active %d kind %d)", game.stat_turns, p.active, p.kind);
    for (int32_t s = 1; s < MAX_SHIPS; s++)
        if (ships[s].active && ships[s].kind == PLAYER) fault(b, "turn %d: slot %d is a second player", game.stat_turns, s);
    for (int32_t i = 0; i < MAX_ACTORS; i++) {
        const Actor &a = actors[i];
        if (!a.in_use || a.ship == -1) continue;
        if (a.ship < 0 || a.ship >= MAX_SHIPS || !ships[a.ship].active)
            fault(b, "turn %d: actor %d (crew %d) owned by cleared ship %d", game.stat_turns, i, a.crew_type, a.ship);
    }
}

// Checks that hold whenever no move is running: after every turn.
inline void check_at_rest(Bot &b)
{
    int t = game.stat_turns;
    for (int32_t s = 0; s < MAX_SHIPS; s++) {
        const Ship &sh = ships[s];
        if (!sh.active) continue;
        if (!node_exists(sh.node)) {
            fault(b, "turn %d: ship %d (kind %d) at node %d with no move running", t, s, sh.kind, sh.node);
            continue;
        }
        int32_t under = nodes[sh.node].kind;
        if (sh.kind == STATION && under != station_kind(sh))
            fault(b, "turn %d: station %d (sprite %d) on node %d of kind %d", t, s, sh.sprite, sh.node, under);
        if (is_marker(sh.kind) && under != sh.kind)
            fault(b, "turn %d: marker %d of kind %d on node %d of kind %d", t, s, sh.kind, sh.node, under);
    }
    // And the other way round: a node says it holds something only while it does.
    for (int32_t n = 0; n < MAX_NODES; n++) {
        int32_t k = nodes[n].kind;
        if (!nodes[n].exists || k == EMPTY || k == PLANET) continue;
        bool held = false;
        for (const Ship &sh : ships) {
            if (!sh.active || sh.node != n) continue;
            if ((sh.kind == STATION && station_kind(sh) == k) || sh.kind == k) held = true;
        }
        if (!held) fault(b, "turn %d: node %d of kind %d holds no such ship", t, n, k);
    }
    // Crew tallies against the pool; during a fight the dying leave between ticks.
    if (game.battle_timer == 0) {
        int32_t by_type[MAX_SHIPS][CREW_TYPES] = {};
        for (const Actor &a : actors)
            if (a.in_use && a.ship >= 0 && a.ship < MAX_SHIPS && a.crew_type >= 0 && a.crew_type < CREW_TYPES)
                by_type[a.ship][a.crew_type]++;
        for (int32_t s = 0; s < MAX_SHIPS; s++) {
            if (!ships[s].active || !b.was_active[s]) continue;
            int32_t total = 0;
            for (int32_t c = 0; c < CREW_TYPES; c++) {
                total += by_type[s][c];
                if (ships[s].crew_by_type[c] != by_type[s][c])
                    fault(b, "turn %d: ship %d tallies %d of crew type %d, the pool holds %d", t, s,
                          ships[s].crew_by_type[c], c, by_type[s][c]);
            }
            if (ships[s].crew_total != total)
                fault(b, "turn %d: ship %d tallies %d crew, the pool holds %d", t, s, ships[s].crew_total, total);
        }
    }
    int32_t carried = 0;
    for (int32_t k = 0; k < 4; k++) carried += ships[0].cargo[k];
    if (carried > game.cargo_capacity) fault(b, "turn %d: %d cargo in a hold of %d", t, carried, game.cargo_capacity);
    for (int32_t n = 0; n < MAX_NODES; n++) {
        const Node &nd = nodes[n];
        if (!nd.exists || nd.kind != PLANET) continue;
        if (nd.units < 0 || nd.units > 10) fault(b, "turn %d: planet %d holds %d units", t, n, nd.units);
        if (nd.offered_kind == nd.wanted_kind) fault(b, "turn %d: planet %d offers what it wants", t, n);
    }
}

inline bool moves_running() { return game.move_progress < 1.0f || game.slow_move != 0; }

// ---------------------------------------------------------------------------
// Reading the map
// ---------------------------------------------------------------------------

inline bool patrol_at(int32_t n)
{
    for (int32_t s = 1; s < MAX_SHIPS; s++)
        if (ships[s].active && ships[s].kind == PATROL && ships[s].node == n) return true;
    return false;
}

// Nodes a route should not cross: the hazards, and patrols while carrying cargo.
inline bool avoided(const Bot &b, int32_t n, int32_t goal)
{
    if (n == goal) return false;
    int32_t k = nodes[n].kind;
    if (k == VOIDSTAR || k == WARP_COIL) return b.mode != MODE_SOAK || (n % 4) != 0;
    // A wanted trader keeps away from the law: every patrol attacks then.
    return b.mode == MODE_TRADE && game.wanted_turns > 0 && patrol_at(n);
}

// Links from `from` to every node over nodes not avoided, and the first hop of each route.
inline void distances(const Bot &b, int32_t from, int32_t goal, int32_t dist[MAX_NODES], int32_t first[MAX_NODES])
{
    int32_t queue[MAX_NODES];
    for (int32_t n = 0; n < MAX_NODES; n++) dist[n] = first[n] = -1;
    if (!node_exists(from)) return;
    int32_t head = 0, tail = 0;
    dist[from] = 0;
    queue[tail++] = from;
    while (head < tail) {
        int32_t u = queue[head++];
        if (u != from && avoided(b, u, goal)) continue;
        for (int32_t k = 0; k < MAX_LINKS; k++) {
            int32_t c = nodes[u].links[k];
            if (!node_exists(c) || dist[c] >= 0) continue;
            dist[c] = dist[u] + 1;
            first[c] = u == from ? c : first[u];
            queue[tail++] = c;
        }
    }
}

inline bool wanted_elsewhere(int32_t kind, int32_t except)
{
    for (int32_t n = 0; n < MAX_NODES; n++)
        if (n != except && nodes[n].exists && nodes[n].kind == PLANET && nodes[n].wanted_kind == kind) return true;
    return false;
}

inline int32_t cargo_carried_now()
{
    int32_t c = 0;
    for (int32_t k = 0; k < 4; k++) c += ships[0].cargo[k];
    return c;
}

inline int32_t main_kind()
{
    int32_t best = -1;
    for (int32_t k = 0; k < 4; k++)
        if (ships[0].cargo[k] > 0 && (best < 0 || ships[0].cargo[k] > ships[0].cargo[best])) best = k;
    return best;
}

inline int32_t reserve() { return 2000 * (game.fuzz_level + 1); }

// The nearest node of a kind within `reach` links; -1 when none.
inline int32_t nearest_kind(const int32_t dist[MAX_NODES], int32_t kind, int32_t reach)
{
    int32_t best = -1;
    for (int32_t n = 0; n < MAX_NODES; n++)
        if (dist[n] > 0 && dist[n] <= reach && nodes[n].kind == kind && (best < 0 || dist[n] < dist[best])) best = n;
    return best;
}

// The patrol with the biggest crew, for a bot that wants a hopeless fight.
inline int32_t strongest_patrol_node()
{
    int32_t best = -1;
    for (int32_t s = 1; s < MAX_SHIPS; s++) {
        const Ship &sh = ships[s];
        if (!sh.active || sh.kind != PATROL || !node_exists(sh.node)) continue;
        if (best < 0 || sh.crew_total > ships[best].crew_total) best = s;
    }
    return best < 0 ? -1 : ships[best].node;
}

// What to do at the map: open the own node's menu, go somewhere, or pass time.
enum GoalKind { GOAL_NONE, GOAL_OPEN, GOAL_TRAVEL, GOAL_PASS };
struct Goal { int kind; int32_t node; };

// A soak trades, and so meets the law, 20 turns in every 160; otherwise it
// roams empty, and long journeys nobody stops give the most turns per frame.
inline bool soak_trading() { return (game.stat_turns / 20) % 8 == 0; }

inline bool worth_opening(const Bot &b, int32_t p)
{
    if (b.visit_node == p && b.visit_turn == game.stat_turns) return false;
    const Node &n = nodes[p];
    int32_t carried = cargo_carried_now();
    int32_t crew = ships[0].crew_total;
    switch (n.kind) {
    case PLANET: {
        bool drop = ships[0].cargo[n.wanted_kind] > 0;
        bool pick = n.units > 0 && carried < game.cargo_capacity && wanted_elsewhere(n.offered_kind, p) &&
                    (carried == 0 || ships[0].cargo[n.offered_kind] == carried) &&
                    (b.mode != MODE_SOAK || soak_trading());
        if (b.mode == MODE_SOAK && carried > ships[0].cargo[n.offered_kind]) drop = true;
        return drop || pick;
    }
    case PIMP_STATION:
        return b.mode != MODE_LOSE && crew < game.crew_capacity && game.money >= 1000 + reserve();
    case ADVANCED_STATION:
        return b.mode == MODE_SOAK && crew < game.crew_capacity && game.money >= 1400 + reserve();
    case STARSHIP_STATION:
        return b.mode != MODE_LOSE && ((game.cargo_capacity < 20 && game.money >= 4000 + reserve()) ||
                                       (game.crew_capacity < 5 && game.money >= 10000 + reserve()));
    default:
        return false;
    }
}

inline Goal choose_goal(Bot &b)
{
    int32_t p = ships[0].node;
    if (!node_exists(p)) return Goal{ GOAL_NONE, -1 };
    if (worth_opening(b, p)) return Goal{ GOAL_OPEN, p };

    if (b.mode == MODE_SOAK) {
        if (b.pass_turn != game.stat_turns) {
            b.pass_turn = game.stat_turns;
            b.pass_now = roll(b, 100) < 10;
        }
        if (b.pass_now) return Goal{ GOAL_PASS, -1 };
    }

    int32_t dist[MAX_NODES], first[MAX_NODES];
    distances(b, p, -1, dist, first);
    int32_t carried = cargo_carried_now();

    if (b.mode == MODE_LOSE && carried > 0) {
        int32_t n = strongest_patrol_node();
        if (n == p) return Goal{ GOAL_PASS, -1 };   // it attacks at the next arrival check
        if (n >= 0) return Goal{ GOAL_TRAVEL, n };
    }

    // Side trips: a find nearby, the ship's upgrades, a crew to survive the law.
    for (int32_t kind : { DERELICT, RESCUE }) {
        int32_t n = nearest_kind(dist, kind, b.mode == MODE_LOSE ? 0 : 3);
        if (n >= 0) return Goal{ GOAL_TRAVEL, n };
    }
    if (b.mode != MODE_LOSE && game.cargo_capacity < 20 && game.money >= 4000 + reserve()) {
        int32_t n = nearest_kind(dist, STARSHIP_STATION, 5);
        if (n >= 0) return Goal{ GOAL_TRAVEL, n };
    }
    if (b.mode != MODE_LOSE && ships[0].crew_total < game.crew_capacity && game.money >= 1100 + reserve()) {
        int32_t n = nearest_kind(dist, PIMP_STATION, 6);
        if (n >= 0) return Goal{ GOAL_TRAVEL, n };
    }

    if (b.mode == MODE_SOAK && carried == 0 && !soak_trading()) {
        if (b.roam_dest == p || (b.roam_dest >= 0 && dist[b.roam_dest] < 0)) b.roam_dest = -1;
        if (b.roam_dest < 0) {
            int32_t far[MAX_NODES], count = 0;
            for (int32_t n = 0; n < MAX_NODES; n++)
                if (dist[n] >= 5) far[count++] = n;
            if (count > 0) b.roam_dest = far[roll(b, (uint32_t)count)];
        }
        if (b.roam_dest >= 0) return Goal{ GOAL_TRAVEL, b.roam_dest };
    }

    // Trade: deliver what is aboard, or fetch from the planet whose stock
    // earns the most per link, counting the way on to a buyer.
    int32_t best = -1;
    float best_score = 0.0f;
    int32_t kind = main_kind();
    for (int32_t n = 0; n < MAX_NODES; n++) {
        if (dist[n] <= 0 || nodes[n].kind != PLANET) continue;
        float score;
        if (carried > 0) {
            if (nodes[n].wanted_kind != kind) continue;
            score = 1.0f / (float)dist[n];
        } else {
            if (nodes[n].units < 2) continue;
            int32_t onward[MAX_NODES], unused[MAX_NODES];
            distances(b, n, -1, onward, unused);
            int32_t buyer = -1;
            for (int32_t q = 0; q < MAX_NODES; q++)
                if (onward[q] > 0 && nodes[q].kind == PLANET && nodes[q].wanted_kind == nodes[n].offered_kind &&
                    (buyer < 0 || onward[q] < onward[buyer]))
                    buyer = q;
            if (buyer < 0) continue;
            int32_t take = nodes[n].units < game.cargo_capacity ? nodes[n].units : game.cargo_capacity;
            score = (float)take / (float)(dist[n] + onward[buyer] + 2);
        }
        if (score > best_score) { best_score = score; best = n; }
    }
    if (best >= 0) return Goal{ GOAL_TRAVEL, best };
    return Goal{ GOAL_PASS, -1 };
}

// ---------------------------------------------------------------------------
// Pointing and pressing
// ---------------------------------------------------------------------------

inline void release(InputFrame *out, Bot &b)
{
    out->buttons = 0;
    b.pressed_last = false;
    b.pan_down_last = false;
}

inline void press_at(InputFrame *out, Bot &b, Vector2 at)
{
    out->mouse = at;
    out->buttons = 1;
    b.pressed_last = true;
    b.map_saw_release = false;
}

// The map consumes a press only after it has seen the button up in its own
// step, so a press needs one waiting frame with the button up before it.
inline bool map_ready(InputFrame *out, Bot &b)
{
    if (b.map_saw_release && !b.pressed_last && !b.pan_down_last) return true;
    release(out, b);
    b.map_saw_release = true;
    return false;
}

// Clicks item `item` of the waiting menu. The frame that presses also draws
// the menu under the pointer, and the wait reads the hover of that frame, so
// the pointer moves and presses at once; the next frame lets go.
inline void click_item(InputFrame *out, Bot &b, int32_t slot, int32_t item)
{
    out->mouse = item_centre(slot, item);
    if (b.pressed_last) {
        release(out, b);
        return;
    }
    press_at(out, b, out->mouse);
    b.menu_actions++;
}

inline int32_t menu_choice(Bot &b, int32_t slot)
{
    const Menu &m = menus[slot];
    auto on = [&](int32_t i) { return m.item_disabled[i] == 0; };
    int32_t p = ships[0].node;
    switch (slot) {
    case MENU_ENCOUNTER: {
        bool fight_anyway = b.mode == MODE_LOSE || (b.mode == MODE_SOAK && roll(b, 100) < 25);
        if (!fight_anyway && on(2)) return 2;   // fleeing is free
        if (!fight_anyway && on(1)) return 1;
        return 0;
    }
    case MENU_TRADE: {
        if (b.menu_actions >= 4 || !node_exists(p)) return 2;
        const Node &n = nodes[p];
        int32_t carried = cargo_carried_now();
        bool droppable = carried - ships[0].cargo[n.offered_kind] > 0;
        if (on(1) && droppable && (ships[0].cargo[n.wanted_kind] > 0 || b.mode == MODE_SOAK)) return 1;
        bool fetch = b.mode == MODE_SOAK ? soak_trading()
                                         : carried == 0 || ships[0].cargo[n.offered_kind] == carried;
        if (on(0) && fetch) return 0;
        return 2;
    }
    case MENU_RECRUIT_BASIC:
    case MENU_RECRUIT_EXPERT:
        if (b.menu_actions >= 6 || b.mode == MODE_LOSE) return 2;
        if (slot == MENU_RECRUIT_BASIC) {   // the cat girls hit hardest for the price
            if (on(1) && game.money >= 1100 + reserve()) return 1;
            if (on(0) && game.money >= 1000 + reserve()) return 0;
            return 2;
        }
        if (on(1) && game.money >= 2500 + reserve() && roll(b, 2) == 0) return 1;
        if (on(0) && game.money >= 1400 + reserve()) return 0;
        return 2;
    case MENU_UPGRADE:
        if (b.menu_actions >= 6 || b.mode == MODE_LOSE) return 4;
        if (on(0) && game.crew_capacity < 5 && game.money >= 10000 + reserve()) return 0;
        if (on(1) && game.money >= 4000 + reserve()) return 1;
        if (on(2)) return 2;
        if (on(3) && game.money >= 8000 + reserve()) return 3;
        if (b.mode == MODE_SOAK && on(0) && game.money >= 10000 + reserve()) return 0;
        return 4;
    default:
        return 0;   // the event menus' "OK"
    }
}

// Drags the map with the right button so node n comes to the window centre;
// the frame after lifts the button. Any drag, even one that does not move,
// also stops the camera following the ship, so a click aims at a still map.
inline void drag_map(InputFrame *out, Bot &b, int32_t n)
{
    out->buttons = 0;
    b.pressed_last = false;
    b.map_saw_release = true;
    if (b.pan_down_last) {            // lift the button where it is
        b.pan_down_last = false;
        return;
    }
    float dx = 0.0f, dy = 0.0f;
    if (n >= 0) {
        dx = -(nodes[n].pos.x - camera.target.x) * camera.zoom;
        dy = -(nodes[n].pos.y - camera.target.y) * camera.zoom;
    }
    out->mouse = Vector2{ out->mouse.x + dx, out->mouse.y + dy };
    out->buttons = 2;                 // bit 1: the right button
    b.pan_down_last = true;
}

inline bool on_screen(Vector2 at)
{
    return at.x > CLICK_LEFT && at.x < CLICK_RIGHT && at.y > CLICK_TOP && at.y < CLICK_BOTTOM && button_at(at) == -1;
}

// Clicks node n on the map, dragging the map first when it lies off the window.
inline void click_node(InputFrame *out, Bot &b, int32_t n)
{
    if (b.pan_down_last) {
        drag_map(out, b, n);
        return;
    }
    Vector2 at = GetWorldToScreen2D(nodes[n].pos, camera);
    if (!on_screen(at)) {
        drag_map(out, b, n);
        return;
    }
    if (game.follow_ship != -1) {
        // A drag that does not move holds the camera still; the left button
        // stays up meanwhile, and the right one comes up with the next press.
        release(out, b);
        out->buttons = 2;
        b.map_saw_release = true;
        return;
    }
    if (camera.zoom != game.wanted_zoom || !map_ready(out, b)) return;
    press_at(out, b, at);
}

// The map is waiting for the player: no menu, move, journey, fight or fade.
inline bool map_idle()
{
    return game.screen == SCREEN_PLAY && game.active_menu == -1 && !game.menu_modal && game.battle_timer == 0 &&
           game.travel_dest == -1 && !moves_running() && game.pending_event == 0 && game.fade_alpha == 0.0f &&
           game.fade_step == 0.0f && !game.ending_started && !game.play_over && game.retreat_ship == -1;
}

// Presses "PASS TIME" once the pointer has rested on it for a tick.
inline void press_pass_time(InputFrame *out, Bot &b)
{
    // The button's hover is taken by each tick from this frame's pointer.
    Vector2 spot = button_centre(BUTTON_PASS_TIME);
    out->mouse = spot;
    if (!map_ready(out, b)) return;
    press_at(out, b, spot);
}

inline bool route_shown_avoids(const Bot &b, int32_t goal)
{
    for (int32_t i = 1; i < MAX_NODES && shown_path[i] != -1; i++)
        if (shown_path[i] != goal && avoided(b, shown_path[i], goal)) return false;
    return true;
}

inline void act_on_map(InputFrame *out, Bot &b)
{
    Goal g = choose_goal(b);
    int32_t p = ships[0].node;
    if (g.kind == GOAL_OPEN) {
        if (++b.interact_tries > 12) {    // the click did not open it: try again next turn
            b.visit_node = p;
            b.visit_turn = game.stat_turns;
            b.interact_tries = 0;
        }
        click_node(out, b, p);
        return;
    }
    b.interact_tries = 0;
    if (g.kind == GOAL_PASS) {
        press_pass_time(out, b);
        return;
    }
    if (g.kind != GOAL_TRAVEL) {
        release(out, b);
        return;
    }
    int32_t x = g.node;
    if (b.hop_from != p) b.hop = -1;   // a hop is chosen for one departure only
    if (game.path_dest == x && !game.path_valid) {   // no route there: let time pass instead
        press_pass_time(out, b);
        return;
    }
    if (game.path_dest == x) {
        if (route_shown_avoids(b, x)) {
            click_node(out, b, x);       // the second click: the journey starts
            return;
        }
        int32_t dist[MAX_NODES], first[MAX_NODES];
        distances(b, p, x, dist, first);
        if (first[x] < 0) {              // no way round: take the game's route
            click_node(out, b, x);
            return;
        }
        b.hop = first[x];
        b.hop_from = p;
        click_node(out, b, b.hop);       // go round, one link at a time
        return;
    }
    if (b.hop >= 0 && game.path_dest == b.hop && game.path_valid && shown_path[2] == -1) {
        click_node(out, b, b.hop);
        return;
    }
    b.hop = -1;
    click_node(out, b, x);
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

inline float frame_time_now()
{
    if (game.battle_timer != 0) return game.battle_fade < 1.0f && game.battle_result == -1 ? SLIDE_FRAME : BATTLE_FRAME;
    return LONG_FRAME;
}

inline void note_game_state(Bot &b)
{
    if (game.screen != b.screen_seen) {
        if (game.screen == SCREEN_PLAY) {
            b.games_started++;
            b.seen_turn = -1;
            b.visit_node = -1;
            b.hop = -1;
        }
        if (game.screen == SCREEN_SUMMARY) {
            b.games_ended++;
            b.finished_turns += game.stat_turns;
            b.play_over_crew = ships[0].crew_total;
            b.battles += game.stat_battles_won + game.stat_battles_lost;
            b.deliveries += game.stat_deliveries;
            b.summary_turns = game.stat_turns;
        }
        b.screen_seen = game.screen;
    }
    if (game.screen == SCREEN_PLAY) {
        b.total_turns = b.finished_turns + game.stat_turns;
        if (game.savings > b.best_savings) b.best_savings = game.savings;
        if (game.battle_result != -1) b.last_battle_result = game.battle_result;
        if (game.banner == 3 && b.last_banner != 3) b.passes++;
        b.last_banner = game.banner;
    }
}

inline void play(int frame, InputFrame *out, void *user)
{
    Bot &b = *static_cast<Bot *>(user);
    b.frames = frame + 1;
    out->close = frame >= b.frame_limit;
    out->frame_time = frame_time_now();
    out->keys[KEY_ESCAPE] = 0;
    // The CRT pass only costs time on a software renderer: F2 turns it off.
    b.f2_held = !b.f2_held && game.crt_enabled;
    out->keys[KEY_F2] = b.f2_held;
    note_game_state(b);
    {
        int cat = 5;
        if (game.battle_timer != 0) cat = 3;
        else if (game.active_menu != -1 || game.menu_modal) cat = 1;
        else if (moves_running()) cat = 2;
        else if (game.travel_dest != -1) cat = 4;
        else if (map_idle()) cat = 0;
        b.frames_by[cat]++;
        if (game.travel_dest != -1 && b.last_travel == -1) b.journeys++;
        b.last_travel = game.travel_dest;
    }

    if (game.screen == SCREEN_PLAY) {
        check_always(b);
        if (!moves_running() && game.stat_turns != b.seen_turn) {
            b.seen_turn = game.stat_turns;
            b.turn_checks++;
            check_at_rest(b);
            if (ships[0].node != b.last_node) b.moves++;
            b.last_node = ships[0].node;
        }
        for (int32_t s = 0; s < MAX_SHIPS; s++) b.was_active[s] = ships[s].active;
    }

    if (game.menu_modal) {
        int32_t slot = -1;
        if (game.screen == SCREEN_TITLE && menus[MENU_TITLE].visible) slot = MENU_TITLE;
        else if (game.screen == SCREEN_SUMMARY && menus[MENU_CONTINUE].visible) slot = MENU_CONTINUE;
        else if (game.screen == SCREEN_PLAY) slot = game.active_menu;
        if (slot != b.menu_seen) {
            b.menu_seen = slot;
            b.menu_actions = 0;
            b.choice_made_at = -1;
            if (slot >= MENU_VOIDSTAR && slot <= MENU_CELESTIAL_FIRE) b.events++;
            if (slot == MENU_WON) b.games_won++;
            if (game.screen == SCREEN_PLAY && slot != MENU_ENCOUNTER && node_exists(ships[0].node)) {
                b.visit_node = ships[0].node;
                b.visit_turn = game.stat_turns;
            }
        }
        if (slot == MENU_TITLE) {
            bool done = b.want_exit || (b.mode == MODE_SOAK ? b.total_turns >= b.turn_goal
                                                            : b.games_ended >= b.games_goal);
            click_item(out, b, slot, done ? 2 : 0);
        } else if (slot >= 0 && slot < MENU_SLOTS) {
            // Choose again only once the last choice has taken effect.
            int32_t before = b.menu_actions;
            if (!b.pressed_last && b.choice_made_at != b.menu_actions) {
                b.choice = menu_choice(b, slot);
                b.choice_made_at = b.menu_actions;
            }
            int32_t choice = b.choice;
            click_item(out, b, slot, choice);
            if (b.menu_actions != before) {
                if (slot == MENU_ENCOUNTER) {
                    if (choice == 0) b.fights++;
                    if (choice == 1) b.bribes++;
                    if (choice == 2) b.escapes++;
                }
                if (slot == MENU_TRADE && choice != 2) b.trades++;
                if ((slot == MENU_RECRUIT_BASIC || slot == MENU_RECRUIT_EXPERT) && choice != 2) b.recruits++;
                if (slot == MENU_UPGRADE && choice != 4) b.upgrades++;
            }
        } else {
            release(out, b);
        }
        return;
    }
    b.menu_seen = -1;

    // A soak ends its last game at the goal; Escape hands the game to the summary.
    if (game.screen == SCREEN_PLAY && b.mode == MODE_SOAK && b.total_turns >= b.turn_goal) {
        b.want_exit = true;
        out->keys[KEY_ESCAPE] = map_idle();
    }

    if (map_idle() && !out->keys[KEY_ESCAPE] && game.wanted_zoom > 0.5f) {
        out->wheel = -4.0f;           // the widest view saves drags
        release(out, b);
    } else if (map_idle() && !out->keys[KEY_ESCAPE]) {
        if (game.stat_turns != b.stuck_turn) {
            b.stuck_turn = game.stat_turns;
            b.stuck_frames = 0;
        }
        // A bot that stands still for long passes time rather than spin.
        if (++b.stuck_frames > 60 && b.stuck_frames % 20 < 4) {
            press_pass_time(out, b);
        } else {
            act_on_map(out, b);
        }
    } else {
        release(out, b);
        b.map_saw_release = false;
    }
}

} // namespace bot
