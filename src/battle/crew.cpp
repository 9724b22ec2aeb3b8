// crew.cpp -- crew types, their constants and weapons, crew tallies, coffins, ship copies
//
// NOTES: a ship's crew is never stored on the ship itself: every crew member
// is an actor naming its ship, and the tallies are recounted from the pool, so
// they are right after the next tick whatever killed or added an actor.
#include "battle/crew.h"

#include "actors/actor.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/log.h"

const Color crew_tint[CREW_TYPES] = {
    { 255, 140,   1, 255 },   // GLOAMER
    {   0, 147, 231, 255 },   // PSYCHOCAT
    { 171, 214,   0, 255 },   // LUVBOT
    { 234,  51, 255, 255 },   // SIREN
    { 246, 101, 125, 255 },   // GRUNT
    { 255, 208,  39, 255 },   // ASSAULT_BOT
    { 235, 123, 217, 255 },   // INQUISITOR
    { 192, 192, 192, 255 },   // SHIELD_GOON
};

const Cell rest_cell[CREW_TYPES] = {
    {  0, 0 }, {  5, 1 }, {  0, 1 }, {  5, 0 },
    { 10, 0 }, { 10, 1 }, { 15, 0 }, { 15, 1 },
};

const Cell dead_cell[CREW_TYPES] = {
    {  4, 0 }, {  8, 1 }, {  4, 1 }, {  9, 0 },
    { 14, 0 }, { 14, 1 }, { 19, 0 }, { 19, 1 },
};

const int32_t death_sound[CREW_TYPES] = { 75, 73, 74, 76, 75, 74, 73, 75 };

const int32_t crew_price[PLAYER_CREW_TYPES] = { 1000, 1100, 1400, 2500 };

const char *const crew_names[CREW_TYPES] = {
    "Gloamer", "Psychocat", "LuvBot", "Siren", "Grunt", "Assault Bot", "Inquisitor", "Shield Goon",
};

static const Gun standard_guns[CREW_TYPES] = {
    // damage interval type cell sound shots speed  tint
    {  10,    120,     0,   21,  82,   4,    21.0f, { 255, 255, 255, 255 } },   // GLOAMER
    {   5,     60,     1,   13,  25,   8,    12.0f, { 255, 255, 255, 255 } },   // PSYCHOCAT
    {   4,     36,     2,   22,  26,  12,    25.0f, { 255, 255, 255, 255 } },   // LUVBOT
    {   0,    120,     3,   12,  46,   4,    21.0f, { 255, 255, 255, 255 } },   // SIREN
    {  10,    120,     4,   21,  28,   4,    21.0f, { 230,  41,  55, 255 } },   // GRUNT
    {  12,    120,     5,    2,  27,   4,    21.0f, { 255, 255, 255, 255 } },   // ASSAULT_BOT
    {  10,    120,     6,   21,  45,   4,    21.0f, { 255, 255, 255, 255 } },   // INQUISITOR
    {   7,    100,     7,   20,  29,   3,    17.0f, { 255, 255, 255, 255 } },   // SHIELD_GOON
};

Gun gun_table[CREW_TYPES];

// Drawing types of ship copies.
enum { DRAW_CELL = 0, DRAW_VOIDSTAR_COPY = 11, DRAW_WARP_COIL_COPY = 12 };

static const float COPY_DROP = 48.0f;   // copies and wrecks sit this far below the ship

void reset_gun_table()
{
    for (int32_t t = 0; t < CREW_TYPES; t++) gun_table[t] = standard_guns[t];
}

int32_t count_crew(int32_t ship)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "count_crew", ship);
        return -1;
    }
    Ship *s = &ships[ship];
    for (int32_t &n : s->crew_by_type) n = 0;
    int32_t total = 0;
    for (const Actor &a : actors) {
        if (!a.in_use || a.ship != ship || (uint32_t)a.crew_type >= CREW_TYPES) continue;
        s->crew_by_type[a.crew_type] += 1;
        total += 1;
    }
    s->crew_total = total;
    return total;
}

void count_active_crews()
{
    for (Ship &s : ships) {
        if (!s.active) continue;
        for (int32_t &n : s.crew_by_type) n = 0;
        s.crew_total = 0;
    }
    // One pass over the pool for all ships: the tallies count_crew would give each active one.
    for (const Actor &a : actors) {
        if (!a.in_use || (uint32_t)a.ship >= MAX_SHIPS || (uint32_t)a.crew_type >= CREW_TYPES) continue;
        Ship &s = ships[a.ship];
        if (!s.active) continue;
        s.crew_by_type[a.crew_type] += 1;
        s.crew_total += 1;
    }
}

void load_coffin(int32_t ship, int32_t crew)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "load_coffin", ship);
        return;
    }
    log_message(LV_TRACE, "loading coffin in ship %d with crew type %d", ship, crew);
    int32_t *queue = ships[ship].coffin_queue;
    for (int32_t i = COFFIN_PLACES - 1; i > 0; i--) queue[i] = queue[i - 1];
    queue[0] = crew;
    for (int32_t i = 0; i < COFFIN_PLACES; i++)
        log_message(LV_TRACE, "coffin queue[%d] = %d", i, queue[i]);
}

void unload_coffin(int32_t ship)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "unload_coffin", ship);
        return;
    }
    int32_t *queue = ships[ship].coffin_queue;
    spawn_body(ship, queue[0]);
    for (int32_t i = 0; i < COFFIN_PLACES - 1; i++) queue[i] = queue[i + 1];
    queue[COFFIN_PLACES - 1] = -1;
}

// The picture a moving ship leaves behind; the ship itself is untouched.
static int32_t copy_ship(const Ship *s)
{
    int32_t slot = acquire_actor(s->pos.x, s->pos.y + COPY_DROP, 0.0f, s->sprite, false);
    if (slot < 0) return -1;
    Actor *a = &actors[slot];
    a->behaviour = BEHAVIOUR_SHIP_COPY;
    a->cell_x = s->sprite;
    a->cell_w = a->cell_h = 32;
    a->scale = 3.0f;
    a->texture = tex_32x;
    a->draw_type = DRAW_CELL;
    if (s->kind == VOIDSTAR) {
        a->draw_type = DRAW_VOIDSTAR_COPY;
        a->cell_w = a->cell_h = 128;
        a->scale = 1.0f;
        a->rotation = s->orbit_angle;
    } else if (s->kind == WARP_COIL) {
        a->draw_type = DRAW_WARP_COIL_COPY;
        a->cell_w = a->cell_h = 64;
        a->scale = 2.0f;
        a->rotation = 0.0f;
    }
    return slot;
}

// A ship leaving the map for good: a drifting wreck, its dead thrown out, its slot freed.
static int32_t wreck_ship(int32_t ship)
{
    Ship *s = &ships[ship];
    int32_t slot = acquire_actor(s->draw_pos.x, s->draw_pos.y + COPY_DROP, 0.0f, s->sprite, false);
    if (slot >= 0) {
        Actor *a = &actors[slot];
        a->behaviour = BEHAVIOUR_WRECK;
        a->spin = (float)random_int(600) / 100.0f - 3.0f;
        a->speed = 1.0f;
        a->heading = (float)random_int(360);
        a->texture = tex_32x;
        a->cell_x = s->sprite;
        a->cell_w = a->cell_h = 32;
        a->scale = 3.0f;
    }
    for (int32_t i = 0; i < COFFIN_PLACES; i++)
        if (s->coffin_queue[0] != -1) unload_coffin(ship);
    clear_ship((unsigned)ship);
    return slot;
}

int32_t clone_ship(int32_t ship, int32_t keep)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "clone_ship", ship);
        return -1;
    }
    if (keep != 0) return copy_ship(&ships[ship]);
    return wreck_ship(ship);
}
