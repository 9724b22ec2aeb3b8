// turn_test.cpp -- one turn of the galaxy: fuzz, restocking, bribes, healing, patrol moves, the tutorial.
#include <gtest/gtest.h>

#include "galaxy/random.h"
#include "galaxy_fixture.h"
#include "menu_support.h"
#include "window_fixture.h"

using namespace galaxy_fixture;

namespace {

// Half a second a frame: a turn's 40-tick move takes two frames.
void fast_frames(int, InputFrame *out, void *) { out->frame_time = 0.5f; }

class TurnTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Turns draw random numbers (a free node is found by random tries): each case replays
        // the same draws, whatever ran before it or whenever it runs.
        seed_random(20261215);
        empty_galaxy();
        quiet_log();
        set_input_script(fast_frames, nullptr);
    }
};

// A crew member of `ship` with the given health; returns its actor slot.
int crew_member(int ship, int health)
{
    int slot = assign_crew(ship, ship == 0 ? 0 : 4);
    EXPECT_GT(slot, 0);
    actors[slot].health = health;
    return slot;
}

} // namespace

TEST(FuzzTable, LevelAndMostPatrolsFollowTurnsPlayed)
{
    struct Case { int turns, level, most; };
    const Case cases[] = {
        { 1, 0, 3 }, { 99, 0, 3 }, { 100, 1, 4 }, { 199, 1, 4 },
        { 200, 2, 5 }, { 299, 2, 5 }, { 300, 3, 6 }, { 5000, 3, 6 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.turns);
        EXPECT_EQ(fuzz_level_for(c.turns), c.level);
        EXPECT_EQ(most_patrols_for(c.turns), c.most);
    }
}

TEST_F(TurnTest, HundredthTurnRaisesTheFuzzAndMakesRoomForAFourthPatrol)
{
    line_of_nodes(4, {});
    put_ship(0, PLAYER, 0);
    for (int s = 1; s <= 3; s++) put_ship(s, PATROL, s);

    game.stat_turns = 98;
    game.respawn_timer = 1;
    run_turn(false);
    EXPECT_EQ(game.stat_turns, 99);
    EXPECT_STREQ(fuzz_level_names[game.fuzz_level], "LOW FUZZ");
    EXPECT_EQ(game.respawn_pending, -1);       // three patrols are the most at low fuzz
    EXPECT_GE(game.respawn_timer, 15);
    EXPECT_LE(game.respawn_timer, 29);

    game.respawn_timer = 1;
    run_turn(false);
    EXPECT_EQ(game.stat_turns, 100);
    EXPECT_STREQ(fuzz_level_names[game.fuzz_level], "MEDIUM FUZZ");
    EXPECT_EQ(game.respawn_pending, 1);        // room for a fourth
}

TEST_F(TurnTest, PlanetRestocksToTenAndMarketNeverOffersWhatItWants)
{
    line_of_nodes(2, {});
    put_ship(0, PLAYER, 0);
    Node &p = nodes[1];
    p.kind = PLANET;
    p.planet_sprite = 2;
    p.units = 9;
    p.restock_timer = 1;
    p.market_timer = 1;
    p.intel_turns = 2;

    run_turn(false);
    EXPECT_EQ(p.units, 10);
    EXPECT_EQ(p.restock_timer, 6);
    EXPECT_EQ(p.intel_turns, 1);
    EXPECT_GE(p.market_timer, 30);
    EXPECT_LE(p.market_timer, 49);
    EXPECT_NE(p.offered_kind, p.wanted_kind);

    p.restock_timer = 1;
    run_turn(false);
    EXPECT_EQ(p.units, 10);                    // and no more
    EXPECT_EQ(p.intel_turns, 0);
}

TEST_F(TurnTest, BribedPatrolLeavesCargoCarrierAloneForFiveTurns)
{
    // One node without links: neither ship can go anywhere.
    line_of_nodes(1, {});
    put_ship(0, PLAYER, 0);
    ships[0].cargo[OOZE] = 3;
    int patrol = put_ship(4, PATROL, 0);
    crew_member(patrol, 100);
    ships[patrol].bribed_turns = 5;

    for (int turn = 1; turn <= 4; turn++) {
        run_turn(true);
        EXPECT_EQ(ships[patrol].bribed_turns, 5 - turn);
        EXPECT_EQ(ships[patrol].node, 0);
        EXPECT_EQ(check_arrival(), 0) << "attacked after turn " << turn;
    }
    run_turn(true);
    EXPECT_EQ(ships[patrol].bribed_turns, 0);

    // The encounter opens now; the script answers FIGHT IT OUT.
    set_input_script([](int frame, InputFrame *out, void *) {
        out->frame_time = 0.1f;
        out->mouse = item_centre(MENU_ENCOUNTER, 0);
        out->buttons = (game.menu_modal && frame % 4 >= 2) ? 1 : 0;
    }, nullptr);
    EXPECT_EQ(check_arrival(), ATTACKED);
    EXPECT_EQ(game.battle_opponent, patrol);
    EXPECT_NE(game.battle_timer, 0);
    EXPECT_EQ(game.cargo_carried, 3);
}

TEST_F(TurnTest, CrewHealsSevenAtPlanetsThreeElsewhereAndNotBetweenNodes)
{
    line_of_nodes(3, {});
    nodes[0].kind = PLANET;
    nodes[0].planet_sprite = 5;
    put_ship(0, PLAYER, 0);
    int at_planet = crew_member(0, 50);
    int nearly_full = crew_member(0, 98);
    int dead = crew_member(0, 0);
    int patrol = put_ship(1, PATROL, 1);
    int at_plain = crew_member(patrol, 50);
    int drifting = put_ship(2, PATROL, 2);
    ships[drifting].node = -1;                 // caught between two nodes
    int adrift = crew_member(drifting, 50);

    run_turn(false);
    EXPECT_EQ(actors[at_planet].health, 57);
    EXPECT_EQ(actors[nearly_full].health, 100);
    EXPECT_EQ(actors[dead].health, 0);         // the dead are not revived
    EXPECT_EQ(actors[at_plain].health, 53);
    EXPECT_EQ(actors[adrift].health, 50);
}

TEST_F(TurnTest, WanderingPatrolTakesALinkAndOneWithoutLinksStays)
{
    line_of_nodes(4, { { 1, 2 } });
    put_ship(0, PLAYER, 0);
    int linked = put_ship(1, PATROL, 1);
    int lonely = put_ship(2, PATROL, 3);
    for (int round = 0; round < 6; round++) {
        ships[0].holding = 1;
        ship_wander(linked, true);
        ship_wander(lonely, true);
        run_movement_phase(false);
        EXPECT_EQ(ships[lonely].node, 3);
        EXPECT_EQ(ships[linked].node, round % 2 == 0 ? 2 : 1);   // its only link, back and forth
        EXPECT_EQ(ships[linked].next_node, -1);
    }
}

TEST_F(TurnTest, HuntingPatrolStepsTowardsThePlayer)
{
    // The patrol at node 1 has links to 2, 4 and 0 in that slot order; the
    // player is at 0. A hunt always steps to 0; a wander picks any link.
    line_of_nodes(5, { { 1, 2 }, { 1, 4 }, { 0, 1 }, { 2, 3 } });
    put_ship(0, PLAYER, 0);
    int patrol = put_ship(1, PATROL, 1);
    game.fuzz_level = 3;                       // hunts when random_int(100) <= 21
    trace_log();
    int hunts = 0, wanders_elsewhere = 0;
    size_t seen = 0;
    for (int round = 0; round < 80; round++) {
        ships[patrol].node = 1;
        ships[patrol].next_node = -1;
        ship_wander(patrol, true);
        std::vector<std::string> lines = log_lines();
        bool hunted = false;
        for (size_t i = seen; i < lines.size(); i++) hunted = hunted || lines[i] == "ship 1 is hunting";
        seen = lines.size();
        EXPECT_EQ(ships[patrol].node, -1);
        if (hunted) {
            hunts++;
            EXPECT_EQ(ships[patrol].next_node, 0);
        } else if (ships[patrol].next_node != 0) {
            wanders_elsewhere++;
        }
    }
    EXPECT_TRUE(log_has("Hunting. Ship 1 going to node 0"));
    EXPECT_TRUE(route(shown_path).empty());    // a patrol's search is not shown
    EXPECT_GT(hunts, 5);
    EXPECT_GT(wanders_elsewhere, 20);
}

TEST_F(TurnTest, InTheTutorialNothingMovesRestocksOrCounts)
{
    line_of_nodes(3, { { 0, 1 }, { 1, 2 } });
    put_ship(0, PLAYER, 0);
    int patrol = put_ship(1, PATROL, 2);
    nodes[1].kind = PLANET;
    nodes[1].planet_sprite = 1;
    nodes[1].units = 4;
    nodes[1].restock_timer = 1;
    nodes[1].market_timer = 1;
    nodes[1].offered_kind = 1;
    nodes[1].wanted_kind = 2;
    game.tutorial = 1;
    game.respawn_timer = 1;
    game.event_timer = 1;
    game.wanted_turns = 3;

    for (int turn = 0; turn < 3; turn++) run_turn(false);
    EXPECT_EQ(ships[patrol].node, 2);
    EXPECT_EQ(nodes[1].units, 4);
    EXPECT_EQ(nodes[1].restock_timer, 1);
    EXPECT_EQ(nodes[1].offered_kind, 1);
    EXPECT_EQ(game.stat_turns, 0);
    EXPECT_EQ(game.fuzz_level, 0);
    EXPECT_EQ(game.respawn_pending, -1);
    EXPECT_EQ(game.wanted_turns, 3);
    int events = 0;
    for (const Ship &s : ships) events += s.active && s.kind >= DERELICT && s.kind <= CELESTIAL_FIRE;
    EXPECT_EQ(events, 0);
}

TEST_F(TurnTest, PassTimeWithADestinationMovesOneLinkAlongTheRoute)
{
    line_of_nodes(4, { { 0, 1 }, { 1, 2 }, { 2, 3 } });
    put_ship(0, PLAYER, 0);
    game.selected_node = 3;
    game.path_valid = find_path(0, 0, 3);
    game.path_dest = 3;
    ships[0].next_node = found_path[1];

    run_turn(true);
    EXPECT_EQ(ships[0].node, 1);
    EXPECT_EQ(ships[0].next_node, -1);
    EXPECT_EQ(game.banner, 0);                 // the banner goes once the turn is over
    EXPECT_EQ(game.stat_turns, 1);
}

TEST_F(TurnTest, HazardJumpWithoutAFreeNodeKeepsItsPlace)
{
    // Every node is taken, so no free node can be found.
    line_of_nodes(2, { { 0, 1 } });
    put_ship(0, PLAYER, 0);
    int voidstar = put_ship(1, VOIDSTAR, 1);
    nodes[1].kind = VOIDSTAR;
    warp_ship_type_event(VOIDSTAR, 1);
    EXPECT_EQ(ships[voidstar].node, 1);
    EXPECT_EQ(nodes[1].kind, VOIDSTAR);
    EXPECT_EQ(game.banner, 0);
    EXPECT_EQ(game.slow_move, 0);

    warp_ship_type_event(WARP_COIL, 2);        // none on the map
    EXPECT_TRUE(log_has("Rando OOB in call to warp_ship_type_event. Rando = -1"));
}

TEST_F(TurnTest, HazardJumpMovesTheObjectAndItsNodeKind)
{
    line_of_nodes(3, { { 0, 1 }, { 1, 2 } });
    put_ship(0, PLAYER, 0);
    int coil = put_ship(1, WARP_COIL, 1);
    nodes[1].kind = WARP_COIL;
    warp_ship_type_event(WARP_COIL, 2);        // node 2 is the only free one
    EXPECT_EQ(ships[coil].node, 2);
    EXPECT_EQ(nodes[2].kind, WARP_COIL);
    EXPECT_EQ(nodes[1].kind, EMPTY);
    EXPECT_EQ(game.follow_ship, 0);
}

TEST_F(TurnTest, PatrolWhoseTimeIsUpLeavesTheSystem)
{
    line_of_nodes(2, {});
    put_ship(0, PLAYER, 0);
    int patrol = put_ship(3, PATROL, 1);
    int crew = crew_member(patrol, 100);
    ships[patrol].lifetime = 1;
    run_turn(false);
    EXPECT_EQ(ships[patrol].active, 0);
    EXPECT_STREQ(ships[patrol].name, "UNUSED");
    EXPECT_FALSE(actors[crew].in_use && actors[crew].ship == patrol);
    EXPECT_EQ(game.banner, 0);
}
