// actor.h -- the pool of on-screen actors: crew, shots, auras, sparks, bodies, wrecks.
//
// NOTES: one fixed table of 640 slots that is never reallocated; a slot index is
// the handle every other subsystem keeps. Slot 0 is never handed out, so a
// zeroed handle can never alias a live effect.
#pragma once

#include <stdint.h>   // Required for: int32_t, uint8_t

#include "raylib.h"

enum { MAX_ACTORS = 640 };

// What update_actors does with an actor each tick.
enum ActorBehaviour {
    BEHAVIOUR_NONE        = 0,    // crew members, the player's actor
    BEHAVIOUR_SHIP_COPY   = 1,    // fading copy of a moving map object
    BEHAVIOUR_SPARK       = 3,    // moves, counts down, fades
    BEHAVIOUR_DYING_CREW  = 4,    // slides aside, fades, leaves the line-ups
    BEHAVIOUR_SHOT        = 5,    // flies, counts down, hits its target
    BEHAVIOUR_WRECK       = 6,    // drifts trailing sparks
    BEHAVIOUR_BODY        = 7,    // drifts and fades
    BEHAVIOUR_FIRE        = 8,    // the celestial fire, fades slowly
    BEHAVIOUR_AURA        = 98,   // waits, then fades
};

// Teams: sides of a battle and groups of effects.
enum { TEAM_PLAYER = 0, TEAM_PATROL = 1, TEAM_DEBRIS = 3, TEAM_AURA = 90 };

struct Actor {
    Texture2D texture;         // sprite sheet drawn from
    float x, y;                // world position of the ground point
    float z;                   // height above the ground point
    Color tint;                // multiplied into the picture
    float alpha;               // opacity 0..1; most behaviours free the slot at 0
    float rotation;            // drawing rotation, degrees
    float heading;             // direction of movement, 0 up the screen, clockwise
    float speed;               // distance per tick along heading
    float scale;               // drawing scale of the cell
    float spin;                // degrees added to rotation every tick
    float y_offset;            // extra downward shift, in cells times scale
    int32_t team;              // 0 player crew, 1 patrol crew/shots/player actor, 3 debris, 90 auras
    int32_t crew_type;         // CrewType of a crew member; -1 for anything else
    int32_t cell_w, cell_h;    // pixel size of one sheet cell
    int32_t flip;              // non-zero: mirrored horizontally
    int32_t anim;              // sprite animation being played; 0 none
    int32_t anim_frame;
    int32_t anim_tick;
    int32_t anim_repeats;
    int32_t behaviour;         // ActorBehaviour
    int32_t draw_type;         // how the actor is drawn
    int32_t ship;              // ship slot a crew member belongs to; -1 none
    int32_t health;            // crew: 0..100; effects: ticks left of their countdown
    int32_t cell_x, cell_y;    // sheet cell shown
    int32_t target;            // actor slot a shot flies at; -1 none
    int32_t fire_mode;         // battle: 0 firing, 9 out of shots
    int32_t fire_wait;         // battle: ticks until the next shot
    int32_t shots_left;        // battle: shots left this fight
    int32_t spent;             // a shot whose life ran out; it no longer hits
    int32_t gun;               // index into gun_table
    int32_t action_held;       // player's actor: 1 while the Z key is down
    uint8_t flicker;           // drawn opacity flickers randomly
    uint8_t in_use;            // the slot holds a live actor
    uint8_t shown;             // drawn; crew are live but hidden outside a battle
    int32_t atk_buff;          // +1 buff, -1 debuff, 0 none
    int32_t def_buff;          // +1 buff, -1 debuff, 0 none
};

extern Actor actors[MAX_ACTORS];
extern int32_t player_actor;   // slot of the player's actor; -1 before the first spawn

// Pool.
int32_t acquire_actor(float x, float y, float z, int32_t cell_x, bool from_top);  // slot 1..639 or -1
void kill_actor(int32_t slot);                  // slot back to the freed values
void kill_all_actors();                         // every slot freed (new game)
void kill_ship_actors(int32_t ship);            // kill every live actor owned by a ship slot

// Spawners; each returns its slot or -1 when the pool is full or an argument is refused.
void spawn_player_actor();                      // sets player_actor; fatal when the pool is full
int32_t spawn_body(int32_t ship, int32_t crew); // a dead crew member thrown out of a ship
int32_t spawn_spark(float x, float y, float z, Color tint, float size, float pace);
int32_t spawn_radiance(float x, float y, float z, int32_t target, bool rightwards);  // a shot
int32_t spawn_aura(int32_t target, int32_t cell_x, float scale, Color tint);          // from the top

void update_actors();                           // per tick: every actor's behaviour

// Drawing (actor_draw.cpp), once per frame inside the world pass.
void fill_draw_order();                         // draw_order keys: each live actor's ground y
void draw_actors();                             // the shown actors in sorted order
void draw_actor(int32_t slot);                  // one actor by its draw_type
extern int32_t actor_passes;                     // wave and additive passes the last draw_actors entered
