// actors.cpp -- the actor pool: taking and freeing slots, the spawners, the per-tick update
//
// NOTES: slots are found by a linear walk, from slot 1 up or from slot 639
// down; auras come from the top so that a burst of sparks at the bottom never
// starves them. A full pool is not an error: the effect is simply not made.
#include "actors/actor.h"

#include <math.h>     // Required for: sin(), cos(), fabsf()
#include <stdlib.h>   // Required for: exit()

#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/log.h"

Actor actors[MAX_ACTORS];
int32_t player_actor = -1;

static const Color WHITE_TINT  = { 255, 255, 255, 255 };
static const Color SMOKE_TINT  = {  64,  64,  64, 255 };   // a wreck's trail
static const Color FLAME_TINT  = { 255, 161,   0, 255 };   // a wreck's embers

// Fade per tick of each fading behaviour.
static const float FADE_SHIP_COPY = 0.035f;
static const float FADE_SPARK     = 0.005f;
static const float FADE_DYING     = 0.015f;
static const float FADE_SPENT     = 0.06f;
static const float FADE_DRIFT     = 0.0025f;   // wrecks and bodies
static const float FADE_FIRE      = 0.001f;
static const float FADE_AURA      = 0.01f;

static const float DYING_SLIDE    = 1.5f;      // sideways per tick, away from the enemy
static const int32_t HIT_RADIUS   = 40;        // a shot closer than this to its aim hits

// Drawing types set here.
enum { DRAW_CELL = 0, DRAW_WAVY = 1, DRAW_GLOW = 3 };

static void free_slot(Actor *a)
{
    a->texture = tex_32x;
    a->x = a->y = a->z = 0.0f;
    a->tint = WHITE_TINT;
    a->alpha = 1.0f;
    a->rotation = a->heading = a->speed = a->spin = a->y_offset = 0.0f;
    a->scale = 1.0f;
    a->team = 0;
    a->crew_type = -1;
    a->cell_w = a->cell_h = 16;
    a->cell_x = a->cell_y = 0;
    a->flip = 0;
    a->anim = a->anim_frame = a->anim_tick = a->anim_repeats = 0;
    a->behaviour = BEHAVIOUR_NONE;
    a->draw_type = DRAW_CELL;
    a->ship = -1;
    a->health = 1000;
    a->target = -1;
    a->fire_mode = a->fire_wait = a->shots_left = 0;
    a->spent = 0;
    a->gun = 0;
    a->action_held = 0;
    a->flicker = 0;
    a->in_use = 0;
    a->shown = 1;
    a->atk_buff = a->def_buff = 0;
}

int32_t acquire_actor(float x, float y, float z, int32_t cell_x, bool from_top)
{
    int32_t slot = -1;
    if (from_top) {
        for (int32_t i = MAX_ACTORS - 1; i >= 1 && slot < 0; i--)
            if (!actors[i].in_use) slot = i;
    } else {
        for (int32_t i = 1; i < MAX_ACTORS && slot < 0; i++)
            if (!actors[i].in_use) slot = i;
    }
    if (slot < 0) return -1;

    // A slot never used since start-up is still zeroed, not freed: free it
    // first so every spawn starts from the same values.
    Actor *a = &actors[slot];
    free_slot(a);
    a->x = x;
    a->y = y;
    a->z = z;
    a->cell_x = cell_x;
    a->cell_y = 0;
    a->health = 10000;
    a->in_use = 1;
    a->shown = 1;
    return slot;
}

void kill_actor(int32_t slot)
{
    if ((uint32_t)slot >= MAX_ACTORS) {
        log_message(LV_ERROR, "ERROR: Invalid slot in kill command. Slot = %d", slot);
        return;
    }
    free_slot(&actors[slot]);
}

void kill_all_actors()
{
    for (int32_t i = 0; i < MAX_ACTORS; i++) kill_actor(i);
}

void kill_ship_actors(int32_t ship)
{
    for (int32_t i = 0; i < MAX_ACTORS; i++)
        if (actors[i].in_use && actors[i].ship == ship) kill_actor(i);
}

void spawn_player_actor()
{
    int32_t slot = acquire_actor(0.0f, 0.0f, 0.0f, 1, false);
    if (slot < 0) {
        // Without it there is no input state to read; this cannot be played on.
        log_message(LV_ERROR, "Fatal error. Couldn't spawn player. Baborting.");
        exit(EXIT_FAILURE);
    }
    Actor *a = &actors[slot];
    a->rotation = 0.0f;
    a->team = TEAM_PATROL;
    a->scale = 3.0f;
    a->x = 200.0f;
    a->y = 600.0f;
    a->z = 0.0f;
    a->cell_w = a->cell_h = 32;
    a->health = 1000;
    a->tint = WHITE_TINT;
    a->shown = 0;   // it only carries the input state
    player_actor = slot;
}

// A drift in a random direction with a random spin, as bodies and wrecks do.
static float random_spin()
{
    return (float)random_int(600) / 100.0f - 3.0f;
}

int32_t spawn_body(int32_t ship, int32_t crew)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "spawn_body", ship);
        return -1;
    }
    if ((uint32_t)crew >= CREW_TYPES) {
        log_message(LV_ERROR, "crew OOB in call to %s. Crew = %d", "spawn_body", crew);
        return -1;
    }
    const Ship *s = &ships[ship];
    int32_t slot = acquire_actor(s->draw_pos.x, s->draw_pos.y, 0.0f, 1, false);
    if (slot < 0) return -1;
    Actor *a = &actors[slot];
    a->team = TEAM_DEBRIS;
    a->scale = 3.0f;
    a->behaviour = BEHAVIOUR_BODY;
    a->speed = 0.5f + random_float(0.5f);
    a->spin = random_spin();
    a->heading = (float)random_int(360);
    a->texture = tex_8x;
    a->cell_w = a->cell_h = 8;
    a->health = 300;
    a->tint = crew_tint[crew];
    return slot;
}

int32_t spawn_spark(float x, float y, float z, Color tint, float size, float pace)
{
    int32_t slot = acquire_actor(x, y, z, 1, false);
    if (slot < 0) return -1;
    Actor *a = &actors[slot];
    a->team = TEAM_DEBRIS;
    a->scale = ((float)random_int(2000) / 1000.0f + 1.0f) * size;
    a->behaviour = BEHAVIOUR_SPARK;
    a->draw_type = DRAW_WAVY;
    a->flicker = 1;
    a->speed = ((float)random_int(300) / 100.0f + 2.0f) * pace;
    a->heading = (float)random_int(360);
    a->cell_w = a->cell_h = 32;
    a->health = 200;
    a->tint = tint;
    return slot;
}

int32_t spawn_radiance(float x, float y, float z, int32_t target, bool rightwards)
{
    if ((uint32_t)target >= MAX_ACTORS) {
        log_message(LV_ERROR, "target OOB in all to %s. Target = %d", "spawn_radiance", target);
        return -1;
    }
    int32_t slot = acquire_actor(x, y, z, 3, false);
    if (slot < 0) return -1;
    Actor *a = &actors[slot];
    a->team = TEAM_PATROL;
    a->scale = 4.0f;
    a->y_offset = 3.0f;
    a->behaviour = BEHAVIOUR_SHOT;
    a->draw_type = DRAW_CELL;
    a->flicker = 0;
    a->speed = 21.0f;
    a->cell_w = a->cell_h = 32;
    a->health = 55;
    a->target = target;
    a->tint = WHITE_TINT;
    if (rightwards) {
        a->flip = 1;
        a->heading = 90.0f;
    } else {
        a->heading = 270.0f;
    }
    return slot;
}

int32_t spawn_aura(int32_t target, int32_t cell_x, float scale, Color tint)
{
    if ((uint32_t)target >= MAX_ACTORS) {
        log_message(LV_ERROR, "target OOB in all to %s. Target = %d", "spawn_aura", target);
        return -1;
    }
    const Actor *t = &actors[target];
    int32_t slot = acquire_actor(t->x, t->y + 10.0f, t->z, cell_x, true);
    if (slot < 0) return -1;
    Actor *a = &actors[slot];
    a->team = TEAM_AURA;
    a->scale = scale;
    a->behaviour = BEHAVIOUR_AURA;
    a->draw_type = DRAW_GLOW;
    a->flicker = 1;
    a->cell_w = a->cell_h = 32;
    a->health = 60;
    a->tint = tint;
    return slot;
}

static void move(Actor *a)
{
    double rad = (double)a->heading * (PI / 180.0);
    a->x = (float)((double)a->x + sin(rad) * (double)a->speed);
    a->y = (float)((double)a->y - cos(rad) * (double)a->speed);
}

static void fade(int32_t slot, float amount)
{
    actors[slot].alpha -= amount;
    if (actors[slot].alpha <= 0.0f) kill_actor(slot);
}

static void leave_line_ups(int32_t slot)
{
    for (auto &side : game.line_up)
        for (int32_t &place : side)
            if (place == slot) place = -1;
}

// A shot aims from just below its own picture at the middle of its target's body.
static void fly_shot(int32_t slot)
{
    Actor *a = &actors[slot];
    move(a);
    a->health -= 1;
    if (a->health <= 0) {
        a->spent = 1;
        fade(slot, FADE_SPENT);
        return;
    }
    if (a->spent != 0 || (uint32_t)a->target >= MAX_ACTORS) return;
    const Actor *t = &actors[a->target];
    int32_t d = int_distance((int32_t)a->x, (int32_t)(a->y - a->z - 8.0f),
                             (int32_t)t->x, (int32_t)(t->y - t->z - 32.0f));
    if (d < HIT_RADIUS) {
        apply_damage(slot, a->target);
        kill_actor(slot);
    }
}

static void drift_wreck(int32_t slot)
{
    Actor *a = &actors[slot];
    move(a);
    int32_t smoke = spawn_spark(a->x, a->y, 0.0f, SMOKE_TINT, 1.0f, 1.0f);
    if (smoke >= 0) actors[smoke].alpha = a->alpha;
    int32_t ember = spawn_spark(a->x, a->y - 48.0f, 0.0f, FLAME_TINT, 0.25f, 0.25f);
    if (ember >= 0) actors[ember].alpha = a->alpha;
    fade(slot, FADE_DRIFT);
}

static void update_actor(int32_t slot)
{
    Actor *a = &actors[slot];
    if (fabsf(a->spin) > 0.001f) a->rotation += a->spin;

    switch (a->behaviour) {
    case BEHAVIOUR_SHIP_COPY:
        fade(slot, FADE_SHIP_COPY);
        break;
    case BEHAVIOUR_SPARK:
        move(a);
        a->health -= 1;
        if (a->health <= 0) kill_actor(slot);
        else fade(slot, FADE_SPARK);
        break;
    case BEHAVIOUR_DYING_CREW:
        a->x += a->team == TEAM_PLAYER ? DYING_SLIDE : -DYING_SLIDE;
        a->alpha -= FADE_DYING;
        if (a->alpha <= 0.0f) {
            leave_line_ups(slot);
            kill_actor(slot);
        }
        break;
    case BEHAVIOUR_SHOT:
        fly_shot(slot);
        break;
    case BEHAVIOUR_WRECK:
        drift_wreck(slot);
        break;
    case BEHAVIOUR_BODY:
        move(a);
        fade(slot, FADE_DRIFT);
        break;
    case BEHAVIOUR_FIRE:
        fade(slot, FADE_FIRE);
        break;
    case BEHAVIOUR_AURA:
        a->health -= 1;
        if (a->health <= 0) fade(slot, FADE_AURA);
        break;
    default:
        break;
    }
}

void update_actors()
{
    for (int32_t slot = 0; slot < MAX_ACTORS; slot++)
        if (actors[slot].in_use) update_actor(slot);
}
