// econ_encounter_test.cpp -- caught by a patrol: the bribe price, the escape roll, the answers.
#include "econ_fixture.h"

namespace {

// The first three values serve both as clicks fed to the menu and as results expected from
// bacon_menu, so their order has to match the menu's answers.
enum { FIGHT = 0, BRIBE = 1, GTFO = 2, PATROL_SLOT = 3 };
enum { SCOUT = 0, INTERCEPTOR = 1, SENTINEL = 2, DEVASTATOR = 3 };

} // namespace

// Adds an active scout patrol in PATROL_SLOT at the home node to the base fixture. Several tests
// call SetUp again between cases to restart from this state.
class EncounterTest : public EconTest {
protected:
    void SetUp() override
    {
        EconTest::SetUp();
        Ship &p = ships[PATROL_SLOT];
        p.active = 1;
        p.kind = PATROL;
        p.patrol_class = SCOUT;
        p.node = econ::HOME;
        p.pos = nodes[econ::HOME].pos;
        p.draw_pos = p.pos;
        p.sprite = 1;
        snprintf(p.name, NAME_LEN, "%s", "KRONG SPITE");
    }

    // The escape roll is the menu's first draw: choose it through the seed.
    int encounter_with_roll(int roll)
    {
        // Seeding comes directly before the call, because a draw in between would shift the roll.
        // A roll of 99 lies above the highest threshold used here, 75.
        seed_random(econ::seed_for_first(100, roll));
        return bacon_menu(PATROL_SLOT);
    }
};

TEST_F(EncounterTest, BribeAtExactlyThePriceLeavesNothingAndOneLessIsRefused)
{
    // A balance equal to the price pins the amount: at a price of 2001 the click would be refused,
    // and at 1999 one credit would be left.
    game.money = 2000;
    click({ BRIBE });
    EXPECT_EQ(encounter_with_roll(99), BRIBE);
    EXPECT_EQ(game.money, 0);
    EXPECT_EQ(game.stat_money_spent, 0) << "a bribe is not counted as spending";
    EXPECT_EQ(game.active_menu, -1);

    SetUp();
    game.money = 1999;
    // The refused bribe must leave the menu open, since FIGHT is what ends this encounter.
    click({ BRIBE, FIGHT });
    EXPECT_EQ(encounter_with_roll(99), FIGHT);
    EXPECT_EQ(game.money, 1999);
    EXPECT_EQ(game.battle_opponent, PATROL_SLOT);
    std::string log = log_text();
    EXPECT_EQ(econ::count_of(log, "User BRIBED LIKE A PRO!"), 1) << "the refused click is logged too";
    EXPECT_EQ(econ::count_of(log, "User FOUGHT!"), 1);
}

TEST_F(EncounterTest, BribeRisesWithTheFuzzLevel)
{
    game.fuzz_level = 3;
    game.money = 8000;
    click({ BRIBE });
    EXPECT_EQ(encounter_with_roll(99), BRIBE);
    EXPECT_EQ(game.money, 0);
}

TEST_F(EncounterTest, TutorialAndWantedRefuseBribeAndEscapeWhateverTheRoll)
{
    struct Case { int tutorial; int wanted; };
    // Each case sets one condition and clears the other, so each has to block both answers by
    // itself.
    const Case cases[] = { { 1, 0 }, { 0, 16 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << " wanted " << c.wanted);
        SetUp();
        game.tutorial = c.tutorial;
        game.wanted_turns = c.wanted;
        // Engine level 1 against a scout gives a threshold of 75, so a roll of 0 would escape but
        // for the condition under test. The money is likewise far above the price.
        game.engine_level = 1;
        game.money = 100000;
        click({ BRIBE, GTFO, GTFO, FIGHT });
        EXPECT_EQ(encounter_with_roll(0), FIGHT);
        EXPECT_EQ(game.money, 100000);
        std::string log = log_text();
        // One roll per encounter, however often GTFO is clicked.
        EXPECT_EQ(econ::count_of(log, "PLAYER CANNOT ESCAPE - 0 of 75"), 1);
        EXPECT_EQ(econ::count_of(log, "User GTFO'd!"), 2);
    }
}

TEST_F(EncounterTest, EscapeNeedsARollBelowTheClassThreshold)
{
    struct Case { int engine; int patrol_class; int roll; bool escapes; const char *line; };
    // The roll must be strictly below the threshold: 24 of 25 escapes, 25 of 25 does not, and a
    // threshold of 0 defeats even a roll of 0.
    const Case cases[] = {
        { 0, SCOUT,       24, true,  "ESCAPE IS POSSIBLE - 24 of 25"  },
        { 0, SCOUT,       25, false, "PLAYER CANNOT ESCAPE - 25 of 25" },
        { 0, INTERCEPTOR, 24, true,  "ESCAPE IS POSSIBLE - 24 of 25"  },
        { 0, SENTINEL,     0, false, "PLAYER CANNOT ESCAPE - 0 of 0"   },
        { 0, DEVASTATOR,   0, false, "PLAYER CANNOT ESCAPE - 0 of 0"   },
        { 1, SCOUT,       74, true,  "ESCAPE IS POSSIBLE - 74 of 75"  },
        { 1, SENTINEL,    34, true,  "ESCAPE IS POSSIBLE - 34 of 35"  },
        { 1, SENTINEL,    35, false, "PLAYER CANNOT ESCAPE - 35 of 35" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        game.engine_level = c.engine;
        ships[PATROL_SLOT].patrol_class = c.patrol_class;
        // FIGHT ends the encounter when GTFO is refused; after an escape it is left unused.
        click({ GTFO, FIGHT });
        EXPECT_EQ(encounter_with_roll(c.roll), c.escapes ? GTFO : FIGHT);
        EXPECT_EQ(econ::count_of(log_text(), c.line), 1);
        EXPECT_EQ(menus[MENU_ENCOUNTER].title, c.patrol_class + 10);
        EXPECT_EQ(menus[MENU_ENCOUNTER].picture, c.patrol_class + 1);
        EXPECT_EQ(menus[MENU_ENCOUNTER].panel, 100 + PATROL_SLOT);
    }
}

TEST_F(EncounterTest, ShipOutsideTheTableNeitherFightsNorPays)
{
    game.money = 100000;
    for (int ship : { -1, 32 }) {
        SCOPED_TRACE(ship);
        // A stale menu number, so the -1 expected below proves that the early return resets it.
        game.active_menu = 7;
        EXPECT_EQ(bacon_menu(ship), ENCOUNTER_NONE);
        EXPECT_EQ(game.active_menu, -1);
        EXPECT_EQ(game.battle_opponent, -1);
        EXPECT_EQ(game.money, 100000);
        EXPECT_FALSE(menus[MENU_ENCOUNTER].visible);
    }
    std::string log = log_text();
    EXPECT_EQ(econ::count_of(log, "Enemy ship is OOB in bacon_menu. Ship = -1\n"), 1);
    EXPECT_EQ(econ::count_of(log, "Enemy ship is OOB in bacon_menu. Ship = 32\n"), 1);
}
