// generation.cpp -- new game: the world reset, the map scan and the creators of map objects
//
// NOTES: the galaxy's layout comes from a picture. Every pixel of the node
// colour is a node; the 16 pixels of the ring two pixels around it carry the
// colours of the lines drawn to it, and two nodes that share a ring colour are
// linked. The picture is untrusted: one that is missing, compressed or holds
// more nodes than the table yields a smaller (or empty) galaxy, never a fault,
// and the player's ship always gets a node to sit on.
#include "galaxy/world.h"

#include <string.h>   // Required for: strncpy()

#include "actors/actor.h"
#include "battle/crew.h"
#include "menus/menu.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "shell/log.h"
#include "shell/screens.h"

static const Color NODE_COLOR       = { 255,  72,   0, 255 };
static const Color BACKGROUND_COLOR = { 108,  94, 181, 255 };
static const Color NO_LINK          = {   0,   0,   0, 255 };   // an empty link colour

// The ring two pixels around a node, clockwise from the top-left corner.
struct Probe { int32_t dx, dy; };
static const Probe ring_probes[16] = {
    { -2, -2 }, { -1, -2 }, {  0, -2 }, {  1, -2 }, {  2, -2 }, {  2, -1 }, {  2,  0 }, {  2,  1 },
    {  2,  2 }, {  1,  2 }, {  0,  2 }, { -1,  2 }, { -2,  2 }, { -2,  1 }, { -2,  0 }, { -2, -1 },
};

// One map pixel in world units.
static const float PIXEL_W = 27.0f;
static const float PIXEL_H = 21.5f;

enum { PLANET_TRIES = 18, PLANET_NAMES = 80, FREE_NODE_TRIES = 501 };

// Sprites of the map objects in tex_32x.
enum {
    SPRITE_PLAYER = 5, SPRITE_PIMP = 7, SPRITE_ADVANCED = 8, SPRITE_STARSHIP = 9,
    SPRITE_EVENT = 14, SPRITE_DERELICT = 15, SPRITE_PATROL = 16, SPRITE_NONE = 0,
};

enum { DRAW_CREW = 9 };   // crew member with its health bar

// What each creator puts on the map.
struct MapObject {
    const char *message;       // level-2 trace: object number, node
    int32_t ship_kind;
    int32_t sprite;
    const char *name;
    int32_t node_kind;
};

static const MapObject pimp_station     = { "pimp station #%d, at node %d",              STATION,        SPRITE_PIMP,      "PIMPSTATION",      PIMP_STATION     };
static const MapObject advanced_station = { "advanced station #%d, at node %d",          STATION,        SPRITE_ADVANCED,  "ADVANCED PIMPING", ADVANCED_STATION };
static const MapObject starship_station = { "pimp my starship station #%d, at node %d",  STATION,        SPRITE_STARSHIP,  "PIMP MY STARSHIP", STARSHIP_STATION };
static const MapObject voidstar         = { "voidstar #%d, at node %d",                  VOIDSTAR,       SPRITE_NONE,      "VOIDSTAR",         VOIDSTAR         };
static const MapObject warp_coil        = { "warp coil #%d, at node %d",                 WARP_COIL,      SPRITE_NONE,      "WARP COIL",        WARP_COIL        };
static const MapObject misc_events[3]   = {
    { "map event #%d, at node %d", DERELICT,       SPRITE_DERELICT, "DERELICT",       DERELICT       },
    { "map event #%d, at node %d", RESCUE,         SPRITE_EVENT,    "RESCUE",         RESCUE         },
    { "map event #%d, at node %d", CELESTIAL_FIRE, SPRITE_EVENT,    "CELESTIAL FIRE", CELESTIAL_FIRE },
};

// Patrol crews by class (SCOUT has its own rule) and by a roll of 0..2; -1 ends a crew.
enum { PATROL_CLASSES = 4, MAX_PATROL_CREW = 6 };
static const int32_t patrol_crews[PATROL_CLASSES - 1][3][MAX_PATROL_CREW] = {
    { { 4, 5, 5, -1 },        { 4, 4, 5, 5, -1 },       { 4, 5, 5, 5, -1 }       },   // INTERCEPTOR
    { { 4, 4, 5, 6, -1 },     { 4, 4, 5, 5, 6, -1 },    { 4, 4, 5, 6, 6, -1 }    },   // SENTINEL
    { { 4, 4, 5, 6, 7, -1 },  { 4, 4, 5, 6, 7, 7 },     { 4, 5, 5, 6, 7, 7 }     },   // DEVASTATOR
};

// The tutorial's fixed placements (nodes of map_2 in scan order).
struct TutorialPatrol { int32_t patrol_class, node; int32_t crew[2]; };
static const TutorialPatrol tutorial_patrols[5] = {
    { 0,  6, { 4, -1 } },
    { 0, 14, { 4,  4 } },
    { 1, 15, { 5,  5 } },
    { 2, 16, { 6,  6 } },
    { 3, 17, { 7,  7 } },
};
static const int32_t tutorial_crew[6] = { 0, 0, 1, 1, 2, 3 };
enum { TUTORIAL_START = 0, TUTORIAL_PIMP = 7, TUTORIAL_ADVANCED = 8, TUTORIAL_STARSHIP = 9 };

static void copy_name(char *dest, const char *name)
{
    strncpy(dest, name, NAME_LEN - 1);
    dest[NAME_LEN - 1] = '\0';
}

static bool node_in_range(int32_t node, const char *caller)
{
    if (node < MAX_NODES) return true;
    log_message(LV_ERROR, "Node OOB in call to %s. Node = %d", caller, node);
    return false;
}

int32_t find_free_node(bool avoid_ships)
{
    for (int32_t tries = 0; tries < FREE_NODE_TRIES; tries++) {
        int32_t n = random_int(MAX_NODES);
        const Node *node = &nodes[n];
        if (!node->exists || node->planet_sprite != 0 || node->kind != EMPTY) continue;
        if (n == ships[0].node) continue;
        bool taken = false;
        for (const Ship &s : ships)
            if (avoid_ships && s.active && s.node == n) taken = true;
        if (!taken) return n;
    }
    return -1;
}

// --- the map scan ---

// Raw pixels we can read safely; anything else is treated as an empty picture.
static bool readable_image(const Image &image)
{
    return image.data != nullptr && image.width > 0 && image.height > 0 &&
           image.format >= PIXELFORMAT_UNCOMPRESSED_GRAYSCALE &&
           image.format <= PIXELFORMAT_UNCOMPRESSED_R32G32B32A32;
}

static Color probe(const Image &image, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return Color{ 0, 0, 0, 0 };
    return GetImageColor(image, x, y);
}

// Stores the node's ring colours in its row of the link colour table.
static void read_ring(const Image &image, int32_t x, int32_t y, Color *colours)
{
    int32_t stored = 0;
    for (const Probe &p : ring_probes) {
        Color c = probe(image, x + p.dx, y + p.dy);
        if (same_rgb(c, BACKGROUND_COLOR)) continue;
        colours[stored++] = c;
        if (stored == MAX_LINKS) {
            log_message(LV_ERROR, "Too many links at map %d, %d", x, y);
            return;
        }
    }
}

// Every shared colour links two nodes; where one colour reaches several
// nodes, the highest-numbered other node wins.
static void link_nodes(const Color (*colours)[MAX_LINKS])
{
    for (int32_t i = 0; i < MAX_NODES; i++)
        for (int32_t k = 0; k < MAX_LINKS; k++) {
            if (same_rgb(colours[i][k], NO_LINK)) continue;
            for (int32_t j = 0; j < MAX_NODES; j++) {
                if (j == i) continue;
                for (int32_t m = 0; m < MAX_LINKS; m++)
                    if (same_rgb(colours[i][k], colours[j][m])) nodes[i].links[k] = j;
            }
        }
}

static void roll_planets()
{
    for (int32_t t = 0; t < PLANET_TRIES; t++) {
        int32_t n = find_free_node(false);
        if (n == -1) continue;
        Node *p = &nodes[n];
        p->kind = PLANET;
        p->hue = random_float(360.0f);
        p->planet_sprite = random_int(9) + 1;
        p->spin = (float)random_int(360);
        p->offered_kind = random_int(4);
        p->units = random_int(4) + 2;
        p->wanted_kind = random_int(4);
        p->restock_timer = 6;
        p->market_timer = random_int(20) + 30;
        if (p->offered_kind == p->wanted_kind) p->offered_kind = offered_remap[p->wanted_kind];
    }
}

void scan_map(Image image)
{
    log_message(LV_TRACE, "Map scanning: w = %d, h = %d", image.width, image.height);
    int32_t b = random_int(PLANET_NAMES - 1);
    reset_nodes();
    Color colours[MAX_NODES][MAX_LINKS];
    for (auto &row : colours)
        for (Color &c : row) c = NO_LINK;

    int32_t n = 0;
    bool full = false;
    if (!readable_image(image)) log_message(LV_ERROR, "Map picture unreadable: w = %d, h = %d", image.width, image.height);
    else for (int32_t y = 0; y < image.height && !full; y++)
        for (int32_t x = 0; x < image.width && !full; x++) {
            if (!same_rgb(GetImageColor(image, x, y), NODE_COLOR)) continue;
            if (n == MAX_NODES) {
                // The table is full: the rest of the picture is ignored.
                log_message(LV_ERROR, "Too many nodes at map %d, %d", x, y);
                full = true;
                continue;
            }
            Node *node = &nodes[n];
            node->pos = Vector2{ (float)x * PIXEL_W, (float)y * PIXEL_H };
            node->exists = 1;
            copy_name(node->name, planet_names[b]);
            b = (b + 1) % PLANET_NAMES;
            log_message(LV_TRACE, "Found node at %d, %d", x, y);
            read_ring(image, x, y, colours[n]);
            n++;
        }

    link_nodes(colours);
    roll_planets();
}

// --- creators ---

static int32_t lowest_free_ship()
{
    for (int32_t s = 0; s < MAX_SHIPS; s++)
        if (!ships[s].active) return s;
    return -1;
}

// The steps every station, hazard and event shares. A negative node asks for a random free one.
static void create_object(const MapObject &object, int32_t number, int32_t node)
{
    int32_t slot = lowest_free_ship();
    if (node < 0) node = find_free_node(false);
    log_message(LV_TRACE, object.message, number, node);
    if (slot < 0 || node < 0) return;

    clear_ship((unsigned)slot);
    Ship *s = &ships[slot];
    s->active = 1;
    s->move_from = Vector2{ 0.0f, 0.0f };
    s->pos = nodes[node].pos;
    s->next_node = -1;
    s->node = node;
    s->orbit_angle = (float)random_int(360);
    s->kind = object.ship_kind;
    s->sprite = object.sprite;
    copy_name(s->name, object.name);
    nodes[node].kind = object.node_kind;
}

void create_pimp_stations(int32_t count, int32_t node)
{
    if (!node_in_range(node, "create_pimp_stations")) return;
    for (int32_t i = 0; i < count; i++) create_object(pimp_station, i, node);
}

void create_advanced_stations(int32_t count, int32_t node)
{
    if (!node_in_range(node, "create_advanced_stations")) return;
    for (int32_t i = 0; i < count; i++) create_object(advanced_station, i, node);
}

void create_starship_station(int32_t node)
{
    if (!node_in_range(node, "create_starship_station")) return;
    create_object(starship_station, 0, node);
}

void create_voidstars()
{
    for (int32_t i = 0; i < 2; i++) create_object(voidstar, i, -1);
}

void create_warp_coil()
{
    create_object(warp_coil, 0, -1);
}

void create_misc_event(int32_t type, int32_t node)
{
    if ((uint32_t)type > 2) {
        log_message(LV_ERROR, "Type OOB in call to %s. Type = %d", "create_misc_event", type);
        return;
    }
    if (!node_in_range(node, "create_misc_event")) return;
    create_object(misc_events[type], 0, node);
}

// When no free node is left the ship still needs a place: the lowest existing
// node, and on a picture without any node a lone node in the middle of the world.
static int32_t fallback_node()
{
    for (int32_t n = 0; n < MAX_NODES; n++)
        if (nodes[n].exists) return n;
    Node *centre = &nodes[0];
    centre->exists = 1;
    centre->pos = Vector2{ WORLD_W / 2.0f, WORLD_H / 2.0f };
    copy_name(centre->name, planet_names[0]);
    log_message(LV_ERROR, "No node in the map: the player starts at a lone node");
    return 0;
}

void create_player_ship(int32_t slot, int32_t node)
{
    if ((uint32_t)slot >= MAX_SHIPS) {
        log_message(LV_ERROR, "Slot OOB in call to %s. Slot = %d", "create_player_ship", slot);
        return;
    }
    if (!node_in_range(node, "create_player_ship")) node = -1;
    clear_ship((unsigned)slot);
    Ship *s = &ships[slot];
    s->active = 1;
    s->move_from = Vector2{ 0.0f, 0.0f };
    s->kind = PLAYER;
    s->sprite = SPRITE_PLAYER;
    s->next_node = -1;
    s->orbit_angle = (float)random_int(360);
    if (!game.tutorial) {
        assign_crew(slot, GLOAMER);
        assign_crew(slot, GLOAMER);
        assign_crew(slot, PSYCHOCAT);
    }
    for (int32_t &c : s->cargo) c = 0;
    copy_name(s->name, player_ship_name);
    if (node < 0) node = find_free_node(false);
    if (node < 0) node = fallback_node();
    s->pos = nodes[node].pos;
    s->node = node;
    camera.target = nodes[node].pos;
}

static void crew_patrol(int32_t slot, int32_t patrol_class)
{
    if (patrol_class == 0) {
        assign_crew(slot, GRUNT);
        assign_crew(slot, GRUNT);
        if (random_int(100) % 2 == 1) assign_crew(slot, GRUNT);
        return;
    }
    int32_t e = random_int(3);
    for (int32_t type : patrol_crews[patrol_class - 1][e]) {
        if (type < 0) break;
        assign_crew(slot, type);
    }
}

int32_t create_patrol(int32_t patrol_class, int32_t node)
{
    if ((uint32_t)patrol_class >= PATROL_CLASSES) {
        log_message(LV_ERROR, "Class OOB in call to %s. Class = %d", "create_patrol", patrol_class);
        return -1;
    }
    if (!node_in_range(node, "create_patrol")) return -1;
    int32_t slot = lowest_free_ship();
    if (slot < 0) return -1;
    int32_t r = find_free_node(true);
    if (r == -1) return -1;
    if (node < 0) node = r;
    log_message(LV_TRACE, "fuzz created at slot %d", slot);

    clear_ship((unsigned)slot);
    Ship *s = &ships[slot];
    s->active = 1;
    s->lifetime = random_int(25) + 75;
    s->patrol_class = patrol_class;
    s->pos = nodes[node].pos;
    s->move_from = Vector2{ 0.0f, 0.0f };
    s->kind = PATROL;
    s->sprite = SPRITE_PATROL + patrol_class;
    s->next_node = -1;
    s->node = node;
    s->orbit_angle = (float)random_int(360);
    copy_name(s->name, patrol_names[random_int(50)]);
    if (!game.tutorial) crew_patrol(slot, patrol_class);
    return slot;
}

int32_t assign_crew(int32_t ship, int32_t type)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "assign_crew", ship);
        return -1;
    }
    if ((uint32_t)type >= CREW_TYPES) {
        log_message(LV_ERROR, "type OOB in call to %s. type = %d", "assign_crew", type);
        return -1;
    }
    int32_t slot = acquire_actor(0.0f, 0.0f, 0.0f, rest_cell[type].col, false);
    if (slot < 0) {
        log_message(LV_ERROR, "Couldn't acquire actor assigning crew to ship");
        return -1;
    }
    Actor *a = &actors[slot];
    a->ship = ship;
    a->team = ship == 0 ? TEAM_PLAYER : TEAM_PATROL;
    a->flip = ship == 0 ? 1 : 0;   // the player's crew face the enemy from the other side
    a->crew_type = type;
    a->gun = type;
    a->health = 100;
    a->in_use = 1;
    a->shown = 0;                  // crew are seen only in battle
    a->scale = 4.0f;
    a->behaviour = BEHAVIOUR_NONE;
    a->draw_type = DRAW_CREW;
    a->cell_w = a->cell_h = 32;
    a->cell_x = rest_cell[type].col;
    a->cell_y = rest_cell[type].row;
    a->tint = crew_tint[type];
    return slot;
}

// --- new game and tutorial ---

static void reset_galaxy_state()
{
    game.wanted_zoom = 1.0f;
    game.stat_turns = 0;
    game.stat_money_spent = 0;
    game.stat_deliveries = 0;
    game.stat_battles_won = 0;
    game.stat_battles_lost = 0;
    game.stat_crew_killed = 0;
    game.banner = 0;
    game.fuzz_offline = 0;
    game.slow_move = 0;
    game.respawn_pending = -1;
    game.retreat_ship = -1;
    game.follow_ship = -1;
    game.travel_dest = -1;
    game.pending_event = 0;
    game.pass_time_requested = 0;
    game.path_valid = 0;
    game.click_latch = 0;
    game.selected_node = -1;
    game.path_dest = -1;
    game.active_menu = -1;
    game.event_timer = 0;
    game.respawn_timer = 0;
    game.fuzz_level = 0;
    game.wanted_turns = 0;
    game.savings = 0;
    game.money = 0;
    game.cargo_carried = 0;
    game.crew_capacity = 3;
    game.cargo_capacity = 8;
    game.engine_level = 0;
    game.scanner_level = 0;
    game.move_progress = 0.0f;
    game.banner_progress = 0.0f;
    game.wanted_alpha = 0.0f;
    game.shown_savings = 0;
    game.shown_money = 0;
    game.savings_roll = 0;
    game.money_roll = 0;
}

static void roll_star_field()
{
    for (auto &layer : stars)
        for (Star &star : layer) {
            star.x = (float)random_int(5120);
            star.y = (float)random_int(4096);
            star.scale = (float)random_int(75) / 100.0f + 0.15f;
            star.tint = random_int(4);
            star.twist = (float)random_int(360);
            star.glow = 0.0f;
        }
}

static void clear_all_ships()
{
    for (unsigned slot = 0; slot < MAX_SHIPS; slot++) clear_ship(slot);
}

static void reset_actors()
{
    kill_all_actors();
    spawn_player_actor();
}

void new_game()
{
    reset_shell_state();
    reset_screens();
    clear_chains();
    for (int32_t slot = 0; slot < MENU_SLOTS; slot++) init_menu(slot);
    for (int32_t slot = 0; slot < BUTTON_SLOTS; slot++) init_button(slot);
    reset_camera();
    reset_actors();
    reset_battle_state();

    reset_galaxy_state();
    roll_star_field();

    clear_all_ships();
    reset_nodes();
    reset_paths();
    scan_map(map_1);

    setup_menus();
    setup_buttons();

    create_player_ship(0, -1);
    create_pimp_stations(2, -1);
    create_advanced_stations(2, -1);
    create_starship_station(-1);
    create_voidstars();
    create_warp_coil();
    create_misc_event(random_int(3), -1);
    create_misc_event(random_int(3), -1);
    create_patrol(0, -1);
    create_patrol(0, -1);
    create_patrol(1, -1);

    reset_gun_table();
}

// Two planets with a fixed trade, so the first lessons always work out.
static void tutorial_planet(int32_t node, int32_t offered, int32_t units, int32_t wanted)
{
    Node *p = &nodes[node];
    p->kind = PLANET;
    p->planet_sprite = random_int(10) + 1;
    p->offered_kind = offered;
    p->units = units;
    p->wanted_kind = wanted;
}

void setup_tutorial()
{
    reset_actors();
    clear_all_ships();
    reset_nodes();
    scan_map(map_2);
    clear_all_ships();

    for (Node &n : nodes) {
        n.kind = EMPTY;
        n.planet_sprite = 0;
    }

    create_player_ship(0, TUTORIAL_START);
    for (int32_t type : tutorial_crew) assign_crew(0, type);

    create_pimp_stations(1, TUTORIAL_PIMP);
    create_advanced_stations(1, TUTORIAL_ADVANCED);
    create_starship_station(TUTORIAL_STARSHIP);

    for (const TutorialPatrol &p : tutorial_patrols) {
        int32_t slot = create_patrol(p.patrol_class, p.node);
        if (slot < 0) continue;
        for (int32_t type : p.crew)
            if (type >= 0) assign_crew(slot, type);
    }

    tutorial_planet(2, BIPEDS, 6, POIDS);
    tutorial_planet(3, OOZE, 0, BIPEDS);
}
