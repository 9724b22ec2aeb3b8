// crew.h -- crew types, ship crews and the battle.
#pragma once

#include <stdint.h>   // Required for: int32_t

#include "raylib.h"

// Types 0..3 serve the player and are sold at stations; 4..7 serve the patrols.
// -1 in an actor's crew_type marks an actor that is no crew member.
enum CrewType {
    GLOAMER = 0, PSYCHOCAT = 1, LUVBOT = 2, SIREN = 3,
    GRUNT = 4, ASSAULT_BOT = 5, INQUISITOR = 6, SHIELD_GOON = 7,
};

enum { CREW_TYPES = 8, PLAYER_CREW_TYPES = 4, COFFIN_PLACES = 8 };

// A sprite cell of tex_32x: column and row.
struct Cell { int32_t col, row; };

// One weapon per crew type.
struct Gun {
    int32_t damage;            // hit points one shot takes before multipliers
    int32_t fire_interval;     // base ticks between shots; each wait adds random_int(fire_interval)
    int32_t crew_type;         // owner type; selects the damage matrix row
    int32_t shot_cell;         // column of the shot picture in tex_32x, row 0
    int32_t shot_sound;        // sound played when fired
    int32_t shots;             // shots one crew member fires per battle
    float shot_speed;          // distance the shot flies per tick
    Color shot_tint;
};

extern const Color crew_tint[CREW_TYPES];          // crew member and its body
extern const Cell rest_cell[CREW_TYPES];           // picture when no animation runs
extern const Cell dead_cell[CREW_TYPES];           // picture once dead
extern const int32_t death_sound[CREW_TYPES];      // sound number played at death
extern const int32_t crew_price[PLAYER_CREW_TYPES];  // station prices of the player types
extern const char *const crew_names[CREW_TYPES];   // names in log lines
extern Gun gun_table[CREW_TYPES];                  // rewritten by every new game

void reset_gun_table();                            // write the weapons' standard values
int32_t count_crew(int32_t ship);                  // recount a ship's crew from the pool; -1 bad slot
void count_active_crews();                         // count_crew for every active ship, every tick
void load_coffin(int32_t ship, int32_t crew);      // push a dead type; the ninth drops the oldest
void unload_coffin(int32_t ship);                  // throw the front body out and shift the queue
int32_t clone_ship(int32_t ship, int32_t keep);    // fading copy (keep) or wreck; actor slot or -1

// Battle engine.
void reset_battle_state();                         // battle fields to their new-game values
void apply_damage(int32_t shot, int32_t target);   // a shot reached its target
void battle_step();                                // per tick on the play screen
void battle_tick();                                // one tick of fighting
int32_t choose_target(int32_t team);               // a random living member of a side; -1 none
int32_t choose_heal_target(int32_t team);          // the weakest wounded member of a side; -1 none
void fire_shot(int32_t shooter, int32_t gun, float x, float y, float z, int32_t target,
               int32_t from_player);               // a shot, its sound and the gun's ability
void fire_effect(int32_t shooter, int32_t gun);    // debuff, shield or heal of the firing gun

// Battle start, outcome and retreat.
void build_line_ups(bool player_only);             // line_up from the pool, ordered by type then slot
void start_battle();                               // fight battle_opponent: line-ups, arms, music
void battle_outcome();                             // per tick once the result is decided
void settle_battle_at_end_of_play();               // a decided battle still on screen takes effect
void force_retreat(int32_t ship);                  // move a ship one link away, animated
int32_t clone_celestial_fire(int32_t ship);        // the artifact's lingering fire; actor slot or -1

// Battle screen.
void draw_battle_screen();                         // the band, header, crew places and result text
float battle_place_x(int32_t side, int32_t k, float f);  // x of line-up place k at battle_fade f
