// actor_pool_test.cpp -- taking and freeing actor slots, the spawners and the per-tick behaviours.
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

// Tests the actor pool without a window, driving time by calling update_actors once per tick.
// Setup opens the log, empties the pool and marks each line-up place as vacant with -1, so the
// slot numbers and log text the tests expect do not depend on what ran before. The helpers build a
// crew member and a motionless shot at a known distance, which lets a test choose exactly when a
// hit can happen.
class ActorPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.log_level = 1;
        open_log();
        kill_all_actors();
        for (auto &side : game.line_up)
            for (int32_t &place : side) place = -1;
    }
    void TearDown() override
    {
        kill_all_actors();
        close_log();
    }
};

void run_ticks(int n)
{
    for (int i = 0; i < n; i++) update_actors();
}

// A crew member standing so that its aiming point is (500, 500).
int32_t standing_target()
{
    // The aiming point of this actor lies 32 units above its y, hence 532 for 500.
    int32_t t = acquire_actor(500.0f, 532.0f, 0.0f, 0, false);
    actors[t].crew_type = GRUNT;
    actors[t].health = 100;
    return t;
}

// A still shot whose aiming point lies `dx` units right of (500, 500).
int32_t still_shot(int32_t target, float dx)
{
    // The shot's own aiming point is 8 units above its y, so 508 puts it level with the target.
    // Without speed the distance stays dx from tick to tick.
    int32_t s = spawn_radiance(500.0f + dx, 508.0f, 0.0f, target, false);
    actors[s].speed = 0.0f;
    return s;
}

}  // namespace

TEST_F(ActorPool, FullPoolRefusesAndNeverHandsOutSlotZero)
{
    // An unusual value in slot 0, so that a refused call which wrote or reset the slot would show
    // up in the comparison below.
    actors[0].x = 12.5f;
    for (int i = 1; i < MAX_ACTORS; i++) ASSERT_EQ(acquire_actor(0, 0, 0, 0, false), i);
    Actor before = actors[0];

    EXPECT_EQ(acquire_actor(1, 2, 3, 4, false), -1);
    EXPECT_EQ(acquire_actor(1, 2, 3, 4, true), -1);
    EXPECT_EQ(spawn_spark(1, 2, 3, WHITE, 1, 1), -1);
    EXPECT_EQ(spawn_aura(1, 0, 1.0f, WHITE), -1);
    EXPECT_EQ(actors[0].in_use, 0);
    EXPECT_EQ(memcmp(&before, &actors[0], sizeof before), 0);
}

// The two ends keep long runs of ordinary actors and auras apart. Searching from the bottom takes
// the lowest free slot, so slot 1 is handed out again as soon as it is freed.
TEST_F(ActorPool, BottomAcquiresCountUpFromOneAndAurasComeFromTheTop)
{
    EXPECT_EQ(acquire_actor(0, 0, 0, 0, false), 1);
    EXPECT_EQ(acquire_actor(0, 0, 0, 0, false), 2);
    int32_t aura = spawn_aura(1, 6, 2.0f, RED);
    EXPECT_EQ(aura, MAX_ACTORS - 1);
    EXPECT_EQ(acquire_actor(0, 0, 0, 0, true), MAX_ACTORS - 2);
    kill_actor(1);
    EXPECT_EQ(acquire_actor(0, 0, 0, 0, false), 1);
}

TEST_F(ActorPool, AcquiredSlotStartsFromTheFreedValues)
{
    int32_t s = acquire_actor(0, 0, 0, 0, false);
    // These fields are dirtied on purpose: acquire_actor takes only position, cell and direction,
    // so the defaults checked below must have been restored by the kill or the acquire.
    actors[s].crew_type = SIREN;
    actors[s].ship = 4;
    actors[s].cell_w = 99;
    actors[s].atk_buff = 1;
    kill_actor(s);
    ASSERT_EQ(acquire_actor(10.0f, 20.0f, 3.0f, 7, false), s);
    const Actor &a = actors[s];
    EXPECT_EQ(a.in_use, 1);
    EXPECT_EQ(a.shown, 1);
    EXPECT_FLOAT_EQ(a.x, 10.0f);
    EXPECT_FLOAT_EQ(a.y, 20.0f);
    EXPECT_FLOAT_EQ(a.z, 3.0f);
    EXPECT_EQ(a.cell_x, 7);
    EXPECT_EQ(a.cell_y, 0);
    EXPECT_EQ(a.health, 10000);
    EXPECT_EQ(a.target, -1);
    EXPECT_EQ(a.crew_type, -1);
    EXPECT_EQ(a.ship, -1);
    EXPECT_EQ(a.cell_w, 16);
    EXPECT_EQ(a.cell_h, 16);
    EXPECT_EQ(a.atk_buff, 0);
    EXPECT_FLOAT_EQ(a.alpha, 1.0f);
    EXPECT_FLOAT_EQ(a.scale, 1.0f);
}

TEST_F(ActorPool, KillOfSlot640IsLoggedAndChangesNothing)
{
    acquire_actor(5, 5, 0, 2, false);
    // Static, to keep a copy of the whole pool off the stack.
    static Actor before[MAX_ACTORS];
    memcpy(before, actors, sizeof actors);
    kill_actor(640);
    EXPECT_EQ(memcmp(before, actors, sizeof actors), 0);
    // Compares the entire log, so a second message would fail the test as well.
    EXPECT_EQ(log_text(), "ERROR: Invalid slot in kill command. Slot = 640\n");
}

TEST_F(ActorPool, ShotHitsOnlyWithinFortyUnitsAndIsFreedInThatTick)
{
    struct Case { float dx; bool hits; };
    // The limit itself is outside: 40 misses and 39 hits, on either side of the target.
    const Case cases[] = { { 45.0f, false }, { 40.0f, false }, { 39.0f, true }, { -39.0f, true } };
    for (const Case &c : cases) {
        kill_all_actors();
        int32_t target = standing_target();
        int32_t shot = still_shot(target, c.dx);
        update_actors();
        EXPECT_EQ(actors[shot].in_use, c.hits ? 0 : 1) << "dx " << c.dx;
        EXPECT_EQ(actors[target].in_use, 1) << "dx " << c.dx;
    }
}

TEST_F(ActorPool, ShotSpentAfter55TicksStopsHittingAndFadesOver17)
{
    int32_t target = standing_target();
    // At 300 units the shot is far out of reach, so only its age can end it.
    int32_t shot = still_shot(target, 300.0f);
    run_ticks(54);
    EXPECT_EQ(actors[shot].spent, 0);
    update_actors();   // tick 55
    EXPECT_EQ(actors[shot].spent, 1);

    // Now right on its target: a spent shot no longer hits.
    actors[shot].x = 500.0f;
    run_ticks(15);     // ticks 56..70
    ASSERT_EQ(actors[shot].in_use, 1);
    // The first fade falls on tick 55 itself, so tick 70 is the 16th: 1 - 0.96 = 0.04 is left. The
    // 17th would go below zero, and the shot is freed.
    EXPECT_NEAR(actors[shot].alpha, 1.0f - 16 * 0.06f, 1e-4);
    update_actors();   // tick 71, the 17th fade
    EXPECT_EQ(actors[shot].in_use, 0);
}

TEST_F(ActorPool, ShotFliesAlongItsHeading)
{
    int32_t target = standing_target();
    // Both shots start 200 units above the target's aiming point, yet y must not change: the flag
    // sets the heading, and the shot does not steer. One tick covers 21 units.
    int32_t left = spawn_radiance(2000.0f, 300.0f, 0.0f, target, false);
    int32_t right = spawn_radiance(100.0f, 300.0f, 0.0f, target, true);
    update_actors();
    EXPECT_NEAR(actors[left].x, 2000.0f - 21.0f, 1e-3);
    EXPECT_NEAR(actors[left].y, 300.0f, 1e-3);
    EXPECT_NEAR(actors[right].x, 100.0f + 21.0f, 1e-3);
    EXPECT_EQ(actors[right].flip, 1);
    EXPECT_EQ(actors[left].flip, 0);
}

TEST_F(ActorPool, DyingCrewSlidesAwayAndLeavesTheLineUpsOnTick67)
{
    struct Case { int32_t team; float step; };
    const Case cases[] = { { 0, 1.5f }, { 1, -1.5f }, { 3, -1.5f } };
    for (const Case &c : cases) {
        kill_all_actors();
        int32_t s = acquire_actor(700.0f, 824.0f, 0.0f, 4, false);
        actors[s].team = c.team;
        actors[s].behaviour = BEHAVIOUR_DYING_CREW;
        // The same actor is entered on both sides to show that both line-ups are searched,
        // whatever its team.
        game.line_up[0][2] = s;
        game.line_up[1][5] = s;
        game.line_up[1][6] = s + 1;   // someone else's place stays
        run_ticks(66);
        ASSERT_EQ(actors[s].in_use, 1) << "team " << c.team;
        // After 66 ticks team 0 stands at 700 + 99 = 799 and the others at 601. The places are
        // given up only in the tick that frees the slot.
        EXPECT_NEAR(actors[s].x, 700.0f + 66 * c.step, 1e-3);
        EXPECT_EQ(game.line_up[0][2], s);
        update_actors();
        EXPECT_EQ(actors[s].in_use, 0) << "team " << c.team;
        EXPECT_EQ(game.line_up[0][2], -1);
        EXPECT_EQ(game.line_up[1][5], -1);
        EXPECT_EQ(game.line_up[1][6], s + 1);
    }
}

TEST_F(ActorPool, AuraCountsDownSixtyTicksThenFadesInPlace)
{
    int32_t target = acquire_actor(300.0f, 400.0f, 5.0f, 0, false);
    int32_t aura = spawn_aura(target, 6, 2.0f, GREEN);
    EXPECT_FLOAT_EQ(actors[aura].y, 410.0f);
    actors[target].x = 900.0f;   // the aura does not follow
    // Ticks 1 to 59 leave the opacity alone and tick 60 takes the first 0.01. From 0.99, the 120
    // further ticks are more than the fade needs.
    run_ticks(59);
    EXPECT_FLOAT_EQ(actors[aura].alpha, 1.0f);
    EXPECT_FLOAT_EQ(actors[aura].x, 300.0f);
    run_ticks(1);
    EXPECT_NEAR(actors[aura].alpha, 0.99f, 1e-5);
    run_ticks(120);
    EXPECT_EQ(actors[aura].in_use, 0);
}

TEST_F(ActorPool, SparkLivesTwoHundredTicks)
{
    int32_t s = spawn_spark(100.0f, 100.0f, 0.0f, ORANGE, 1.0f, 1.0f);
    EXPECT_EQ(actors[s].behaviour, BEHAVIOUR_SPARK);
    // Size and speed are drawn at random, so only their ranges can be checked.
    EXPECT_GE(actors[s].scale, 1.0f);
    EXPECT_LT(actors[s].scale, 3.0f);
    EXPECT_GE(actors[s].speed, 2.0f);
    EXPECT_LT(actors[s].speed, 5.0f);
    run_ticks(199);
    EXPECT_EQ(actors[s].in_use, 1);
    run_ticks(1);
    EXPECT_EQ(actors[s].in_use, 0);
}

TEST_F(ActorPool, WreckShedsTwoSparksATickCarryingItsOpacity)
{
    int32_t w = acquire_actor(1000.0f, 1000.0f, 0.0f, 16, false);
    actors[w].behaviour = BEHAVIOUR_WRECK;
    actors[w].speed = 1.0f;
    actors[w].heading = 180.0f;   // straight down the screen
    actors[w].alpha = 0.5f;
    update_actors();
    EXPECT_NEAR(actors[w].y, 1001.0f, 1e-3);
    int live = 0;
    // in_use is 0 or 1, so the sum is the number of live actors: the wreck and its two sparks.
    for (const Actor &a : actors) live += a.in_use;
    EXPECT_EQ(live, 3);
    // The sparks were made after the wreck in pool order, so they already ran one tick.
    EXPECT_NEAR(actors[w + 1].alpha, 0.5f - 0.005f, 1e-5);
    // The sparks copy the wreck's opacity before it fades in that tick: 0.5 - 0.005 = 0.495. Taken
    // after the wreck's own loss of 0.0025, it would be 0.4925.
    EXPECT_NEAR(actors[w + 2].alpha, 0.5f - 0.005f, 1e-5);
    EXPECT_EQ(actors[w + 2].tint.g, 161);
    EXPECT_NEAR(actors[w].alpha, 0.5f - 0.0025f, 1e-5);
}

TEST_F(ActorPool, SpawnerRefusalsAreLogged)
{
    EXPECT_EQ(spawn_body(32, 0), -1);
    EXPECT_EQ(spawn_body(0, 8), -1);
    EXPECT_EQ(spawn_body(0, -1), -1);
    EXPECT_EQ(spawn_radiance(0, 0, 0, 640, true), -1);
    EXPECT_EQ(spawn_aura(700, 1, 1.0f, WHITE), -1);
    // A refused spawn must not leave a half-made actor behind.
    for (const Actor &a : actors) EXPECT_EQ(a.in_use, 0);
    // The text is compared letter for letter and in call order, so rewording a message in the game
    // means changing it here.
    EXPECT_EQ(log_text(),
              "Ship OOB in call to spawn_body. Ship = 32\n"
              "crew OOB in call to spawn_body. Crew = 8\n"
              "crew OOB in call to spawn_body. Crew = -1\n"
              "target OOB in all to spawn_radiance. Target = 640\n"
              "target OOB in all to spawn_aura. Target = 700\n");
}

TEST_F(ActorPool, PlayerActorIsHiddenAndCarriesNoCrew)
{
    spawn_player_actor();
    // The pool was just emptied, so the first slot from the bottom is 1.
    ASSERT_EQ(player_actor, 1);
    const Actor &a = actors[player_actor];
    EXPECT_EQ(a.shown, 0);
    EXPECT_EQ(a.team, 1);
    EXPECT_EQ(a.crew_type, -1);
    EXPECT_FLOAT_EQ(a.x, 200.0f);
    EXPECT_FLOAT_EQ(a.y, 600.0f);
    // The player gets its own value here, not the 10000 an acquired slot starts with.
    EXPECT_EQ(a.health, 1000);
}

TEST_F(ActorPool, PlayerActorInAFullPoolIsFatal)
{
    // This style starts the test program again for the child process, which repeats the test up to
    // the exit; filling the pool therefore has to come before EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int i = 1; i < MAX_ACTORS; i++) acquire_actor(0, 0, 0, 0, false);
    EXPECT_EXIT(spawn_player_actor(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(log_text().find("Fatal error. Couldn't spawn player. Baborting.\n"), std::string::npos);
}

TEST_F(ActorPool, ClearingAShipKillsOnlyItsOwnActors)
{
    int32_t mine = acquire_actor(0, 0, 0, 0, false);
    int32_t theirs = acquire_actor(0, 0, 0, 0, false);
    // This actor keeps the default ship of -1, as effects do, and must survive clearing any real
    // ship.
    int32_t effect = acquire_actor(0, 0, 0, 0, false);
    actors[mine].ship = 3;
    actors[theirs].ship = 4;
    clear_ship(3);
    EXPECT_EQ(actors[mine].in_use, 0);
    EXPECT_EQ(actors[theirs].in_use, 1);
    EXPECT_EQ(actors[effect].in_use, 1);
}
