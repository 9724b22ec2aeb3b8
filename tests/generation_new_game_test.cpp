// generation_new_game_test.cpp -- a new galaxy from the real map pictures, the tutorial, the creators.
#include <gtest/gtest.h>

#include <string.h>
#include <set>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "log_reader.h"

namespace {

// The crew types aboard a ship, in pool order.
std::vector<int32_t> crew_of(int32_t ship)
{
    // Only slots in use, on this ship and with a crew_type of 0 or more count. The list keeps
    // their order, so a comparison with an expected crew fails on a wrong order as well as on a
    // wrong type.
    std::vector<int32_t> crew;
    for (const Actor &a : actors)
        if (a.in_use && a.ship == ship && a.crew_type >= 0) crew.push_back(a.crew_type);
    return crew;
}

// Counts active ships of one kind; a null name accepts any name, otherwise the name must match
// exactly.
int count_ships(int32_t kind, const char *name)
{
    int n = 0;
    for (const Ship &s : ships)
        if (s.active && s.kind == kind && (name == nullptr || strcmp(s.name, name) == 0)) n++;
    return n;
}

// The map pictures are loaded once for the whole suite, while the log is opened and closed around
// each test. A test that needs another log level closes the log, sets the level and opens it
// again.
class NewGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The maps are plain CPU images: no window is needed to read them.
        if (map_1.data == nullptr) map_1 = LoadImage("gfx/map_1.png");
        // The paths are relative, so the tests must run from the directory that holds gfx. A
        // picture whose data is already set is not loaded a second time.
        if (map_2.data == nullptr) map_2 = LoadImage("gfx/map_2.png");
    }
    void SetUp() override
    {
        game.log_level = 1;
        open_log();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to scan a
        // picture that did not load.
        ASSERT_NE(map_1.data, nullptr);
        ASSERT_NE(map_2.data, nullptr);
    }
    void TearDown() override
    {
        // The actor pool is global and outlives the test, so it is emptied here for whichever test
        // comes next.
        kill_all_actors();
        close_log();
    }
};

}  // namespace

TEST_F(NewGame, SeededGalaxyHoldsEveryObjectOnItsOwnNode)
{
    for (uint64_t seed : { 1u, 2u, 99u }) {
        seed_random(seed);
        // These values differ from what a new game must hold. The checks at the end of the loop
        // want 0 money, a crew capacity of 3, no selected node and a grunt damage of 10, so they
        // pass only if new_game() really resets each one.
        game.money = 777;
        game.crew_capacity = 6;
        game.selected_node = 12;
        gun_table[GRUNT].damage = 1;
        new_game();

        int planets = 0, free_nodes = 0;
        for (const Node &n : nodes) {
            if (!n.exists) continue;
            if (n.kind == PLANET && n.planet_sprite > 0) planets++;
            if (n.kind == EMPTY && n.planet_sprite == 0) free_nodes++;
        }
        EXPECT_EQ(planets, 18) << "seed " << seed;
        EXPECT_GT(free_nodes, 0);

        const Ship &player = ships[0];
        EXPECT_EQ(player.active, 1);
        EXPECT_EQ(player.kind, PLAYER);
        EXPECT_EQ(player.sprite, 5);
        EXPECT_STREQ(player.name, "VEZ ODIDE DARO");
        // This has to be fatal, because the node number is used as an index on the next line.
        ASSERT_GE(player.node, 0);
        // The player's ship leaves its node's kind at EMPTY, unlike the map objects checked
        // further down.
        EXPECT_EQ(nodes[player.node].kind, EMPTY);
        EXPECT_EQ(crew_of(0), (std::vector<int32_t>{ GLOAMER, GLOAMER, PSYCHOCAT }));

        EXPECT_EQ(count_ships(STATION, "PIMPSTATION"), 2);
        EXPECT_EQ(count_ships(STATION, "ADVANCED PIMPING"), 2);
        EXPECT_EQ(count_ships(STATION, "PIMP MY STARSHIP"), 1);
        EXPECT_EQ(count_ships(VOIDSTAR, "VOIDSTAR"), 2);
        EXPECT_EQ(count_ships(WARP_COIL, "WARP COIL"), 1);
        // Which of these three kinds appear is left open, only their sum is fixed: two derelicts
        // pass, and so do one derelict and one rescue.
        EXPECT_EQ(count_ships(DERELICT, nullptr) + count_ships(RESCUE, nullptr) +
                  count_ships(CELESTIAL_FIRE, nullptr), 2);
        EXPECT_EQ(count_ships(PATROL, nullptr), 3);

        // Map objects each sit alone on a node of their own kind, never on a planet.
        std::set<int32_t> used;
        for (int32_t s = 0; s < MAX_SHIPS; s++) {
            const Ship &ship = ships[s];
            if (!ship.active) continue;
            ASSERT_GE(ship.node, 0);
            // This and the position check hold for every active ship, patrols and the player
            // included; the checks after the continue are for map objects only.
            EXPECT_EQ(nodes[ship.node].planet_sprite, 0) << "slot " << s;
            EXPECT_FLOAT_EQ(ship.pos.x, nodes[ship.node].pos.x);
            if (ship.kind == PATROL || ship.kind == PLAYER) continue;
            // insert() reports false in second when the node is already in the set, so two objects
            // on one node fail at the later slot.
            EXPECT_TRUE(used.insert(ship.node).second) << "slot " << s;
            // A station's node kind follows from its sprite: sprite 7 wants node kind 1, sprite 8
            // wants 2. For the other objects the ship kind and the node kind are the same number.
            int32_t wanted = ship.kind == STATION ? (ship.sprite - 6) : ship.kind;
            EXPECT_EQ(nodes[ship.node].kind, wanted) << "slot " << s;
        }

        // Patrols: two scouts then an interceptor, each with a crew of its class.
        const std::vector<std::vector<int32_t>> interceptor = { { 4, 5, 5 }, { 4, 4, 5, 5 }, { 4, 5, 5, 5 } };
        int scouts = 0;
        for (int32_t s = 0; s < MAX_SHIPS; s++) {
            if (!ships[s].active || ships[s].kind != PATROL) continue;
            const Ship &p = ships[s];
            // Class 0 gives sprite 16 and class 1 gives sprite 17.
            EXPECT_EQ(p.sprite, 16 + p.patrol_class);
            EXPECT_GE(p.lifetime, 75);
            EXPECT_LE(p.lifetime, 99);
            EXPECT_NE(p.node, player.node);
            std::vector<int32_t> crew = crew_of(s);
            if (p.patrol_class == 0) {
                scouts++;
                EXPECT_TRUE(crew == (std::vector<int32_t>{ 4, 4 }) || crew == (std::vector<int32_t>{ 4, 4, 4 }));
            } else {
                // With three patrols counted above and two scouts required below, exactly one
                // patrol takes this branch.
                EXPECT_EQ(p.patrol_class, 1);
                bool known = false;
                for (const auto &row : interceptor) known = known || crew == row;
                EXPECT_TRUE(known) << "slot " << s;
            }
            for (const Actor &a : actors)
                if (a.in_use && a.ship == s) {
                    EXPECT_EQ(a.team, 1);
                    EXPECT_EQ(a.flip, 0);
                }
        }
        EXPECT_EQ(scouts, 2);

        // The player's crew mirrors the patrols' values: team 0 and flip 1 here, team 1 and flip 0
        // there.
        for (const Actor &a : actors)
            if (a.in_use && a.ship == 0) {
                EXPECT_EQ(a.team, 0);
                EXPECT_EQ(a.flip, 1);
                EXPECT_EQ(a.health, 100);
                EXPECT_EQ(a.shown, 0);
                EXPECT_EQ(a.draw_type, 9);
                EXPECT_EQ(a.cell_x, rest_cell[a.crew_type].col);
                EXPECT_EQ(a.cell_y, rest_cell[a.crew_type].row);
            }
        ASSERT_EQ(player_actor, 1);
        EXPECT_EQ(actors[player_actor].shown, 0);

        EXPECT_EQ(game.money, 0);
        EXPECT_EQ(game.crew_capacity, 3);
        EXPECT_EQ(game.cargo_capacity, 8);
        EXPECT_EQ(game.selected_node, -1);
        EXPECT_EQ(game.respawn_pending, -1);
        EXPECT_EQ(game.screen, SCREEN_TITLE);
        EXPECT_EQ(gun_table[GRUNT].damage, 10);
    }
    // The log stays open across all three seeds, so this covers every new game made in the loop.
    EXPECT_EQ(log_text(), "");
}

TEST_F(NewGame, MapOneLinksAreSymmetric)
{
    seed_random(5);
    new_game();
    int existing = 0;
    for (int32_t i = 0; i < MAX_NODES; i++) {
        if (!nodes[i].exists) continue;
        existing++;
        // A slot below 0 holds no link. The way back may sit in any slot of the other node, so all
        // of them are searched.
        for (int32_t j : nodes[i].links) {
            if (j < 0) continue;
            ASSERT_LT(j, MAX_NODES);
            bool back = false;
            for (int32_t k : nodes[j].links) back = back || k == i;
            EXPECT_TRUE(back) << i << " -> " << j;
        }
    }
    // Without a lower bound, a map that gave no nodes would pass the symmetry check by having
    // nothing to check.
    EXPECT_GT(existing, 30);
}

TEST_F(NewGame, StarFieldIsRolledInRange)
{
    seed_random(8);
    // One star is given a glow beforehand, so the zero check below shows that new_game() clears
    // it.
    stars[2][100].glow = 0.7f;
    new_game();
    std::set<int32_t> tints;
    for (const auto &layer : stars)
        for (const Star &s : layer) {
            EXPECT_GE(s.x, 0.0f);
            EXPECT_LT(s.x, 5120.0f);
            EXPECT_GE(s.y, 0.0f);
            EXPECT_LT(s.y, 4096.0f);
            EXPECT_GE(s.scale, 0.15f);
            EXPECT_LT(s.scale, 0.9f);
            EXPECT_EQ(s.glow, 0.0f);
            tints.insert(s.tint);
        }
    // Comparing whole sets proves two things at once: each of the four tints turns up, and no
    // other value does.
    EXPECT_EQ(tints, (std::set<int32_t>{ 0, 1, 2, 3 }));
}

TEST_F(NewGame, TutorialPlacesEverythingOnItsFixedNodes)
{
    seed_random(4);
    // The tutorial is laid over a full random galaxy, so the checks below also show that the
    // random objects and planets are gone.
    new_game();
    game.tutorial = 1;
    setup_tutorial();

    EXPECT_EQ(ships[0].node, 0);
    EXPECT_EQ(ships[0].kind, PLAYER);
    EXPECT_EQ(crew_of(0), (std::vector<int32_t>{ 0, 0, 1, 1, 2, 3 }));

    struct Placement { int32_t node; int32_t ship_kind; int32_t node_kind; const char *name; };
    const Placement stations[] = {
        { 7, STATION, PIMP_STATION,     "PIMPSTATION" },
        { 8, STATION, ADVANCED_STATION, "ADVANCED PIMPING" },
        { 9, STATION, STARSHIP_STATION, "PIMP MY STARSHIP" },
    };
    // Stations are looked up by node, kind and name together, so the ship slot they land in does
    // not matter.
    for (const Placement &p : stations) {
        EXPECT_EQ(nodes[p.node].kind, p.node_kind);
        bool found = false;
        for (const Ship &s : ships)
            found = found || (s.active && s.node == p.node && s.kind == p.ship_kind && strcmp(s.name, p.name) == 0);
        EXPECT_TRUE(found) << p.name;
    }

    struct Patrol { int32_t node; int32_t patrol_class; std::vector<int32_t> crew; };
    const Patrol patrols[] = {
        {  6, 0, { 4 } }, { 14, 0, { 4, 4 } }, { 15, 1, { 5, 5 } }, { 16, 2, { 6, 6 } }, { 17, 3, { 7, 7 } },
    };
    for (const Patrol &p : patrols) {
        int32_t slot = -1;
        for (int32_t s = 0; s < MAX_SHIPS; s++)
            if (ships[s].active && ships[s].kind == PATROL && ships[s].node == p.node) slot = s;
        ASSERT_GE(slot, 0) << "node " << p.node;
        EXPECT_EQ(ships[slot].patrol_class, p.patrol_class);
        EXPECT_EQ(crew_of(slot), p.crew) << "node " << p.node;
    }
    // Each of the five nodes in the table has a patrol, so a total of five leaves none over from
    // the random galaxy.
    EXPECT_EQ(count_ships(PATROL, nullptr), 5);
    EXPECT_EQ(count_ships(VOIDSTAR, nullptr) + count_ships(WARP_COIL, nullptr), 0);

    // Only the two lesson planets remain, and both can be traded with.
    for (int32_t n = 0; n < MAX_NODES; n++) {
        if (n == 2 || n == 3) continue;
        EXPECT_EQ(nodes[n].planet_sprite, 0) << n;
        EXPECT_NE(nodes[n].kind, PLANET) << n;
    }
    EXPECT_EQ(nodes[2].kind, PLANET);
    // The two planets form a trade route: node 2 offers the BIPEDS that node 3 wants, while node 3
    // starts with no units of its own.
    EXPECT_EQ(nodes[2].offered_kind, BIPEDS);
    EXPECT_EQ(nodes[2].units, 6);
    EXPECT_EQ(nodes[2].wanted_kind, POIDS);
    EXPECT_EQ(nodes[3].kind, PLANET);
    EXPECT_EQ(nodes[3].offered_kind, OOZE);
    EXPECT_EQ(nodes[3].units, 0);
    EXPECT_EQ(nodes[3].wanted_kind, BIPEDS);
    for (int32_t n : { 2, 3 }) {
        EXPECT_GE(nodes[n].planet_sprite, 1);
        EXPECT_LE(nodes[n].planet_sprite, 10);
    }
    EXPECT_EQ(actors[player_actor].in_use, 1);
}

TEST_F(NewGame, CreatorsRefuseBadArgumentsAndAFullShipTable)
{
    seed_random(6);
    new_game();
    // new_game() has already run at level 1, so the lines that creators write at level 2 stay out
    // of the text compared below.
    close_log();
    game.log_level = 2;
    open_log();

    create_misc_event(3, -1);
    EXPECT_EQ(create_patrol(4, -1), -1);
    create_pimp_stations(1, 128);
    EXPECT_EQ(assign_crew(32, 0), -1);
    EXPECT_EQ(assign_crew(0, 8), -1);
    // The whole text is compared, so each refused call must write exactly one line, in the order
    // of the calls.
    EXPECT_EQ(log_text(),
              "Type OOB in call to create_misc_event. Type = 3\n"
              "Class OOB in call to create_patrol. Class = 4\n"
              "Node OOB in call to create_pimp_stations. Node = 128\n"
              "Ship OOB in call to assign_crew. Ship = 32\n"
              "type OOB in call to assign_crew. type = 8\n");

    // Marking every slot active leaves the creators no free ship slot to take.
    for (Ship &s : ships) s.active = 1;
    Ship before[MAX_SHIPS];
    // Both tables are copied byte for byte, so the later memcmp calls notice a write to any field
    // of any ship or node.
    memcpy(before, ships, sizeof ships);
    Node nodes_before[MAX_NODES];
    memcpy(nodes_before, nodes, sizeof nodes);
    close_log();
    open_log();
    create_starship_station(40);
    create_warp_coil();
    EXPECT_EQ(create_patrol(0, 40), -1);
    EXPECT_EQ(memcmp(before, ships, sizeof ships), 0);
    EXPECT_EQ(memcmp(nodes_before, nodes, sizeof nodes), 0);
    std::string text = log_text();
    // rfind() with position 0 tests only the start of the text: it returns 0 if the text begins
    // this way and npos otherwise. The warp coil's node is not fixed by the test, so the
    // comparison stops just before its number.
    EXPECT_EQ(text.rfind("pimp my starship station #0, at node 40\nwarp coil #0, at node ", 0), 0u) << text;
    game.log_level = 1;
}

TEST_F(NewGame, PoolWithoutRoomForCrewIsLoggedAndTheCrewIsSmaller)
{
    seed_random(3);
    new_game();
    // The crew made by new_game() already takes some slots, so MAX_ACTORS - 1 calls are enough to
    // fill the pool. The surplus calls must fail without a log line, since the text below holds
    // only the one from assign_crew().
    for (int i = 1; i < MAX_ACTORS; i++) acquire_actor(0, 0, 0, 0, false);
    EXPECT_EQ(assign_crew(0, SIREN), -1);
    EXPECT_EQ(log_text(), "Couldn't acquire actor assigning crew to ship\n");
}

TEST_F(NewGame, PlayerShipFindsANodeWhenNoneIsFree)
{
    struct Case { const char *what; Image map; int32_t expected_node; };
    // The single node pixel sits in the middle of a 5 by 5 picture, two pixels from each edge, so
    // its whole ring of link probes stays inside and adds nothing to the log.
    Image lone = GenImageColor(5, 5, Color{ 108, 94, 181, 255 });
    ImageDrawPixel(&lone, 2, 2, Color{ 255, 72, 0, 255 });
    const Case cases[] = {
        { "every node taken", lone, 0 },
        { "no map at all", Image{}, 0 },
    };
    for (const Case &c : cases) {
        seed_random(9);
        // Actors and ships from the previous case are cleared first, otherwise the crew count of 3
        // would include the old crew.
        kill_all_actors();
        for (unsigned s = 0; s < MAX_SHIPS; s++) clear_ship(s);
        scan_map(c.map);
        for (Node &n : nodes) if (n.exists) n.kind = PIMP_STATION;   // nothing is free
        // With -1 the function picks the node itself, and in both cases it has to fall back to
        // node 0.
        create_player_ship(0, -1);
        EXPECT_EQ(ships[0].node, c.expected_node) << c.what;
        // For the empty map the scan leaves no node at all, so node 0 can exist only because
        // create_player_ship() made it.
        EXPECT_EQ(nodes[0].exists, 1) << c.what;
        EXPECT_FLOAT_EQ(ships[0].pos.x, nodes[0].pos.x) << c.what;
        EXPECT_EQ(count_crew(0), 3) << c.what;
    }
    // This reads what the last case left behind, so the empty map must stay last in the table.
    EXPECT_FLOAT_EQ(nodes[0].pos.x, 2560.0f);   // the lone node made for the empty map
    UnloadImage(lone);
}
