// econ_trade_test.cpp -- planet trade: pickup, drop-off and the commission split.
#include "econ_fixture.h"

namespace {
enum { PICKUP = 0, DROPOFF = 1, TRADE_LEAVE = 2 };
}

class PlanetTradeTest : public EconTest {};

// The hold has 5 free slots but the planet only 3 units, so the first click moves 3. The second
// finds nothing left: it logs the request but no further pickup lines.
TEST_F(PlanetTradeTest, PickupTakesWhatThePlanetHasThenIsRefused)
{
    nodes[econ::HOME].units = 3;
    game.cargo_capacity = 5;
    click({ PICKUP, PICKUP, TRADE_LEAVE });
    trade_menu();

    EXPECT_EQ(ships[0].cargo[BIPEDS], 3);
    EXPECT_EQ(nodes[econ::HOME].units, 0);
    EXPECT_EQ(nodes[econ::HOME].intel_turns, 10);
    std::string log = log_text();
    EXPECT_EQ(econ::count_of(log, "User asked for PICKUP!"), 2);
    EXPECT_EQ(econ::count_of(log, "Pickup: 5 slots available in ship\n"), 1);
    EXPECT_EQ(econ::count_of(log, "Pickup: 3 units available on planet\n"), 1);
    EXPECT_EQ(econ::count_of(log, "Pickup: Less on planet than we can carry. Adjusted units is 3\n"), 1);
    EXPECT_EQ(econ::count_of(log, "Pickup: final unit count on planet 0\n"), 1);
}

TEST_F(PlanetTradeTest, PickupStopsAtAFullHold)
{
    nodes[econ::HOME].units = 10;
    game.cargo_capacity = 5;
    // Two slots are already taken, so 5 - 2 = 3 units fit and the planet keeps 10 - 3 = 7. The
    // second click then meets a full hold.
    ships[0].cargo[OOZE] = 2;
    click({ PICKUP, PICKUP, TRADE_LEAVE });
    trade_menu();
    EXPECT_EQ(ships[0].cargo[BIPEDS], 3);
    EXPECT_EQ(nodes[econ::HOME].units, 7);
    // The adjustment is logged only when the planet has less than the free space; here it has
    // more.
    EXPECT_EQ(econ::count_of(log_text(), "Adjusted units"), 0);
}

TEST_F(PlanetTradeTest, DropoffPaysTripleForTheWantedKindSplitInHalves)
{
    // The planet offers BIPEDS and wants POIDS.
    struct Case { int kind; int units; int money; int savings; };
    // An ordinary unit is worth 100 and a wanted one 300, half to money and half to savings. Four
    // POIDS make 1200, so 600 each; three OOZE make 300, so 150 each.
    const Case cases[] = {
        { POIDS,    4, 600, 600 },
        { CATGIRLS, 4, 200, 200 },
        { OOZE,     3, 150, 150 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(cargo_names[c.kind]);
        SetUp();
        game.cargo_capacity = 20;
        ships[0].cargo[c.kind] = c.units;
        // The first click empties the hold, so the second is logged as a request but pays nothing
        // more.
        click({ DROPOFF, DROPOFF, TRADE_LEAVE });
        trade_menu();
        EXPECT_EQ(game.money, c.money);
        EXPECT_EQ(game.savings, c.savings);
        EXPECT_EQ(game.stat_deliveries, c.units);
        EXPECT_EQ(ships[0].cargo[c.kind], 0);
        std::string log = log_text();
        EXPECT_EQ(econ::count_of(log, "User asked for DROPOFF!"), 2);
        // Only the first drop-off went through: each kind but the offered one once.
        EXPECT_EQ(econ::count_of(log, "units of type"), 3);
    }
}

TEST_F(PlanetTradeTest, OfferedKindIsNeverDroppedWhereItIsOffered)
{
    game.cargo_capacity = 20;
    ships[0].cargo[BIPEDS] = 5;    // the planet's own kind
    ships[0].cargo[CATGIRLS] = 2;
    click({ DROPOFF, DROPOFF, TRADE_LEAVE });
    trade_menu();
    EXPECT_EQ(ships[0].cargo[BIPEDS], 5);
    EXPECT_EQ(ships[0].cargo[CATGIRLS], 0);
    // Two CATGIRLS at 100 make 200, split 100 and 100; the five BIPEDS add nothing.
    EXPECT_EQ(game.money, 100);
    EXPECT_EQ(game.savings, 100);
    EXPECT_EQ(game.stat_deliveries, 2);
    std::string log = log_text();
    EXPECT_EQ(econ::count_of(log, "units of type 1 transferred"), 0);
    // A kind with nothing aboard still gets its line, with 0 units. Seeing it once shows that the
    // second click transferred nothing.
    EXPECT_EQ(econ::count_of(log, "Dropoff: 0 units of type 0 transferred"), 1);
}

TEST_F(PlanetTradeTest, OnlyTheOfferedKindAboardLeavesDropoffRefused)
{
    game.cargo_capacity = 20;
    ships[0].cargo[BIPEDS] = 4;
    click({ DROPOFF, TRADE_LEAVE });
    trade_menu();
    EXPECT_EQ(ships[0].cargo[BIPEDS], 4);
    EXPECT_EQ(game.money, 0);
    // The search is case-sensitive, so the request line with DROPOFF in capitals does not count;
    // only transfer lines would match.
    EXPECT_EQ(econ::count_of(log_text(), "Dropoff:"), 0);
}
