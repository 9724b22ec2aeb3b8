// path.cpp -- routes between nodes and the animated movement of ships
//
// NOTES: the route is the shortest one, and among equally short routes the one
// whose link-slot choices are lexicographically smallest. The search is the
// depth-first walk over simple paths that keeps a route only when it is
// strictly shorter than the one kept, so its trace lists every improvement in
// walk order. The walk skips a link whenever a breadth-first probe shows that
// no route through it could still beat the kept one: such a branch could
// never record anything, so the kept route and the trace come out exactly as
// the full walk's, while the work stays polynomial on any map.
#include "galaxy/world.h"

#include <math.h>     // Required for: tanhl()

#include "battle/crew.h"
#include "shell/log.h"

int32_t path_stack[MAX_NODES];
int32_t found_path[MAX_NODES];
int32_t shown_path[MAX_NODES];
int32_t visited[MAX_NODES];
int32_t path_depth;
int32_t best_depth;

enum { NO_ROUTE_DEPTH = 999, ORBIT_RADIUS = 80 };

static bool node_ok(int32_t n) { return n >= 0 && n < MAX_NODES; }
static bool ship_ok(int32_t s) { return s >= 0 && s < MAX_SHIPS; }

static void fill(int32_t *table, int32_t value)
{
    for (int32_t i = 0; i < MAX_NODES; i++) table[i] = value;
}

void reset_paths()
{
    fill(found_path, -1);
    fill(shown_path, -1);
}

// Links from `from` to `dest` over nodes the walk has not visited: the fewest
// links of such a route, or -1 when none exists. `from` itself must be free.
static int32_t free_links_to(int32_t from, int32_t dest)
{
    int32_t dist[MAX_NODES];
    int32_t queue[MAX_NODES];
    fill(dist, -1);
    int32_t head = 0, tail = 0;
    dist[from] = 0;
    queue[tail++] = from;
    while (head < tail) {
        int32_t u = queue[head++];
        if (u == dest) return dist[u];
        for (int32_t k = 0; k < MAX_LINKS; k++) {
            int32_t c = nodes[u].links[k];
            if (!node_ok(c) || visited[c] || dist[c] >= 0) continue;
            dist[c] = dist[u] + 1;
            queue[tail++] = c;
        }
    }
    return -1;
}

// Whether stepping to `c` from the route in progress can still lead to a
// route shorter than the one kept.
static bool worth_visiting(int32_t c, int32_t dest)
{
    if (!node_ok(c) || visited[c]) return false;
    int32_t links = free_links_to(c, dest);
    return links >= 0 && path_depth + 1 + links < best_depth;
}

static void record_path(int32_t ship, int32_t depth)
{
    if (depth < 0 || depth >= MAX_NODES) {
        log_message(LV_ERROR, "Depth OOB in call to %s. Depth = %d", "record_path", depth);
        return;
    }
    fill(found_path, -1);
    if (ship == 0) fill(shown_path, -1);
    log_message(LV_TRACE, "RECORDING PATH. Depth = %d", depth);
    for (int32_t n = depth; n >= 0; n--) {
        found_path[n] = path_stack[n];
        if (ship == 0) shown_path[n] = path_stack[n];
        log_message(LV_TRACE, "%d", path_stack[n]);
    }
}

static void visit(int32_t ship, int32_t a, int32_t dest)
{
    int32_t d = path_depth;
    path_stack[d] = a;
    visited[a] = 1;
    path_depth = d + 1;
    if (a == dest && d + 1 < best_depth) {
        record_path(ship, d);
        best_depth = d + 1;
    }
    for (int32_t k = 0; k < MAX_LINKS; k++) {
        int32_t c = nodes[a].links[k];
        if (worth_visiting(c, dest)) visit(ship, c, dest);
    }
    if (path_depth > 0) path_depth--;
    visited[a] = 0;
}

int32_t find_path(int32_t ship, int32_t start, int32_t dest)
{
    if (!ship_ok(ship)) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "find_path", ship);
        return 0;
    }
    if (!node_ok(dest)) {
        log_message(LV_ERROR, "dest node OOB in call to %s. dest = %d", "find_path", dest);
        return 0;
    }
    // A ship between nodes has no start; the walk would index the tables with it.
    if (!node_ok(start)) {
        log_message(LV_ERROR, "start node OOB in call to %s. start = %d", "find_path", start);
        return 0;
    }
    fill(visited, 0);
    fill(found_path, -1);
    fill(path_stack, -1);
    path_stack[0] = start;
    visited[start] = 1;
    best_depth = NO_ROUTE_DEPTH;
    path_depth = 1;
    for (int32_t k = 0; k < MAX_LINKS; k++) {
        int32_t c = nodes[start].links[k];
        if (worth_visiting(c, dest)) visit(ship, c, dest);
    }
    return found_path[0] != -1 ? 1 : 0;
}

float ease_move(float t, float a, float b)
{
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    long double f = t < 0.0001f ? 0.0003L : tanhl(3.0L * t);
    return (float)(a + f * (b - a));
}

void advance_a_ship(int32_t ship)
{
    if (!ship_ok(ship)) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "advance_a_ship", ship);
        return;
    }
    Ship *s = &ships[ship];
    if (!node_ok(s->next_node)) return;   // nowhere to go: stay where it is
    Vector2 orbit = polar_offset(s->orbit_angle, ORBIT_RADIUS);
    Vector2 target = { nodes[s->next_node].pos.x + orbit.x, nodes[s->next_node].pos.y + orbit.y };
    s->pos.x = ease_move(game.move_progress, s->move_from.x, target.x);
    s->pos.y = ease_move(game.move_progress, s->move_from.y, target.y);
}

static bool moves_in_turns(const Ship &s)
{
    return s.active && (s.kind == PLAYER || s.kind == PATROL);
}

void advance_ships()
{
    for (int32_t slot = 0; slot < MAX_SHIPS; slot++)
        if (moves_in_turns(ships[slot]) && !ships[slot].holding) advance_a_ship(slot);
}

void run_movement_phase(bool show_banner)
{
    game.move_progress = 0.0f;
    do {
        if (show_banner) game.banner_progress = game.move_progress;
        advance_ships();
        frame_step();
    } while (game.move_progress < 1.0f);

    for (int32_t slot = 0; slot < MAX_SHIPS; slot++) {
        Ship *s = &ships[slot];
        if (!moves_in_turns(*s)) continue;
        if (s->holding) {
            s->holding = 0;
        } else if (s->next_node >= 0) {
            // A ship that was given nowhere to go keeps its node.
            s->node = s->next_node;
            s->next_node = -1;
        }
    }
}

// The node a warp lands on when no free node turned up: any node of the map
// other than the player's, so the ship never lands on a node that does not exist.
static int32_t fallback_warp_node()
{
    int32_t candidates[MAX_NODES];
    int32_t count = 0;
    for (int32_t n = 0; n < MAX_NODES; n++)
        if (nodes[n].exists && n != ships[0].node) candidates[count++] = n;
    return count > 0 ? candidates[random_int(count)] : -1;
}

void warp_ship(int32_t ship)
{
    if (!ship_ok(ship)) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "warp_ship", ship);
        return;
    }
    Ship *s = &ships[ship];
    int32_t n = find_free_node(false);
    if (n == -1) n = fallback_warp_node();
    if (n == -1) return;   // a map with no other node: the ship stays

    s->next_node = n;
    s->move_from = s->draw_pos;
    s->node = -1;
    game.move_progress = 0.0f;
    game.slow_move = 1;
    do {
        advance_a_ship(ship);
        clone_ship(ship, 1);
        frame_step();
    } while (game.move_progress < 1.0f);
    game.slow_move = 0;
    s->node = n;
    s->holding = 0;
    s->next_node = -1;
}
