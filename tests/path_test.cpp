// path_test.cpp -- route finding, its trace, the move easing and the warp's landing node.
#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <string>
#include <vector>

#include "galaxy_fixture.h"
#include "window_fixture.h"

using namespace galaxy_fixture;

namespace {

// The exhaustive walk over every simple path, kept as the yardstick the
// pruned search must match: the route it keeps and every improvement it logs.
struct ReferenceWalk {
    int dest = 0;
    int stack[MAX_NODES] = {};
    bool seen[MAX_NODES] = {};
    int depth = 0;
    int best = 999;
    std::vector<int> kept;
    std::vector<std::string> trace;

    void visit(int a)
    {
        int d = depth;
        stack[d] = a;
        seen[a] = true;
        depth = d + 1;
        if (a == dest && d + 1 < best) {
            kept.assign(stack, stack + d + 1);
            trace.push_back("RECORDING PATH. Depth = " + std::to_string(d));
            for (int n = d; n >= 0; n--) trace.push_back(std::to_string(stack[n]));
            best = d + 1;
        }
        for (int c : nodes[a].links)
            if (c != -1 && !seen[c]) visit(c);
        depth--;
        seen[a] = false;
    }

    void run(int start, int to)
    {
        dest = to;
        stack[0] = start;
        seen[start] = true;
        depth = 1;
        for (int c : nodes[start].links)
            if (c != -1) visit(c);
    }
};

class RouteTest : public ::testing::Test {
protected:
    void SetUp() override { empty_galaxy(); quiet_log(); }
    void TearDown() override { quiet_log(); }
};

} // namespace

TEST_F(RouteTest, RouteTakesLowestLinkSlotAmongShortest)
{
    struct Case { std::vector<std::pair<int, int>> links; std::vector<int> expected; };
    const Case cases[] = {
        // node 0 has node 1 in slot 0 and node 3 in slot 1; both reach node 2
        { { { 0, 1 }, { 0, 3 }, { 1, 2 }, { 3, 2 } }, { 0, 1, 2 } },
        // the same square with the slots of node 0 swapped: the slot decides, not the number
        { { { 0, 3 }, { 0, 1 }, { 1, 2 }, { 3, 2 } }, { 0, 3, 2 } },
        // a longer route met first is replaced by the shorter one met later
        { { { 0, 1 }, { 1, 3 }, { 3, 2 }, { 0, 2 } }, { 0, 2 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        empty_galaxy();
        line_of_nodes(4, c.links);
        ASSERT_EQ(find_path(0, 0, 2), 1);
        EXPECT_EQ(route(found_path), c.expected);
        EXPECT_EQ(route(shown_path), c.expected);
    }
}

TEST_F(RouteTest, StartEqualToDestinationHasNoRoute)
{
    line_of_nodes(3, { { 0, 1 }, { 1, 2 } });
    for (int s = 0; s < 3; s++) {
        EXPECT_EQ(find_path(0, s, s), 0);
        EXPECT_TRUE(route(found_path).empty());
    }
}

TEST_F(RouteTest, PatrolSearchLeavesShownPathAlone)
{
    line_of_nodes(4, { { 0, 1 }, { 1, 2 }, { 2, 3 } });
    ASSERT_EQ(find_path(0, 0, 3), 1);
    const std::vector<int> players = { 0, 1, 2, 3 };
    ASSERT_EQ(route(shown_path), players);

    ASSERT_EQ(find_path(5, 3, 1), 1);
    EXPECT_EQ(route(found_path), (std::vector<int>{ 3, 2, 1 }));
    EXPECT_EQ(route(shown_path), players);

    EXPECT_EQ(find_path(5, 0, 0), 0);   // a failed patrol search leaves it too
    EXPECT_EQ(route(shown_path), players);
}

TEST_F(RouteTest, UnconnectedDestinationHasNoRoute)
{
    line_of_nodes(5, { { 0, 1 }, { 1, 2 }, { 3, 4 } });
    EXPECT_EQ(find_path(0, 0, 4), 0);
    EXPECT_TRUE(route(found_path).empty());
    EXPECT_EQ(find_path(0, 0, 77), 0);   // a node that does not exist is unreachable too
}

TEST_F(RouteTest, BadArgumentsAreRefusedWithTheirLogLines)
{
    line_of_nodes(3, { { 0, 1 }, { 1, 2 } });
    EXPECT_EQ(find_path(32, 0, 2), 0);
    EXPECT_EQ(find_path(0, 0, 128), 0);
    EXPECT_EQ(find_path(0, 0, -1), 0);
    EXPECT_EQ(find_path(0, -1, 2), 0);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
        "Ship OOB in call to find_path. Ship = 32",
        "dest node OOB in call to find_path. dest = 128",
        "dest node OOB in call to find_path. dest = -1",
        "start node OOB in call to find_path. start = -1",
    }));
}

TEST_F(RouteTest, SearchKeepsTheExhaustiveWalksRouteAndTrace)
{
    std::mt19937 gen(20240611);
    int routes_found = 0;
    for (int round = 0; round < 300; round++) {
        empty_galaxy();
        int count = 2 + (int)(gen() % 9);
        std::vector<std::pair<int, int>> pairs;
        for (int a = 0; a < count; a++)
            for (int b = a + 1; b < count; b++)
                if (gen() % 100 < 40) pairs.push_back(gen() % 2 ? std::make_pair(a, b) : std::make_pair(b, a));
        std::shuffle(pairs.begin(), pairs.end(), gen);
        std::vector<std::pair<int, int>> kept;
        std::vector<int> degree(count, 0);
        for (auto p : pairs)
            if (degree[p.first] < MAX_LINKS && degree[p.second] < MAX_LINKS) {
                kept.push_back(p);
                degree[p.first]++;
                degree[p.second]++;
            }
        line_of_nodes(count, kept);
        int start = (int)(gen() % count), dest = (int)(gen() % count);
        int ship = (int)(gen() % 2);

        ReferenceWalk walk;
        walk.run(start, dest);
        trace_log();
        int found = find_path(ship, start, dest);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(found, walk.kept.empty() ? 0 : 1);
        EXPECT_EQ(route(found_path), walk.kept);
        EXPECT_EQ(log_lines(), walk.trace);
        routes_found += found;
    }
    EXPECT_GT(routes_found, 100);   // the rounds really exercise routes, not just failures
}

TEST_F(RouteTest, DenseMapIsSearchedQuickly)
{
    // A 12 by 10 grid has far too many simple paths to walk them all; the
    // pruned search must still answer at once and take a shortest route.
    for (int n = 0; n < 120; n++) {
        nodes[n].exists = 1;
        nodes[n].pos = Vector2{ (float)(n % 12) * 400.0f, (float)(n / 12) * 400.0f };
    }
    for (int n = 0; n < 120; n++) {
        int k = 0;
        if (n % 12 < 11) nodes[n].links[k++] = n + 1;
        if (n / 12 < 9) nodes[n].links[k++] = n + 12;
        if (n % 12 > 0) nodes[n].links[k++] = n - 1;
        if (n / 12 > 0) nodes[n].links[k++] = n - 12;
    }
    ASSERT_EQ(find_path(0, 0, 119), 1);
    EXPECT_EQ(route(found_path).size(), 21u);   // 11 across and 9 down
    EXPECT_EQ(found_path[1], 1);                // slot 0 first: along the row
}

TEST(MoveEasing, HalfwayMoveIsTanhShortOfTheTarget)
{
    EXPECT_EQ(ease_move(0.0f, 100.0f, 200.0f), 100.0f);
    EXPECT_EQ(ease_move(1.0f, 100.0f, 200.0f), 200.0f);
    EXPECT_NEAR(ease_move(0.5f, 0.0f, 1000.0f), 1000.0 * tanh(1.5), 1e-3);
    EXPECT_NEAR(1000.0f - ease_move(0.5f, 0.0f, 1000.0f), 94.9, 0.1);   // about 9.5 percent short
    EXPECT_NEAR(ease_move(0.00005f, 0.0f, 1000.0f), 0.3, 1e-4);
}

TEST_F(RouteTest, MovingShipsEaseTowardsTheirNextNodesOrbitPoint)
{
    line_of_nodes(3, { { 0, 1 }, { 1, 2 } });
    put_ship(0, PLAYER, 0);
    put_ship(1, PATROL, 2);
    put_ship(2, PATROL, 2);
    for (int s : { 0, 1 }) {
        ships[s].next_node = 1;
        ships[s].node = -1;
        ships[s].move_from = ships[s].draw_pos;
    }
    ships[1].orbit_angle = 90.0f;
    ships[2].holding = 1;
    ships[2].next_node = 0;
    Vector2 held = ships[2].pos;

    game.move_progress = 1.0f;
    advance_ships();
    EXPECT_FLOAT_EQ(ships[0].pos.x, nodes[1].pos.x);          // orbit angle 0: straight above
    EXPECT_FLOAT_EQ(ships[0].pos.y, nodes[1].pos.y - 80.0f);
    EXPECT_FLOAT_EQ(ships[1].pos.x, nodes[1].pos.x + 80.0f);  // 90 degrees: to the right
    EXPECT_NEAR(ships[1].pos.y, nodes[1].pos.y, 1e-3);
    EXPECT_EQ(ships[2].pos.x, held.x);                         // a holding ship stays
}

class WarpTest : public WindowTest {
protected:
    void SetUp() override { empty_galaxy(); quiet_log(); }
};

TEST_F(WarpTest, FallbackLandsOnAnExistingNodeOtherThanThePlayers)
{
    // Every node but the player's is a planet, so no free node is found and
    // the fallback picks; the node table has gaps that do not exist.
    for (int n : { 0, 5, 9 }) {
        nodes[n].exists = 1;
        nodes[n].pos = Vector2{ 500.0f + 100.0f * (float)n, 500.0f };
    }
    nodes[5].planet_sprite = 3;
    nodes[5].kind = PLANET;
    nodes[9].planet_sprite = 4;
    nodes[9].kind = PLANET;
    put_ship(0, PLAYER, 0);
    set_input_script([](int, InputFrame *out, void *) { out->frame_time = 0.5f; }, nullptr);
    for (int round = 0; round < 2; round++) {
        put_ship(3, PATROL, 5);
        warp_ship(3);
        EXPECT_TRUE(ships[3].node == 5 || ships[3].node == 9) << ships[3].node;
        EXPECT_EQ(ships[3].next_node, -1);
        EXPECT_EQ(game.slow_move, 0);
    }
}
