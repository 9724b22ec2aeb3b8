// econ_station_test.cpp -- the upgrade and recruit stations, driven through their real menus.
#include "econ_fixture.h"

namespace {

enum { CREW_ITEM = 0, CARGO_ITEM = 1, SCANNER_ITEM = 2, ENGINE_ITEM = 3, UPGRADE_LEAVE = 4 };
enum { RECRUIT_FIRST = 0, RECRUIT_SECOND = 1, RECRUIT_LEAVE = 2 };

// The item number indexes the table, so its order must match the item enum, and only 0 to 3 are
// valid: UPGRADE_LEAVE would read past the end. The pointer leads to the live field in game, so a
// test can both set the level and read it back after the menu closes.
int32_t *upgrade_field(int item)
{
    int32_t *fields[4] = { &game.crew_capacity, &game.cargo_capacity, &game.scanner_level,
                           &game.engine_level };
    return fields[item];
}

} // namespace

class UpgradeStationTest : public EconTest {};

TEST_F(UpgradeStationTest, AnUpgradeIsSoldAtExactlyItsPriceAndRefusedOneBelow)
{
    struct Case { int item; int price; int level_before; };
    const Case cases[] = {
        { CREW_ITEM,    10000, 3 },
        { CARGO_ITEM,    4000, 5 },
        { SCANNER_ITEM,  5000, 1 },
        { ENGINE_ITEM,   8000, 0 },
    };
    for (const Case &c : cases) {
        for (int short_by : { 0, 1 }) {
            SCOPED_TRACE(testing::Message() << "item " << c.item << " short by " << short_by);
            // Each pass rebuilds the whole world. Otherwise the level, the money spent and the log
            // of one case would carry into the next.
            SetUp();
            *upgrade_field(c.item) = c.level_before;
            // For the crew upgrade this gives 10000, which buys level 4 and leaves 0, then 9999,
            // which buys nothing and stays 9999.
            game.money = c.price - short_by;
            // The second click shows the flags were recomputed: the purse is empty now.
            click({ c.item, c.item, UPGRADE_LEAVE });
            // Returns only once the menu has closed, so the click script has to be installed
            // before this call and the checks come after it.
            upgrade_menu();
            bool sold = short_by == 0;
            EXPECT_EQ(*upgrade_field(c.item), c.level_before + (sold ? 1 : 0));
            EXPECT_EQ(game.money, sold ? 0 : c.price - 1);
            EXPECT_EQ(game.stat_money_spent, sold ? c.price : 0);
            EXPECT_EQ(game.active_menu, -1);
            EXPECT_FALSE(menus[MENU_UPGRADE].visible);
        }
    }
}

TEST_F(UpgradeStationTest, UpgradesAtTheirLimitAreRefusedWhateverTheMoney)
{
    // The money is far above every price, so only the level can cause the refusal. The scanner is
    // refused at both ends, at 0 and at 2, and can be bought only at 1.
    struct Case { int item; int level; const char *asked; };
    const Case cases[] = {
        { CREW_ITEM,     6, "User asked for CREW UPGRADE!"    },
        { CARGO_ITEM,   20, "User asked for CARGO UPGRADE!"   },
        { SCANNER_ITEM,  0, "User asked for SCANNER UPGRADE!" },   // no scanner found yet
        { SCANNER_ITEM,  2, "User asked for SCANNER UPGRADE!" },   // already advanced
        { ENGINE_ITEM,   1, "User asked for ENGINE UPGRADE!"  },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        SetUp();
        *upgrade_field(c.item) = c.level;
        game.money = 100000;
        click({ c.item, UPGRADE_LEAVE });
        upgrade_menu();
        EXPECT_EQ(*upgrade_field(c.item), c.level);
        EXPECT_EQ(game.money, 100000);
        std::string log = log_text();
        // Two cases share the scanner line, so a count of 1 also relies on SetUp giving each case
        // a fresh log.
        EXPECT_EQ(econ::count_of(log, c.asked), 1) << "a refused choice is still logged";
        EXPECT_EQ(econ::count_of(log, "User said fuck this shit and LEFT ORBIT!"), 1);
    }
}

TEST_F(UpgradeStationTest, SpentOutStingNeedsFiveThousandAtEntryAndATenthLeft)
{
    struct Case { int money; int item; int scanner; bool sting; };
    const Case cases[] = {
        { 5000, SCANNER_ITEM, 1, true  },   // 0 left: ratio 0
        { 5000, CARGO_ITEM,   0, false },   // 1000 left: ratio 0.2
        { 4999, CARGO_ITEM,   0, false },   // never below 5000 at entry
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " item " << c.item);
        SetUp();
        // A sting still playing from an earlier case would pass for a new one, so the sound is
        // silenced before the menu runs.
        StopSound(sound_bank[SND_STING]);
        game.money = c.money;
        // The scanner must be at level 1 to be sold; at 0 the purchase would be refused and the
        // 5000 would stay unspent.
        game.scanner_level = c.scanner;
        click({ c.item, UPGRADE_LEAVE });
        upgrade_menu();
        // With this seed the 1-in-100 draw lets the sting through.
        EXPECT_EQ(IsSoundPlaying(sound_bank[SND_STING]), c.sting);
        StopSound(sound_bank[SND_STING]);
    }
}

class RecruitStationTest : public EconTest {};

TEST_F(RecruitStationTest, RecruitAddsACrewMemberAtExactlyThePrice)
{
    // The menu is a function pointer, so one body covers both stations and both of their recruits.
    struct Case { void (*menu)(); int item; int type; };
    const Case cases[] = {
        { recruit_menu_basic,  RECRUIT_FIRST,  GLOAMER   },
        { recruit_menu_basic,  RECRUIT_SECOND, PSYCHOCAT },
        { recruit_menu_expert, RECRUIT_FIRST,  LUVBOT    },
        { recruit_menu_expert, RECRUIT_SECOND, SIREN     },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(crew_names[c.type]);
        SetUp();
        // Six places leave room for three more, so the second click is refused for want of money,
        // not of space.
        game.crew_capacity = 6;
        int before = ships[0].crew_by_type[c.type];
        game.money = crew_price[c.type];
        click({ c.item, c.item, RECRUIT_LEAVE });
        c.menu();
        count_crew(0);
        // Three starting crew plus one recruit: a second hire would make this 5.
        EXPECT_EQ(ships[0].crew_total, 4);
        EXPECT_EQ(ships[0].crew_by_type[c.type], before + 1);
        EXPECT_EQ(game.money, 0);
        EXPECT_EQ(game.stat_money_spent, crew_price[c.type]);
    }
}

TEST_F(RecruitStationTest, FullCrewRefusesBothRecruits)
{
    game.crew_capacity = 3;   // the starting crew of three fills it
    // Plenty of money leaves the full crew as the only reason to refuse.
    game.money = 100000;
    click({ RECRUIT_FIRST, RECRUIT_SECOND, RECRUIT_LEAVE });
    recruit_menu_basic();
    count_crew(0);
    EXPECT_EQ(ships[0].crew_total, 3);
    EXPECT_EQ(game.money, 100000);
    std::string log = log_text();
    // The request is logged even when refused, which proves that the click reached the item.
    EXPECT_EQ(econ::count_of(log, "User asked for GLOAMER!"), 1);
    EXPECT_EQ(econ::count_of(log, "User asked for PSYCHOCAT!"), 1);
}

TEST_F(RecruitStationTest, RecruitWithNoFreeActorIsNotCharged)
{
    // There is room aboard for three more, so the empty actor pool is what stops the hire.
    game.crew_capacity = 6;
    // Fill the rest of the pool so assign_crew has nowhere to put a recruit.
    while (acquire_actor(0, 0, 0, 0, false) != -1) {}
    game.money = 3000;
    click({ RECRUIT_FIRST, RECRUIT_LEAVE });
    recruit_menu_basic();
    count_crew(0);
    EXPECT_EQ(ships[0].crew_total, 3);
    EXPECT_EQ(game.money, 3000);
    EXPECT_EQ(game.stat_money_spent, 0);
    // Releases the actors that filled the pool, so that it does not stay full after this test.
    kill_all_actors();
}
