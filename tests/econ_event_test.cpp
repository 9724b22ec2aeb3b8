// econ_event_test.cpp -- map events told in a message menu, then applied; the ship summary.
#include "econ_fixture.h"

namespace {

// OK is the single answer of the message menus; MARKER_SLOT is the ship slot that holds the map
// marker of the event under test.
enum { OK = 0, MARKER_SLOT = 5 };

const Vector2 open_map = { 700, 300 };

} // namespace

class EventMenuTest : public EconTest {};

// Predicts the strike by drawing the same eight rolls in advance, then rewinds the generator and
// compares deaths, coffin queue and crew count. It relies on the strike drawing random_int(100)
// once per place, in line-up order.
TEST_F(EventMenuTest, VoidstarKillsEachLineUpMemberOnAnOddRoll)
{
    const int types[8] = { SIREN, GLOAMER, LUVBOT, GLOAMER, PSYCHOCAT, SIREN, LUVBOT, GLOAMER };
    struct Case { const char *what; bool all_die; };
    const Case cases[] = { { "mixed rolls", false }, { "eight odd rolls", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Removes the fixture's own crew, so the eight added next are the whole crew and the
        // survivors must number 8 - dead.
        kill_ship_actors(0);
        for (int t : types) give_crew(t, 1);
        build_line_ups(true);
        // Slots and types are copied before the strike, because the checks afterwards need the
        // line-up as it stood when the rolls were made.
        int line_up[8];
        int line_up_type[8];
        for (int i = 0; i < 8; i++) {
            line_up[i] = game.line_up[0][i];
            line_up_type[i] = actors[line_up[i]].crew_type;
        }

        // A seed whose eight rolls are what the case needs.
        uint64_t seed = 1;
        bool odd[8];
        // Breaking out leaves odd[] holding the rolls of the accepted seed, which the checks below
        // use as the prediction. The mixed case wants 2 to 6 odd rolls, so both deaths and
        // survivors occur.
        for (;; seed++) {
            seed_random(seed);
            int odd_count = 0;
            for (bool &o : odd) { o = random_int(100) % 2 == 1; odd_count += o; }
            if (c.all_die ? odd_count == 8 : odd_count >= 2 && odd_count <= 6) break;
        }
        // Seeding again rewinds the generator; without it the strike would start from the ninth
        // draw.
        seed_random(seed);
        voidstar_strike();

        // The newest coffin is at the front of the queue.
        int dead = 0;
        int expected_queue[COFFIN_PLACES];
        // An unused coffin place holds -1, so places beyond the number of deaths are checked too.
        for (int &q : expected_queue) q = -1;
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(actors[line_up[i]].in_use == 0, odd[i]) << "line-up place " << i;
            if (!odd[i]) continue;
            // Shifts from the back so no entry is overwritten before it is copied. If a SIREN dies
            // and then a LUVBOT, the queue starts LUVBOT, SIREN; once it is full, the oldest entry
            // drops off the end.
            for (int q = COFFIN_PLACES - 1; q > 0; q--) expected_queue[q] = expected_queue[q - 1];
            expected_queue[0] = line_up_type[i];
            dead++;
        }
        EXPECT_EQ(game.stat_crew_killed, dead);
        for (int q = 0; q < COFFIN_PLACES; q++) EXPECT_EQ(ships[0].coffin_queue[q], expected_queue[q]) << q;
        count_crew(0);
        EXPECT_EQ(ships[0].crew_total, 8 - dead);
    }
}

TEST_F(EventMenuTest, VoidstarMessageComesBeforeTheStrike)
{
    click({ OK });
    voidstar_menu();
    count_crew(0);
    EXPECT_EQ(game.active_menu, -1);
    EXPECT_FALSE(menus[MENU_VOIDSTAR].visible);
    // No seed is chosen here, so the kill tally is compared with the losses from the fixture's
    // crew of 3 instead of with a fixed number.
    EXPECT_EQ(game.stat_crew_killed, 3 - ships[0].crew_total);
    std::string log = log_text();
    EXPECT_EQ(econ::count_of(log, "User acknowledged their grim fate"), 1);
    EXPECT_EQ(econ::count_of(log, "loading coffin in ship 0"), game.stat_crew_killed);
}

TEST_F(EventMenuTest, SalvageFindsWhatTheShipCanUseElseCredits)
{
    // The roll picks the find, and panel tells which message is shown: 22 stands for credits,
    // including the cases where the ship cannot use the find. A credits_min of 0 means that
    // nothing is paid; otherwise it is the lowest value of one half.
    struct Case {
        const char *what; int roll; int cargo_cap; int scanner; int crew_cap;
        int panel; int cargo_after; int scanner_after; int crew_after; int credits_min;
    };
    const Case cases[] = {
        { "credits",                 0, 10, 0, 3, 22, 10, 0, 3, 2500 },
        { "hold upgrade",            1, 10, 0, 3, 23, 11, 0, 3,    0 },
        { "hold at 20 pays instead", 1, 20, 0, 3, 22, 20, 0, 3, 2500 },
        { "scanner",                 2, 10, 0, 3, 24, 10, 1, 3,    0 },
        { "scanner found pays",      2, 10, 1, 3, 22, 10, 1, 3, 2500 },
        { "scanner upgraded pays",   2, 10, 2, 3, 22, 10, 2, 3, 2500 },
        { "crew cabin",              3, 10, 0, 5, 25, 10, 0, 6,    0 },
        { "cabin at 6 pays instead", 3, 10, 0, 6, 22, 10, 0, 6, 2500 },
        { "medical and credits",     4, 10, 0, 3, 26, 10, 0, 3, 1500 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The node kind and the marker ship are both set up because the menu has to clear both.
        nodes[econ::HOME].kind = DERELICT;
        place_marker(MARKER_SLOT, DERELICT);
        game.cargo_capacity = c.cargo_cap;
        game.scanner_level = c.scanner;
        game.crew_capacity = c.crew_cap;
        click({ OK });
        seed_random(econ::seed_for_first(5, c.roll));
        salvage_menu(econ::HOME);

        EXPECT_EQ(menus[MENU_SALVAGE].panel, c.panel);
        EXPECT_GE(menus[MENU_SALVAGE].picture, 22);
        EXPECT_LE(menus[MENU_SALVAGE].picture, 25);
        EXPECT_EQ(game.cargo_capacity, c.cargo_after);
        EXPECT_EQ(game.scanner_level, c.scanner_after);
        EXPECT_EQ(game.crew_capacity, c.crew_after);
        // Each half of a find of v is v / 2: 5000..5999 credits, 3000..3999 with medicine.
        EXPECT_EQ(game.money, game.savings);
        if (c.credits_min == 0) {
            EXPECT_EQ(game.money, 0);
        } else {
            EXPECT_GE(game.money, c.credits_min);
            // The width of 499 follows from halving: 5999 / 2 is 2999, or 2500 + 499, and 3999 / 2
            // is 1999, or 1500 + 499.
            EXPECT_LE(game.money, c.credits_min + 499);
        }
        EXPECT_EQ(nodes[econ::HOME].kind, EMPTY);
        EXPECT_FALSE(ships[MARKER_SLOT].active);
        EXPECT_EQ(econ::count_of(log_text(), "User found some savory salvage"), 1);
    }
}

TEST_F(EventMenuTest, MedicalSuppliesHealTheCrew)
{
    for (Actor &a : actors)
        if (a.in_use && a.ship == 0 && a.crew_type >= 0) a.health = 20;
    nodes[econ::HOME].kind = DERELICT;
    click({ OK });
    // Roll 4 of 5 is the medical find, as in the salvage table above.
    seed_random(econ::seed_for_first(5, 4));
    salvage_menu(econ::HOME);
    int healed = 0;
    for (const Actor &a : actors)
        if (a.in_use && a.ship == 0 && a.crew_type >= 0) { EXPECT_EQ(a.health, 100); healed++; }
    // Guards against an empty pass: had no actor matched the filter, the health check in the loop
    // would never have run.
    EXPECT_EQ(healed, 3);
}

TEST_F(EventMenuTest, RescueFillsTheFreeHoldWithOneKind)
{
    struct Case { const char *what; int cargo[4]; int capacity; int added; };
    // The amount added is the capacity less the cargo aboard: 10 - (1 + 2) = 7, and 10 - (4 + 6) =
    // 0. The credits are paid even with a full hold.
    const Case cases[] = {
        { "seven free slots", { 1, 0, 2, 0 }, 10, 7 },
        { "full hold",        { 4, 0, 6, 0 }, 10, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        nodes[econ::HOME].kind = RESCUE;
        place_marker(MARKER_SLOT, RESCUE);
        for (int k = 0; k < 4; k++) ships[0].cargo[k] = c.cargo[k];
        game.cargo_capacity = c.capacity;
        // One value serves as the forced first roll out of 4 and as the index of the cargo
        // expected to grow.
        const int kind = OOZE;
        click({ OK });
        seed_random(econ::seed_for_first(4, kind));
        rescue_menu(econ::HOME);

        for (int k = 0; k < 4; k++)
            EXPECT_EQ(ships[0].cargo[k], c.cargo[k] + (k == kind ? c.added : 0)) << k;
        EXPECT_EQ(game.money, game.savings);
        EXPECT_GE(game.money, 500);
        EXPECT_LE(game.money, 999);
        EXPECT_EQ(nodes[econ::HOME].kind, EMPTY);
        EXPECT_FALSE(ships[MARKER_SLOT].active);
    }
}

TEST_F(EventMenuTest, CelestialFireSilencesTheNodeAndPulses)
{
    nodes[econ::HOME].kind = CELESTIAL_FIRE;
    place_marker(MARKER_SLOT, CELESTIAL_FIRE);
    click({ OK });
    celestial_fire_menu(econ::HOME);
    EXPECT_EQ(nodes[econ::HOME].kind, EMPTY);
    EXPECT_EQ(nodes[econ::HOME].pulse_turns, 30);
    EXPECT_FALSE(ships[MARKER_SLOT].active);
    EXPECT_EQ(econ::count_of(log_text(), "User activated a celestial fire artifact"), 1);
}

TEST_F(EventMenuTest, EventAtANodeOutsideTheTableShowsNothing)
{
    struct Case { void (*menu)(int32_t); int node; const char *line; };
    const Case cases[] = {
        { salvage_menu,        128, "Node OOB in call to salvage_menu. Node = 128\n"       },
        { rescue_menu,          -1, "Node OOB in call to rescue_menu. Node = -1\n"         },
        { celestial_fire_menu, 500, "Node OOB in call to celestial_fire_menu. Node = 500\n" },
    };
    game.money = 0;
    for (const Case &c : cases) {
        // No click is scripted in this test, so the menu must return without waiting for OK. The
        // cases share one setup, but each expected line names its own menu and is therefore still
        // counted once.
        c.menu(c.node);
        EXPECT_EQ(game.active_menu, -1);
        EXPECT_EQ(econ::count_of(log_text(), c.line), 1);
    }
    EXPECT_EQ(game.money, 0);
    EXPECT_FALSE(menus[MENU_SALVAGE].visible || menus[MENU_RESCUE].visible ||
                 menus[MENU_CELESTIAL_FIRE].visible);
}

namespace {

// Holds the opening click, then clicks the map, then PASS TIME, then SHIP INFO.
struct SummaryScript {
    int frame = 0;
    int stage = 0;
    int stage_frames = 0;
    int closing_press_frame = -1;
    bool open_after_other_clicks = false;
};

// Supplies one frame of input per call. A press is held for its given frames and then released for
// 6, so the first stage lasts 14 frames and the others 10, and the closing press begins on frame
// 35.
void drive_summary(int, InputFrame *out, void *user)
{
    SummaryScript &s = *static_cast<SummaryScript *>(user);
    out->frame_time = econ::SCRIPT_FRAME_TIME;
    // Asks for a close once the limit is passed, so a summary that ignores the last click does not
    // keep the script running for good.
    if (++s.frame > econ::SCRIPT_FRAME_LIMIT) out->close = true;
    const Menu &m = menus[MENU_SHIP_SUMMARY];
    struct Press { Vector2 at; int held; };
    // The opening click is held well past the fade-in.
    const Vector2 ship_info_button = button_centre(BUTTON_SHIP_INFO), pass_time_button = button_centre(BUTTON_PASS_TIME);
    const Press presses[4] = {
        { ship_info_button, 8 }, { open_map, 4 }, { pass_time_button, 4 }, { ship_info_button, 4 },
    };
    if (s.stage >= 4) { out->buttons = 0; return; }
    const Press &p = presses[s.stage];
    out->mouse = p.at;
    s.stage_frames++;
    if (s.stage_frames <= p.held) {
        out->buttons = 1;
        if (s.stage == 3 && s.closing_press_frame < 0) s.closing_press_frame = s.frame;
        return;
    }
    out->buttons = 0;
    if (s.stage_frames < p.held + 6) return;
    // Sampled after the release that follows the PASS TIME click, so a close set off by either the
    // map click or that button would be noticed.
    if (s.stage == 2) s.open_after_other_clicks = m.visible && !m.closing && game.active_menu == MENU_SHIP_SUMMARY;
    s.stage++;
    s.stage_frames = 0;
}

} // namespace

TEST_F(EventMenuTest, ShipSummaryClosesOnlyOnAFreshShipInfoClick)
{
    SummaryScript s;
    // The latch marks the button as already down, and the script's first stage carries on that
    // same press, which must not count as a fresh click.
    game.click_latch = 1;   // the click on SHIP INFO that opened it
    set_input_script(drive_summary, &s);
    ship_summary_menu();
    EXPECT_TRUE(s.open_after_other_clicks);
    // Stays at -1 if the summary closes before the fourth press, since the script then gets no
    // more frames.
    EXPECT_GT(s.closing_press_frame, 0);
    EXPECT_GT(s.frame, s.closing_press_frame) << "closed before the second SHIP INFO click";
    // The PASS TIME click made while the summary was open must not reach the button beneath it.
    EXPECT_EQ(game.pass_time_requested, 0);
    EXPECT_EQ(game.active_menu, -1);
}
