// world.h -- the galaxy: node table, ship slots, name tables and the galaxy API.
#pragma once

#include <stdint.h>   // Required for: int32_t, uint8_t

#include "raylib.h"
#include "galaxy/random.h"
#include "shell/game_state.h"

enum { MAX_NODES = 128, MAX_LINKS = 6, MAX_SHIPS = 32, NAME_LEN = 40 };

// World size in units; one map-picture pixel is 27 by 21.5 units.
constexpr float WORLD_W = 5120.0f;
constexpr float WORLD_H = 4096.0f;

enum NodeKind {
    EMPTY = 0, PIMP_STATION = 1, ADVANCED_STATION = 2, STARSHIP_STATION = 3, PLANET = 4,
    VOIDSTAR = 20, WARP_COIL = 21, DERELICT = 22, RESCUE = 23, CELESTIAL_FIRE = 24,
};

enum ShipKind { PLAYER = 0, PATROL = 1, STATION = 2, UNUSED = 10 };

// Arrival events beyond the node kinds.
enum { EVENT_NONE = 0, SHIP_INFO = 9, ATTACKED = 10 };

enum CargoKind { POIDS = 0, BIPEDS = 1, CATGIRLS = 2, OOZE = 3 };

struct Node {
    uint8_t exists;            // found in the map picture
    Vector2 pos;               // world centre
    int32_t kind;              // NodeKind, also the arrival event it triggers
    int32_t links[MAX_LINKS];  // linked nodes in scan order; -1 empty
    int32_t restock_timer;     // turns until units grows (cycle of 6)
    int32_t market_timer;      // turns until the kinds are rolled again
    int32_t planet_sprite;     // 0 not a planet; column in tex_64x
    int32_t pulse_turns;       // turns left of an active artifact pulse
    float pulse_radius;        // radius of that pulse
    float spin;                // rotation of the planet picture
    float hue;                 // colours the planet's trade menu
    int32_t offered_kind;      // cargo offered for pickup
    int32_t units;             // employees available, 0..10
    int32_t wanted_kind;       // cargo paid three times
    int32_t intel_turns;       // turns the cargo icons stay visible
    char name[NAME_LEN];
};

struct Ship {
    uint8_t active;
    uint8_t holding;           // does not move this turn
    uint8_t destroyed;         // removed at the next arrival check
    Vector2 pos;               // current (interpolated) position
    Vector2 move_from;         // where the current move started
    Vector2 draw_pos;          // where it was drawn last
    int32_t bribed_turns;      // turns this patrol leaves a cargo carrier alone
    int32_t patrol_class;      // 0..3
    int32_t crew_total;
    int32_t crew_by_type[8];
    int32_t coffin_queue[8];   // crew types awaiting burial; -1 empty
    int32_t cargo[4];          // employees carried per kind
    int32_t next_node;         // node of this turn's move; -1 none
    int32_t node;              // -1 while between nodes
    int32_t coffin_timer;      // counts arrival checks, wraps after 30
    int32_t lifetime;          // turns a patrol stays; leaves at 0
    float orbit_angle;         // drawn 80 units from its node this way
    int32_t kind;              // ShipKind, or 20..24 for a map marker
    int32_t sprite;            // column in tex_32x
    char name[NAME_LEN];
};

extern Node nodes[MAX_NODES];
extern Ship ships[MAX_SHIPS];

extern const char *const fuzz_level_names[4];
extern const char *const patrol_names[50];
extern const char *const planet_names[80];
extern const char *const patrol_class_names[4];
extern const char *const cargo_names[4];
extern const int32_t offered_remap[4];   // kind a planet offers instead of the kind it wants
extern const char *const player_ship_name;

void clear_ship(unsigned slot);     // reset one slot and kill its actors
void reset_nodes();                 // every node back to the empty, unlinked state
int32_t node_event(int32_t n);      // the arrival event of node n (no bounds check)

// Generation (generation.cpp). A node argument of -1 asks for a random free node.
void scan_map(Image image);                                  // nodes, links and 18 planets from a picture
int32_t find_free_node(bool avoid_ships);                    // random free node; -1 after 501 tries
void create_player_ship(int32_t slot, int32_t node);         // the player's ship and its first crew
void create_pimp_stations(int32_t count, int32_t node);      // "PIMPSTATION"
void create_advanced_stations(int32_t count, int32_t node);  // "ADVANCED PIMPING"
void create_starship_station(int32_t node);                  // "PIMP MY STARSHIP"
void create_voidstars();                                     // two, on random nodes
void create_warp_coil();                                     // one, on a random node
void create_misc_event(int32_t type, int32_t node);          // 0 derelict, 1 rescue, 2 celestial fire
int32_t create_patrol(int32_t patrol_class, int32_t node);   // ship slot, or -1
int32_t assign_crew(int32_t ship, int32_t type);             // a new crew actor's slot, or -1

// The star field behind the map: four parallax layers of 1280 stars, rolled by
// new_game and drawn by the map drawing.
enum { STAR_LAYERS = 4, STARS_PER_LAYER = 1280 };

struct Star {
    float x, y;                // world position, 0..5119 by 0..4095
    float scale;               // drawing scale before the layer's size factor
    int32_t tint;              // 0..3, index into the star tints
    float twist;               // base rotation, degrees
    float glow;                // 0..1 flare left by an artifact's pulse ring
};

extern Star stars[STAR_LAYERS][STARS_PER_LAYER];

// Map and HUD drawing (map_draw.cpp).
void compose_galaxy_background();                   // start-up: nebula and galaxy rectangle as one layer
void draw_galaxy_base();                            // nebula under the galaxy rectangle
void draw_galaxy_background();                      // that, and the star layers over it
void draw_links();                                  // every link, the shown path lit
void draw_nodes_and_ships();                        // markers, planets, orbiting ships, names
void draw_ship(int32_t node, int32_t ship, float x, float y);   // node -1: in transit at (x, y)
void draw_node_name(int32_t node);                  // name and the planet's cargo icons
void draw_hud();                                    // screen space: stripes, figures, icons
void draw_status_banner();                          // screen space: the turn's banner
bool cargo_icons_visible(int32_t node);             // the scanner and intel rules for a planet's icons
float banner_fade();                                // the banner's opacity for banner_progress

void new_game();           // world reset and a new galaxy from map_1
void setup_tutorial();     // replace the galaxy with the tutorial's
void map_input();          // once per frame of the play loop
void animate_galaxy();     // per tick on the play screen

// --- routes and movement (path.cpp) ---
// A route lists node numbers start first, then one per link, -1 after the last.
extern int32_t path_stack[MAX_NODES];   // route of the search in progress
extern int32_t found_path[MAX_NODES];   // best route of the last search
extern int32_t shown_path[MAX_NODES];   // the player's route, kept for the map
extern int32_t visited[MAX_NODES];      // 1 for nodes on the route in progress
extern int32_t path_depth;              // nodes on the route in progress
extern int32_t best_depth;              // nodes of the best route so far; 999 none

int32_t find_path(int32_t ship, int32_t start, int32_t dest);  // 1 when a route was found
void reset_paths();                             // found_path and shown_path all -1
float ease_move(float t, float a, float b);     // tanh easing of one coordinate
void advance_a_ship(int32_t ship);              // place a ship at the current move_progress
void advance_ships();                           // every player or patrol ship moving this turn
void run_movement_phase(bool show_banner);      // animate the turn's moves, then arrive
void warp_ship(int32_t ship);                   // slow trail to a random free node

// --- turns and patrols (turns.cpp) ---
int32_t fuzz_level_for(int32_t turns);          // fuzz level after that many turns
int32_t most_patrols_for(int32_t turns);        // patrols allowed after that many turns
void run_turn(bool passing_time);               // one full turn; the banner when passing time
void travel_to_selected();                      // turns until the ship reaches selected_node
void ship_wander(int32_t ship, bool forced);    // choose the ship's next_node for this turn
void heal_ship(int32_t ship, int32_t amount);   // living crew gain health, at most 100
void warp_ship_type_event(int32_t kind, int32_t banner);  // a hazard jumps to a free node
void remove_ship_event(int32_t ship, int32_t banner);     // a ship flies off and its slot clears

// --- map interaction and arrivals (map_input.cpp) ---
int32_t node_at_point(Vector2 p);               // node within 40 units of a world point; -1
void clear_travel();                            // no destination, no route shown
int32_t check_arrival();                        // arrival check of a journey turn; 0 nothing
int32_t handle_arrival();                       // coffins, attacks, the pending event; its code
