// crew_test.cpp -- crew tallies, coffin queues and ship copies.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "log_reader.h"

namespace {

class Crew : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.log_level = 1;
        open_log();
        game.tutorial = 0;
        kill_all_actors();
        for (unsigned s = 0; s < MAX_SHIPS; s++) clear_ship(s);
        reset_nodes();
    }
    void TearDown() override
    {
        kill_all_actors();
        close_log();
    }
};

// A patrol at rest in slot `slot`, drawn at (1000, 800).
void patrol_at_rest(int32_t slot)
{
    Ship &s = ships[slot];
    s.active = 1;
    s.kind = PATROL;
    s.sprite = 17;
    s.pos = Vector2{ 980.0f, 780.0f };
    s.draw_pos = Vector2{ 1000.0f, 800.0f };
    s.node = 2;
    strcpy(s.name, "SMOKEY");
}

int live_actors()
{
    int n = 0;
    for (const Actor &a : actors) n += a.in_use;
    return n;
}

}  // namespace

TEST_F(Crew, NinthCoffinDropsTheOldest)
{
    for (int32_t t = 0; t < 8; t++) load_coffin(5, t);
    load_coffin(5, GRUNT);
    const int32_t expected[8] = { 4, 7, 6, 5, 4, 3, 2, 1 };
    for (int i = 0; i < 8; i++) EXPECT_EQ(ships[5].coffin_queue[i], expected[i]) << i;
}

TEST_F(Crew, UnloadingAnEmptyFrontLogsAndStillShifts)
{
    const int32_t before[8] = { -1, 3, 5, -1, -1, -1, -1, 2 };
    memcpy(ships[1].coffin_queue, before, sizeof before);
    unload_coffin(1);
    const int32_t after[8] = { 3, 5, -1, -1, -1, -1, 2, -1 };
    for (int i = 0; i < 8; i++) EXPECT_EQ(ships[1].coffin_queue[i], after[i]) << i;
    EXPECT_EQ(live_actors(), 0);
    EXPECT_EQ(log_text(), "crew OOB in call to spawn_body. Crew = -1\n");
}

TEST_F(Crew, UnloadingThrowsOutABodyOfTheFrontType)
{
    patrol_at_rest(3);
    load_coffin(3, SIREN);
    unload_coffin(3);
    EXPECT_EQ(ships[3].coffin_queue[0], -1);
    ASSERT_EQ(live_actors(), 1);
    const Actor &body = actors[1];
    EXPECT_EQ(body.behaviour, BEHAVIOUR_BODY);
    EXPECT_EQ(body.team, 3);
    EXPECT_EQ(body.ship, -1);
    EXPECT_EQ(body.cell_w, 8);
    EXPECT_FLOAT_EQ(body.x, 1000.0f);
    EXPECT_FLOAT_EQ(body.y, 800.0f);
    EXPECT_EQ(memcmp(&body.tint, &crew_tint[SIREN], sizeof(Color)), 0);
    EXPECT_GE(body.speed, 0.5f);
    EXPECT_LE(body.speed, 1.0f);
    EXPECT_GE(body.spin, -3.0f);
    EXPECT_LT(body.spin, 3.0f);
}

TEST_F(Crew, WreckingAShipThrowsOutEveryBodyAndFreesTheSlot)
{
    patrol_at_rest(5);
    assign_crew(5, GRUNT);
    assign_crew(5, ASSAULT_BOT);
    load_coffin(5, GRUNT);
    load_coffin(5, INQUISITOR);
    load_coffin(5, SHIELD_GOON);

    int32_t wreck = clone_ship(5, 0);
    ASSERT_GT(wreck, 0);
    EXPECT_EQ(actors[wreck].behaviour, BEHAVIOUR_WRECK);
    EXPECT_FLOAT_EQ(actors[wreck].x, 1000.0f);
    EXPECT_FLOAT_EQ(actors[wreck].y, 848.0f);
    EXPECT_EQ(actors[wreck].cell_x, 17);
    EXPECT_FLOAT_EQ(actors[wreck].scale, 3.0f);

    int bodies = 0;
    int32_t types_seen = 0;
    for (const Actor &a : actors) {
        if (!a.in_use || a.behaviour != BEHAVIOUR_BODY) continue;
        bodies++;
        EXPECT_FLOAT_EQ(a.x, 1000.0f);
        EXPECT_FLOAT_EQ(a.y, 800.0f);
        for (int32_t t = 0; t < CREW_TYPES; t++)
            if (memcmp(&a.tint, &crew_tint[t], sizeof(Color)) == 0) types_seen |= 1 << t;
    }
    EXPECT_EQ(bodies, 3);
    EXPECT_EQ(types_seen, (1 << GRUNT) | (1 << INQUISITOR) | (1 << SHIELD_GOON));
    EXPECT_EQ(live_actors(), 4);   // the two crew went with their ship
    EXPECT_STREQ(ships[5].name, "UNUSED");
    EXPECT_EQ(ships[5].kind, UNUSED);
    for (int32_t q : ships[5].coffin_queue) EXPECT_EQ(q, -1);
}

TEST_F(Crew, WreckingWithAFullPoolStillClearsTheShip)
{
    patrol_at_rest(6);
    load_coffin(6, GRUNT);
    for (int i = 1; i < MAX_ACTORS; i++) acquire_actor(0, 0, 0, 0, false);
    EXPECT_EQ(clone_ship(6, 0), -1);
    EXPECT_EQ(ships[6].kind, UNUSED);
    EXPECT_EQ(ships[6].coffin_queue[0], -1);
}

TEST_F(Crew, CopiesOfMovingShipsFadeAndLeaveTheShipAlone)
{
    struct Case { int32_t kind; int32_t draw_type; int32_t cell; float scale; float rotation; };
    const Case cases[] = {
        { PATROL,    0,  32, 3.0f,  0.0f },
        { VOIDSTAR,  11, 128, 1.0f, 123.5f },
        { WARP_COIL, 12, 64, 2.0f,  0.0f },
    };
    for (const Case &c : cases) {
        kill_all_actors();
        patrol_at_rest(4);
        ships[4].kind = c.kind;
        ships[4].orbit_angle = 123.5f;
        Ship before = ships[4];
        int32_t copy = clone_ship(4, 1);
        ASSERT_GT(copy, 0);
        const Actor &a = actors[copy];
        EXPECT_EQ(memcmp(&before, &ships[4], sizeof before), 0);
        EXPECT_EQ(a.behaviour, BEHAVIOUR_SHIP_COPY) << c.kind;
        EXPECT_EQ(a.draw_type, c.draw_type) << c.kind;
        EXPECT_EQ(a.cell_w, c.cell) << c.kind;
        EXPECT_EQ(a.cell_h, c.cell) << c.kind;
        EXPECT_FLOAT_EQ(a.scale, c.scale) << c.kind;
        EXPECT_FLOAT_EQ(a.rotation, c.rotation) << c.kind;
        EXPECT_FLOAT_EQ(a.x, 980.0f);
        EXPECT_FLOAT_EQ(a.y, 828.0f);
        EXPECT_EQ(a.cell_x, 17);
        // 0.035 a tick: gone on the 29th tick.
        for (int t = 0; t < 28; t++) update_actors();
        EXPECT_EQ(a.in_use, 1);
        update_actors();
        EXPECT_EQ(a.in_use, 0);
    }
}

TEST_F(Crew, CountIsRecountedFromThePoolPerShipAndType)
{
    patrol_at_rest(2);
    assign_crew(2, GRUNT);
    assign_crew(2, GRUNT);
    int32_t goon = assign_crew(2, SHIELD_GOON);
    assign_crew(0, GLOAMER);
    acquire_actor(0, 0, 0, 0, false);   // an effect: no ship, no crew type
    int32_t stray = acquire_actor(0, 0, 0, 0, false);
    actors[stray].ship = 2;             // owned but not crew
    ships[2].crew_by_type[SIREN] = 9;   // stale tally

    EXPECT_EQ(count_crew(2), 3);
    EXPECT_EQ(ships[2].crew_total, 3);
    EXPECT_EQ(ships[2].crew_by_type[GRUNT], 2);
    EXPECT_EQ(ships[2].crew_by_type[SHIELD_GOON], 1);
    EXPECT_EQ(ships[2].crew_by_type[SIREN], 0);
    EXPECT_EQ(count_crew(0), 1);

    // A dying member still counts until its fade-out frees it.
    actors[goon].behaviour = BEHAVIOUR_DYING_CREW;
    update_actors();
    EXPECT_EQ(count_crew(2), 3);
    for (int t = 0; t < 66; t++) update_actors();
    EXPECT_EQ(count_crew(2), 2);
}

// The per-tick count of every ship at once gives each active ship what count_crew gives it,
// and leaves slots not in play as they were.
TEST_F(Crew, EveryActiveShipCountedAtOnceAsAlone)
{
    ships[0].active = 1;
    patrol_at_rest(2);
    patrol_at_rest(31);
    assign_crew(0, GLOAMER);
    assign_crew(2, GRUNT);
    assign_crew(2, SHIELD_GOON);
    assign_crew(31, SIREN);
    int32_t stray = acquire_actor(0, 0, 0, 0, false);
    actors[stray].ship = 2;             // owned but not crew
    ships[2].crew_by_type[SIREN] = 9;   // stale tallies
    ships[5].crew_total = 4;            // a slot not in play
    ships[5].crew_by_type[GRUNT] = 4;

    count_active_crews();
    Ship at_once[MAX_SHIPS];
    memcpy(at_once, ships, sizeof ships);
    for (int32_t slot : { 0, 2, 31 }) {
        count_crew(slot);
        EXPECT_EQ(at_once[slot].crew_total, ships[slot].crew_total) << "ship " << slot;
        EXPECT_EQ(memcmp(at_once[slot].crew_by_type, ships[slot].crew_by_type, sizeof ships[slot].crew_by_type), 0)
            << "ship " << slot;
    }
    EXPECT_EQ(at_once[2].crew_total, 2);
    EXPECT_EQ(at_once[2].crew_by_type[SIREN], 0);
    EXPECT_EQ(at_once[5].crew_total, 4);
    EXPECT_EQ(at_once[5].crew_by_type[GRUNT], 4);
}

TEST_F(Crew, BadShipSlotsAreRefusedAndLogged)
{
    EXPECT_EQ(count_crew(32), -1);
    load_coffin(32, 1);
    unload_coffin(-1);
    EXPECT_EQ(clone_ship(40, 0), -1);
    EXPECT_EQ(live_actors(), 0);
    EXPECT_EQ(log_text(),
              "Ship OOB in call to count_crew. Ship = 32\n"
              "Ship OOB in call to load_coffin. Ship = 32\n"
              "Ship OOB in call to unload_coffin. Ship = -1\n"
              "Ship OOB in call to clone_ship. Ship = 40\n");
}

TEST_F(Crew, NewGameWeaponsOverwriteAnyChange)
{
    gun_table[SHIELD_GOON].damage = 99;
    gun_table[GRUNT].shot_tint = WHITE;
    reset_gun_table();
    EXPECT_EQ(gun_table[SHIELD_GOON].damage, 7);
    EXPECT_EQ(gun_table[SHIELD_GOON].shots, 3);
    EXPECT_FLOAT_EQ(gun_table[SHIELD_GOON].shot_speed, 17.0f);
    EXPECT_EQ(gun_table[GRUNT].shot_tint.r, 230);
    EXPECT_EQ(gun_table[GRUNT].shot_tint.g, 41);
    for (int32_t t = 0; t < CREW_TYPES; t++) EXPECT_EQ(gun_table[t].crew_type, t);
}
