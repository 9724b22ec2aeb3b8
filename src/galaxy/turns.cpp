// turns.cpp -- one turn of the galaxy: markets, moves, healing, fuzz, hazards, departures
#include "galaxy/world.h"

#include "actors/actor.h"
#include "audio/audio.h"
#include "battle/crew.h"
#include "shell/log.h"

// Fuzz level and the most patrols, by turns played: level = turns / 100, at most 3.
struct FuzzRule { int32_t from_turn; int32_t level; int32_t most_patrols; };

// Rows must stay in ascending from_turn order, because the lookup keeps the last row whose
// threshold has been reached.
static const FuzzRule fuzz_table[] = {
    {   0, 0, 3 },
    { 100, 1, 4 },
    { 200, 2, 5 },
    { 300, 3, 6 },
};

enum {
    RESTOCK_TURNS = 6,        // a planet gains one unit every 6 turns
    MAX_UNITS = 10,
    MARKET_MIN_TURNS = 30,    // the wishes change after 30..49 turns
    MARKET_SPREAD = 20,
    PATROL_WAITS_MAX = 14,    // random_int(100) up to this: the patrol waits the turn
    WAIT_FOR_PLAYER_MAX = 49, // random_int(100) up to this: wait for an arriving player
    HUNT_BASE = 9,            // hunts when random_int(100) <= 4 * fuzz_level + 9
    HUNT_PER_LEVEL = 4,
    HEAL_AT_PLANET = 7,
    HEAL_ELSEWHERE = 3,
    MAX_HEALTH = 100,
    HAZARD_JUMP_MAX = 1,      // random_int(100) up to this: a hazard jumps (2 in 100)
    RESPAWN_MIN_TURNS = 15,   // missing patrols are looked for every 15..29 turns
    RESPAWN_SPREAD = 15,
    EVENT_MIN_TURNS = 50,     // a new event is tried every 50..74 turns
    EVENT_SPREAD = 25,
    MOST_EVENTS = 2,
    EVENT_TYPES = 3,
    DEPART_DRIFT = 10,        // units a leaving patrol drifts per frame
};

enum { BANNER_NONE = 0, BANNER_VOIDSTAR = 1, BANNER_WARP_COIL = 2, BANNER_PASSING = 3, BANNER_LEAVING = 4 };

static bool ship_ok(int32_t s) { return s >= 0 && s < MAX_SHIPS; }
// Rejects -1 as well, the value a ship's node holds while it is in transit, so a caller can test
// s->node with this before indexing nodes.
static bool node_ok(int32_t n) { return n >= 0 && n < MAX_NODES; }

static const FuzzRule &fuzz_rule(int32_t turns)
{
    // Starting at row 0 gives turn counts below every threshold the first row. With 250 turns,
    // rows 0, 1 and 2 all match and the last match wins: level 2, at most 5 patrols.
    int32_t row = 0;
    for (int32_t i = 0; i < (int32_t)(sizeof fuzz_table / sizeof fuzz_table[0]); i++)
        if (turns >= fuzz_table[i].from_turn) row = i;
    return fuzz_table[row];
}

int32_t fuzz_level_for(int32_t turns) { return fuzz_rule(turns).level; }
int32_t most_patrols_for(int32_t turns) { return fuzz_rule(turns).most_patrols; }

// Runs the per-node countdowns for one turn, on all existing nodes and not just planets. The rolls
// come from the shared random stream, so changing their number or order changes how a seeded game
// replays.
static void age_nodes()
{
    for (Node &n : nodes) {
        if (!n.exists) continue;
        if (n.intel_turns > 0) n.intel_turns--;
        if (n.pulse_turns > 0) n.pulse_turns--;
        n.restock_timer--;
        // The timer restarts even when the node is full, so a unit taken from a full node is
        // replaced at the next 6-turn tick, not at once.
        if (n.restock_timer <= 0) {
            if (n.units <= MAX_UNITS - 1) n.units++;
            n.restock_timer = RESTOCK_TURNS;
        }
        n.market_timer--;
        if (n.market_timer <= 0) {
            n.market_timer = random_int(MARKET_SPREAD) + MARKET_MIN_TURNS;
            n.offered_kind = random_int(4);
            n.wanted_kind = random_int(4);
            // Two equal rolls are resolved without another draw: if both come up 2,
            // offered_remap[2] makes the offer 0. No entry of that table maps a kind to itself, so
            // the two always differ afterwards.
            if (n.offered_kind == n.wanted_kind) n.offered_kind = offered_remap[n.wanted_kind];
        }
    }
}

// Sets off a ship towards `next`: it leaves its node and eases from where it was drawn.
static void depart(Ship *s, int32_t next)
{
    s->next_node = next;
    s->move_from = s->draw_pos;
    s->node = -1;
}

// Picks the next node in three stages: maybe wait for the player, maybe hunt the player, otherwise
// follow a random link. Setting forced skips only the waiting stage; a patrol still rolls for
// hunting.
void ship_wander(int32_t ship, bool forced)
{
    if (!ship_ok(ship)) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "ship_wander", ship);
        return;
    }
    Ship *s = &ships[ship];
    int32_t a = s->node;
    if (!node_ok(a)) {
        // Already between nodes: nothing to choose from.
        s->holding = 1;
        return;
    }

    // Slot 0 is the player. The roll comes last in the condition, so a random step is spent only
    // when the player is really heading for this node; the ship then stays in 50 cases of 100.
    if (ship >= 1 && !forced && ships[0].next_node == a && random_int(100) <= WAIT_FOR_PLAYER_MAX) {
        s->holding = 1;
        return;
    }

    // The chance grows with the fuzz level: at level 0 rolls 0..9 hunt (10 in 100), at level 3
    // rolls 0..21 do (22 in 100).
    if (s->kind == PATROL && random_int(100) <= HUNT_PER_LEVEL * game.fuzz_level + HUNT_BASE) {
        log_message(LV_TRACE, "ship %d is hunting", ship);
        // A player already under way has node -1, so the hunter aims at the node the player is
        // heading for instead.
        int32_t target = ships[0].node != -1 ? ships[0].node : ships[0].next_node;
        log_message(LV_ERROR, "Hunting. Ship %d going to node %d", ship, target);
        // found_path[0] is the starting node and entry 1 the first step. A route with no second
        // node holds -1 there, and the patrol falls through to a random link.
        if (find_path(ship, a, target) && found_path[1] >= 0) {
            depart(s, found_path[1]);
            return;
        }
    }

    int32_t links[MAX_LINKS];
    int32_t count = 0;
    for (int32_t k = 0; k < MAX_LINKS; k++)
        if (nodes[a].links[k] != -1) links[count++] = nodes[a].links[k];
    // A node without links keeps its ship: it "moves" to its own orbit point,
    // so every caller finds the ship back on a node when the move ends.
    int32_t next = count > 0 ? links[random_int(count)] : a;
    depart(s, next);
}

// Adds health to the ship's living crew, capped at 100: 96 plus 7 ends at 100. Actors at 0 health
// or below are skipped, so healing never revives anyone.
void heal_ship(int32_t ship, int32_t amount)
{
    if (!ship_ok(ship)) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "heal_ship", ship);
        return;
    }
    for (Actor &a : actors) {
        if (!a.in_use || a.ship != ship) continue;
        if (a.crew_type < 0 || a.crew_type >= CREW_TYPES || a.health <= 0) continue;
        a.health = a.health + amount > MAX_HEALTH ? MAX_HEALTH : a.health + amount;
    }
}

// Moves one randomly chosen map object of this kind to a free node and blocks until the animation
// ends. The object lives in two places, its ship slot and the kind of the node under it, and both
// must be moved together.
void warp_ship_type_event(int32_t kind, int32_t banner)
{
    int32_t candidates[MAX_SHIPS];
    int32_t count = 0;
    for (int32_t slot = 0; slot < MAX_SHIPS; slot++)
        if (ships[slot].active && ships[slot].kind == kind) candidates[count++] = slot;
    int32_t pick = count > 0 ? candidates[random_int(count)] : -1;
    if (pick == -1) {
        log_message(LV_ERROR, "Rando OOB in call to %s. Rando = %d", "warp_ship_type_event", pick);
        return;
    }

    // No free node: the object keeps its place and nothing is animated.
    int32_t n = find_free_node(true);
    if (n == -1) return;

    Ship *s = &ships[pick];
    // Must come before depart, which overwrites s->node with -1 and would lose the node to be
    // emptied.
    if (node_ok(s->node)) nodes[s->node].kind = EMPTY;
    depart(s, n);
    game.move_progress = 0.0f;
    game.slow_move = 1;
    game.follow_ship = pick;
    game.banner = banner;
    // The body never writes move_progress itself; the loop ends only because the calls inside it
    // bring the value up to 1. A trail copy is left on every second pass.
    for (int32_t pass = 0; game.move_progress < 1.0f; pass++) {
        if (pass % 2 == 0) clone_ship(pick, 1);
        advance_a_ship(pick);
        game.banner_progress = game.move_progress;
        frame_step();
    }
    game.slow_move = 0;
    s->holding = 0;
    // next_node has to be read before it is reset, and the node's kind is set last because it is
    // indexed through the new s->node.
    s->node = s->next_node;
    s->next_node = -1;
    nodes[s->node].kind = kind;
    game.follow_ship = 0;
    game.banner = BANNER_NONE;
}

void remove_ship_event(int32_t ship, int32_t banner)
{
    if (!ship_ok(ship)) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "remove_ship_event", ship);
        return;
    }
    play_sound(SND_LEAVE_SYSTEM);
    float direction = random_float(360.0f);
    Ship *s = &ships[ship];
    // There is no destination, so the ship is detached from its node and pos is shifted directly
    // by a fixed drift on each pass, without going through advance_a_ship.
    s->node = -1;
    game.follow_ship = ship;
    game.move_progress = 0.0f;
    game.slow_move = 1;
    game.banner = banner;
    Vector2 drift = polar_offset(direction, DEPART_DRIFT);
    for (int32_t pass = 0; game.move_progress < 1.0f; pass++) {
        if (pass % 2 == 0) clone_ship(ship, 1);
        s->pos.x += drift.x;
        s->pos.y += drift.y;
        game.banner_progress = game.move_progress;
        frame_step();
    }
    game.slow_move = 0;
    // Only done after the animation, since clearing the slot wipes the position being drawn and
    // kills the crew.
    clear_ship((unsigned)ship);
    game.follow_ship = 0;
    game.banner = BANNER_NONE;
}

// Decides for each player or patrol slot whether it departs or holds. Slots are handled in order,
// so a patrol choosing its move sees the departures already made by lower slots.
static void start_moves()
{
    for (int32_t slot = 0; slot < MAX_SHIPS; slot++) {
        Ship *s = &ships[slot];
        if (!s->active) continue;
        if (s->kind == PLAYER) {
            if (game.selected_node >= 0 && s->next_node >= 0) {
                depart(s, s->next_node);
                play_sound(SND_DEPART);
            } else {
                s->holding = 1;
            }
        } else if (s->kind == PATROL) {
            // Counted down in the tutorial too, though run_turn returns there before it removes
            // expired patrols.
            s->lifetime--;
            if (game.tutorial) {
                s->holding = 1;
                continue;
            }
            if (s->bribed_turns != 0) s->bribed_turns--;
            // Rolls 15..99 move the patrol, 85 in 100. ship_wander may still decide to hold it.
            if (random_int(100) > PATROL_WAITS_MAX) ship_wander(slot, false);
            else s->holding = 1;
        }
    }
}

static void heal_ships_at_nodes()
{
    for (int32_t slot = 0; slot < MAX_SHIPS; slot++) {
        const Ship &s = ships[slot];
        // The node test also protects the nodes lookup below from index -1.
        if (!s.active || (s.kind != PLAYER && s.kind != PATROL) || s.node == -1) continue;
        int32_t amount = nodes[s.node].planet_sprite != 0 ? HEAL_AT_PLANET : HEAL_ELSEWHERE;
        heal_ship(slot, amount);
        log_message(LV_TRACE, "Healing ship %d for %d", slot, amount);
    }
}

// Plays one turn in a fixed order: node timers, departures, movement, then the timed events,
// healing, hazards and expired patrols. Healing follows movement, so a ship is healed at the node
// it has reached.
void run_turn(bool passing_time)
{
    if (passing_time) {
        game.banner = BANNER_PASSING;
        game.banner_progress = 0.0f;
    }
    if (!game.tutorial) age_nodes();
    start_moves();

    run_movement_phase(passing_time);
    if (passing_time) {
        game.banner = BANNER_NONE;
        game.banner_progress = 0.0f;
    }

    // Counted after movement, so the limits below use the ships left once arrivals are done.
    int32_t events = 0, patrols = 0;
    for (const Ship &s : ships) {
        if (!s.active) continue;
        if (s.kind == DERELICT || s.kind == RESCUE || s.kind == CELESTIAL_FIRE) events++;
        if (s.kind == PATROL) patrols++;
    }
    // Tutorial turns stop here: they are not counted and bring no respawns, events, healing or
    // hazard jumps.
    if (game.tutorial) return;

    game.stat_turns++;
    game.fuzz_level = fuzz_level_for(game.stat_turns);
    int32_t most_patrols = most_patrols_for(game.stat_turns);

    game.respawn_timer--;
    // This only raises a request; no patrol is created here. While a request is pending the timer
    // keeps falling below 0, so the next check happens on the first turn after respawn_pending is
    // back at -1.
    if (game.respawn_timer <= 0 && game.respawn_pending == -1) {
        if (patrols < most_patrols) game.respawn_pending = 1;
        game.respawn_timer = random_int(RESPAWN_SPREAD) + RESPAWN_MIN_TURNS;
    }

    if (game.wanted_turns > 0) game.wanted_turns--;

    game.event_timer--;
    if (game.event_timer <= 0) {
        if (events < MOST_EVENTS) create_misc_event(random_int(EVENT_TYPES), -1);
        // Rerolled even when two events already exist, so a full map delays the next try by
        // another 50..74 turns.
        game.event_timer = random_int(EVENT_SPREAD) + EVENT_MIN_TURNS;
    }

    heal_ships_at_nodes();

    if (random_int(100) <= HAZARD_JUMP_MAX) warp_ship_type_event(VOIDSTAR, BANNER_VOIDSTAR);
    if (random_int(100) <= HAZARD_JUMP_MAX) warp_ship_type_event(WARP_COIL, BANNER_WARP_COIL);

    for (int32_t slot = 0; slot < MAX_SHIPS; slot++)
        if (ships[slot].active && ships[slot].kind == PATROL && ships[slot].lifetime <= 0)
            remove_ship_event(slot, BANNER_LEAVING);
}

// Runs whole turns until the player reaches selected_node, the route is lost or an arrival check
// interrupts the journey. travel_dest holds the goal throughout, and selected_node is restored
// from it after each turn.
void travel_to_selected()
{
    if (game.selected_node == -1) return;
    game.travel_dest = game.selected_node;
    game.follow_ship = 0;
    Ship *player = &ships[0];
    do {
        // No route leads there (any more): the journey ends rather than
        // holding turn after turn.
        if (player->next_node < 0) break;
        run_turn(false);
        if (check_arrival() != 0) {
            game.path_valid = 0;
            game.selected_node = -1;
            game.path_dest = -1;
            game.travel_dest = -1;
            frame_step();
            break;
        }
        game.selected_node = game.travel_dest;
        // The route is searched again every turn because found_path is shared: a patrol that
        // hunted during run_turn has overwritten it. Entry 1 is read straight after the search for
        // the same reason.
        game.path_valid = find_path(0, player->node, game.travel_dest);
        game.path_dest = game.selected_node;
        player->next_node = game.path_valid ? found_path[1] : -1;
        frame_step();
    } while (player->node != game.travel_dest);
    game.travel_dest = -1;
    game.selected_node = -1;
    game.path_dest = -1;
}
