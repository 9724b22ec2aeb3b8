// menu_framework_test.cpp -- menu slots, fades, hover, the modal wait and the screen buttons.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include "menu_support.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/platform.h"
#include "window_fixture.h"

namespace {

bool same_color(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Counts the ticks until the fade-in is over. The slot must be open, since hidden slots do not
// animate, and the cap of 100 ends a fade that does not finish.
int ticks_until_open(int32_t slot)
{
    int ticks = 0;
    while (menus[slot].opening && ticks < 100) { animate_menus(); ticks++; }
    return ticks;
}

} // namespace

class MenuTables : public ::testing::Test {
protected:
    // No window is opened here, so these tests can run the tables, the fades and the range checks
    // but no real drawing.
    void SetUp() override
    {
        reset_shell_state();
        fresh_menus();
    }
};

TEST_F(MenuTables, EachConfiguredSlotGetsItsPurpose)
{
    struct Row { int32_t slot, picture, title, panel, items, first_label; float item_dy, hover_pulse; Color frame; };
    const Row rows[] = {
        {  1, -1, -1,  0, 3,  0,  20.0f, 0.5f, {  25, 113, 180, 255 } },
        {  2, -1,  1,  1, 3,  5,  20.0f, 0.5f, { 193, 109, 108, 255 } },
        {  3, -1,  2,  2, 3, 10,  20.0f, 0.5f, { 140,  87, 175, 255 } },
        {  4,  7,  3,  3, 5, 15,  20.0f, 0.5f, { 209, 140,  71, 255 } },
        {  5, -1, -1,  4, 3, 20,  20.0f, 0.5f, {  25, 113, 180, 255 } },
        {  9,  9,  9,  9, 0, -1,  20.0f, 0.5f, {   0,   0,   0, 255 } },
        { 20, 20, 20, 20, 1, 24, 380.0f, 0.5f, { 215,  66, 255, 255 } },
        { 21, 21, 21, 21, 1, 24, 380.0f, 0.3f, {  36, 183, 151, 255 } },
        { 22, -1, 22, 22, 1, 24, 380.0f, 0.5f, { 124,  82, 111, 255 } },
        { 27, 34, 27, 27, 1, 24, 380.0f, 0.5f, { 124,  82, 111, 255 } },
        { 28, 35, 28, 28, 1, 24, 380.0f, 0.5f, { 124,  82, 111, 255 } },
        { 29, 29, 29, 29, 1, 24, 380.0f, 0.3f, { 124,  82, 111, 255 } },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.slot);
        const Menu &m = menus[r.slot];
        EXPECT_EQ(m.picture, r.picture);
        EXPECT_EQ(m.title, r.title);
        EXPECT_EQ(m.panel, r.panel);
        EXPECT_EQ(m.item_count, r.items);
        EXPECT_EQ(m.item_label[0], r.first_label);
        EXPECT_EQ(m.item_dy, r.item_dy);
        EXPECT_EQ(m.hover_pulse, r.hover_pulse);
        EXPECT_TRUE(same_color(m.frame_color, r.frame));
        EXPECT_EQ(m.x, 100.0f);
        EXPECT_EQ(m.y, 100.0f);
        EXPECT_EQ(m.item_dx, 20.0f);
        // Item widths are stored as divisors of the screen width: a divisor of about 1.94 gives
        // 1280 / 1.94 = 659.79 pixels.
        EXPECT_NEAR(1280.0f / m.item_width_div, 659.79f, 0.01f);
        EXPECT_EQ(m.hover_hue_swing, 10.0f);
        EXPECT_EQ(m.idle_alpha, 0.5f);
        EXPECT_EQ(m.plain, 0);
    }
    // Slot 4 is the one slot in the table with five items, so its rows are packed closer: on a
    // height of 1024, a pitch of 1024 / 11 = 93.1 and a row of 1024 / 13 = 78.8, against 102.4 and
    // 85.33 elsewhere.
    EXPECT_EQ(menus[4].item_label[4], 19);
    EXPECT_EQ(menus[4].item_height_div, 13.0f);
    EXPECT_EQ(menus[4].item_pitch_div, 11.0f);
    EXPECT_EQ(menus[5].item_height_div, 12.0f);
}

TEST_F(MenuTables, TitleAndPromptAreCentredPlainColumns)
{
    struct Row { int32_t slot; float y; int32_t items, first_label; };
    const Row rows[] = { { 30, 654.0f, 3, 30 }, { 31, 924.0f, 1, 40 } };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.slot);
        const Menu &m = menus[r.slot];
        EXPECT_EQ(m.plain, 1);
        // Half of what the item width leaves free: (1280 - 659.79) / 2 = 310.10.
        EXPECT_NEAR(m.x, 310.103f, 0.001f);
        EXPECT_NEAR(m.x * 2.0f + 1280.0f / m.item_width_div, 1280.0f, 0.01f);   // centred
        EXPECT_EQ(m.y, r.y);
        EXPECT_EQ(m.item_dx, 0.0f);
        EXPECT_EQ(m.item_dy, 0.0f);
        EXPECT_EQ(m.item_count, r.items);
        EXPECT_EQ(m.item_label[0], r.first_label);
        EXPECT_TRUE(same_color(m.hover_text_color, Color{ 255, 109, 194, 255 }));
        EXPECT_TRUE(same_color(m.text_color, Color{ 192, 192, 192, 255 }));
        EXPECT_TRUE(same_color(m.item_color, Color{ 0, 0, 0, 255 }));
        EXPECT_EQ(m.picture, -1);
        EXPECT_EQ(m.panel, 0);
    }
}

TEST_F(MenuTables, UnusedSlotsKeepTheDefaults)
{
    for (int32_t slot : { 0, 6, 8, 10, 19, 23, 26 }) {
        SCOPED_TRACE(slot);
        const Menu &m = menus[slot];
        // One sum checks four flags at once: it is zero when none of them is set.
        EXPECT_EQ(m.visible + m.plain + m.opening + m.closing, 0);
        EXPECT_EQ(m.item_count, 0);
        EXPECT_EQ(m.picture, -1);
        EXPECT_EQ(m.title, -1);
        for (int32_t label : m.item_label) EXPECT_EQ(label, -1);
        EXPECT_EQ(m.item_height_div, 12.0f);
        EXPECT_EQ(m.item_width_div, 2.0f);
        EXPECT_EQ(m.item_pitch_div, 10.0f);
        EXPECT_EQ(m.text_scale, 3.0f);
        EXPECT_TRUE(same_color(m.disabled_text_color, Color{ 190, 33, 55, 255 }));
        EXPECT_TRUE(same_color(m.item_color, Color{ 130, 130, 130, 255 }));
        EXPECT_TRUE(same_color(m.frame_color, Color{ 25, 113, 180, 255 }));
        EXPECT_EQ(m.hover_hue, 48.0f);
        EXPECT_EQ(m.disabled_hue_swing, 15.0f);
    }
}

TEST_F(MenuTables, LabelsAndTitlesAreTheGamesOwnTexts)
{
    struct Text { int id; const char *text; };
    const Text labels[] = {
        {  0, "FIGHT IT OUT" }, {  1, "OFFER BRIBE" }, {  2, "GTFO" },
        {  5, "RECRUIT GLOAMER" }, {  6, "RECRUIT PSYCHOCAT" }, {  7, "LEAVE" },
        { 10, "RECRUIT LUVBOT" }, { 11, "RECRUIT SIREN" }, { 12, "LEAVE" },
        { 15, "UPGRADE CREW" }, { 16, "UPGRADE CARGO" }, { 17, "UPGRADE SCANNER" },
        { 18, "UPGRADE ENGINE" }, { 19, "LEAVE" },
        { 20, "PICKIP" }, { 21, "DROPOFF" }, { 22, "LEAVE" }, { 24, "OK" },
        { 30, "START GAME" }, { 31, "TUTORIAL" }, { 32, "EXIT" }, { 40, "CONTINUE" },
    };
    int named = 0;
    for (const Text &t : labels) EXPECT_STREQ(menu_labels[t.id], t.text) << t.id;
    // Counting the labels that are not empty catches a text under an id the table above does not
    // list.
    for (const char *label : menu_labels) named += label[0] != '\0';
    EXPECT_EQ(named, (int)(sizeof labels / sizeof labels[0]));

    const Text titles[] = {
        {  1, "BASIC PIMPOLOGY" }, {  2, "EXPERT PIMPONOMETRY" }, {  3, "PIMP MY STARSHIP" },
        {  4, "PIMPTOPIA" }, {  9, "VEZ ODIDE DARO" }, { 10, "SCOUT" }, { 11, "INTERCEPTOR" },
        { 12, "SENTINEL" }, { 13, "DEVASTATOR" }, { 20, "CAUGHT BY VOIDSTAR" }, { 21, "WARP COIL" },
        { 22, "SAVORY SALVAGE" }, { 27, "A PIMP IN NEED" }, { 28, "CELESTIAL FIRE" },
        { 29, "A WINNAR IS YOU" },
    };
    int full_stops = 0;
    for (const Text &t : titles) EXPECT_STREQ(menu_titles[t.id], t.text) << t.id;
    // An id without a title of its own holds a single full stop. Of the 30 titles 15 are named, so
    // 15 full stops must remain.
    for (const char *title : menu_titles) full_stops += strcmp(title, ".") == 0;
    EXPECT_EQ(full_stops, 30 - (int)(sizeof titles / sizeof titles[0]));
}

TEST_F(MenuTables, BadSlotsLogTheirLinesAndChangeNothing)
{
    // All of these functions take just a slot, so one table of function pointers can drive them.
    // Slots 32 and 8 are the first past the end of their tables.
    struct Call { void (*call)(int32_t); int32_t slot; const char *line; };
    const Call calls[] = {
        { init_menu,   32, "Slot OOB in call to init_menu. Slot = 32\n" },
        { init_menu,   -1, "Slot OOB in call to init_menu. Slot = -1\n" },
        { open_menu,   32, "Slot OOB in call to open_menu. Slot = 32\n" },
        { close_menu,  -5, "Slot OOB in call to close_menu. Slot = -5\n" },
        { draw_menu,   40, "Slot OOB in call to draw_menu. Slot = 40\n" },
        { init_button,  8, "Slot OOB in call to init_button. Slot = 8\n" },
        { draw_button, -1, "Slot OOB in call to draw_button. Slot = -1\n" },
    };
    Menu menus_before[MENU_SLOTS];
    Button buttons_before[BUTTON_SLOTS];
    // The tables are copied byte for byte, so the comparison at the end notices a write to any
    // field of any slot.
    memcpy(menus_before, menus, sizeof menus);
    memcpy(buttons_before, buttons, sizeof buttons);
    for (const Call &c : calls) {
        // A fresh log for each call means that the comparison sees one line and not the lines
        // before it.
        fresh_log();
        c.call(c.slot);
        EXPECT_EQ(log_text(), c.line);
    }
    EXPECT_EQ(memcmp(menus_before, menus, sizeof menus), 0);
    EXPECT_EQ(memcmp(buttons_before, buttons, sizeof buttons), 0);
}

// --- fades ---

TEST_F(MenuTables, FadeInTakesTwentyFiveTicksAndEndsExactlyOpen)
{
    open_menu(2);
    animate_menus();
    // The first tick brings the phase to 0.04, and the curve shown is tanh of three times the
    // phase, which is tanh(0.12).
    EXPECT_NEAR(menus[2].progress, tanhf(0.12f), 1e-5);
    // The extra one is the tick already run above; 25 steps of 0.04 make a full phase.
    EXPECT_EQ(ticks_until_open(2) + 1, 25);
    EXPECT_EQ(menus[2].phase, 1.0f);
    // The curve itself would end at tanh(3), about 0.995, so the last tick has to set progress to
    // exactly 1.
    EXPECT_EQ(menus[2].progress, 1.0f);
    EXPECT_EQ(menus[2].visible, 1);
}

TEST_F(MenuTables, FirstClosingTickShowsProgress0699ThenFadesOut)
{
    open_menu(2);
    ticks_until_open(2);
    close_menu(2);
    animate_menus();
    // The way out follows another curve, 1 - 0.5 * log10(100 * (1 - phase)). At phase 0.96 that is
    // 1 - 0.5 * log10(4) = 0.699, so the menu drops visibly on its first closing tick.
    EXPECT_NEAR(menus[2].progress, 0.699f, 0.0005f);
    float last = menus[2].progress;
    int ticks = 1;
    while (menus[2].visible && ticks < 100) {
        animate_menus();
        ticks++;
        EXPECT_LT(menus[2].progress, last);
        last = menus[2].progress;
    }
    // Repeated float steps of 0.04 need not land exactly on zero, so the slot may need one more
    // tick before it is hidden.
    EXPECT_GE(ticks, 25);
    EXPECT_LE(ticks, 26);
    EXPECT_EQ(menus[2].progress, 0.0f);
    EXPECT_EQ(menus[2].closing, 0);
}

TEST_F(MenuTables, CloseDuringFadeInTurnsRoundFromTheCurrentPhase)
{
    open_menu(3);
    for (int i = 0; i < 10; i++) animate_menus();
    // Read before close_menu to show that closing leaves the phase alone and just turns the
    // direction round.
    float phase = menus[3].phase;
    ASSERT_NEAR(phase, 0.4f, 1e-5);
    close_menu(3);
    EXPECT_EQ(menus[3].phase, phase);
    EXPECT_EQ(menus[3].opening, 0);
    animate_menus();
    EXPECT_NEAR(menus[3].phase, 0.36f, 1e-5);
    // At phase 0.36 the closing curve gives 1 - 0.5 * log10(100 * 0.64), hence the 64.
    EXPECT_NEAR(menus[3].progress, 1.0 - 0.5 * log10(64.0), 1e-4);
    int ticks = 1;
    while (menus[3].visible && ticks < 100) { animate_menus(); ticks++; }
    // From 0.4 it takes ten steps of 0.04 to reach zero, and one more may pass before the slot is
    // hidden.
    EXPECT_LE(ticks, 11);   // ten steps back down, not twenty-five
}

TEST_F(MenuTables, PhaseReachingExactlyZeroStaysVisibleOneMoreTick)
{
    open_menu(20);
    close_menu(20);
    // Set by hand so that a single step lands on exactly zero, without the rounding that a full
    // fade would bring in.
    menus[20].phase = 0.04f;
    animate_menus();
    EXPECT_EQ(menus[20].phase, 0.0f);
    // The slot is hidden when a step takes the phase below zero, so zero itself still counts as
    // visible.
    EXPECT_EQ(menus[20].visible, 1);
    EXPECT_EQ(menus[20].progress, 0.0f);
    animate_menus();
    EXPECT_EQ(menus[20].visible, 0);
}

TEST_F(MenuTables, OpeningAndClosingAtOnceIsLoggedAndRunsBothSteps)
{
    fresh_log();
    open_menu(7);
    menus[7].phase = 0.5f;
    // close_menu would clear the opening flag, so the clash has to be forced by hand.
    menus[7].closing = 1;
    animate_menus();
    EXPECT_EQ(log_text(), "MENU STATE POTENTIALLY CORRUPT - 7\n");
    // Both steps run in the same tick and cancel out: 0.5 + 0.04 - 0.04.
    EXPECT_NEAR(menus[7].phase, 0.5f, 1e-6);
    EXPECT_EQ(menus[7].closing, 1);
}

TEST_F(MenuTables, HiddenSlotsDoNotAnimate)
{
    // The opening flag is set without open_menu, so the slot is still not visible and its phase
    // must not move.
    menus[5].opening = 1;
    animate_menus();
    EXPECT_EQ(menus[5].phase, 0.0f);
}

// --- refusal and buttons ---

TEST_F(MenuTables, RefusalStartsTheMosaicPulse)
{
    deny_click();
    EXPECT_EQ(game.refusal_pulse, 0.01f);
}

TEST_F(MenuTables, SetupMakesPassTimeAndShipInfoOnly)
{
    struct Row { int32_t slot; float x; const char *line1, *line2; };
    const Row rows[] = { { 0, 10.0f, "PASS", "TIME" }, { 1, 1130.0f, "SHIP", "INFO" } };
    for (const Row &r : rows) {
        // With these sizes PASS TIME covers x 10 to 150 and SHIP INFO x 1130 to 1270, both y 940
        // to 1012. The click test below relies on these bounds.
        const Button &b = buttons[r.slot];
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.show_text, 1);
        EXPECT_EQ(b.x, r.x);
        EXPECT_EQ(b.y, 940.0f);
        EXPECT_EQ(b.width, 140);
        EXPECT_EQ(b.height, 72);
        EXPECT_EQ(b.text_scale, 4.0f);
        EXPECT_EQ(b.text_spacing, 4.0f);
        EXPECT_STREQ(b.line1, r.line1);
        EXPECT_STREQ(b.line2, r.line2);
    }
    for (int32_t slot = 2; slot < BUTTON_SLOTS; slot++) {
        EXPECT_EQ(buttons[slot].active, 0);
        EXPECT_EQ(buttons[slot].text_scale, 1.0f);
        EXPECT_TRUE(same_color(buttons[slot].hover_color, Color{ 255, 161, 0, 255 }));
    }
    EXPECT_EQ(game.hovered_button, -1);
}

// The press answers the button under the pointer where it happened, whatever the
// hover of the last tick says: the press's own frame may have run no tick.
TEST_F(MenuTables, ButtonClickIsTakenOnceUntilReleased)
{
    // A latch of 1 means that the press now held has already been answered. A press beside the
    // buttons leaves the latch at 0.
    struct Case { Vector2 at; int32_t hovered; int32_t latch; bool down; int32_t result; int32_t latch_after; };
    const Case cases[] = {
        { { 1200.0f, 976.0f },  1, 0, true,   1, 1 },   // a fresh press on SHIP INFO
        { {   80.0f, 976.0f },  0, 0, true,   0, 1 },
        { { 1200.0f, 976.0f },  1, 1, true,  -1, 1 },   // still held from the last click
        { {  640.0f, 500.0f }, -1, 0, true,  -1, 0 },   // pressed beside every button
        { {   80.0f, 976.0f },  0, 0, false, -1, 0 },   // hovered, not pressed
        { { 1200.0f, 976.0f }, -1, 0, true,   1, 1 },   // arrived with the press: no tick has hovered it yet
        { {  640.0f, 500.0f },  1, 0, true,  -1, 0 },   // the hover is a tick old: the pointer has left
        { {  150.0f, 976.0f },  0, 0, true,  -1, 0 },   // on PASS TIME's edge: on no button
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " hovered " << c.hovered << " latch " << c.latch);
        bool down = c.down;
        // The lambda captures nothing, so it can serve as a plain function pointer; the button
        // state reaches it through the user pointer.
        set_input_script([](int, InputFrame *out, void *user) {
            out->buttons = *static_cast<bool *>(user) ? 1 : 0;
        }, &down);
        input_begin_frame();
        // Set after input_begin_frame because the script fills in just the buttons, and the
        // pointer position has to be the one of this row.
        game.mouse = c.at;
        game.hovered_button = c.hovered;
        game.click_latch = c.latch;
        EXPECT_EQ(poll_button_click(), c.result);
        EXPECT_EQ(game.click_latch, c.latch_after);
    }
    // The script still points at a variable of the finished loop, so it is taken out before
    // another frame can read it.
    set_input_script(nullptr, nullptr);
}

// --- hover and the modal wait, with the real window ---

class MenuWindow : public WindowTest {
protected:
    void SetUp() override
    {
        reset_shell_state();
        fresh_menus();
    }
    void TearDown() override
    {
        set_quit_handler(nullptr);
        // hover_at leaves this at 1, and so may a wait that ended by exception, so it is cleared
        // for the next test.
        game.menu_modal = 0;
        WindowTest::TearDown();
    }

    // Puts a slot in the state that a finished fade-in leaves, so hover tests need not run ticks
    // first.
    static void show(int32_t slot)
    {
        open_menu(slot);
        menus[slot].opening = 0;
        menus[slot].phase = 1.0f;
        menus[slot].progress = 1.0f;
    }

    // One frame of the renderer's menu pass with the mouse at p.
    static int32_t hover_at(Vector2 p)
    {
        // Outside a modal wait the menu pass does not touch the hover, so the flag has to be set
        // first.
        game.menu_modal = 1;
        BeginDrawing();
        hover_visible_menus(p);
        EndDrawing();
        return game.hovered_item;
    }

    // Runs the modal wait over a pointer plan, the hover coming from the frame
    // renderer's own menu pass; -99 when the plan ran out first.
    // Primed: the plan's first frame is already read when the wait begins.
    static int32_t wait_over(const PointerStep *steps, int count, int *frames, bool primed = false)
    {
        PointerPlan plan = { steps, count, 0 };
        set_input_script(play_pointer_plan, &plan);
        set_quit_handler(throw_on_quit);
        // Reads the first frame ahead, so a button that is down in it counts as held from before
        // the wait.
        if (primed) input_begin_frame();
        // No item has this number, so a plan that ran out cannot be mistaken for a choice.
        int32_t choice = -99;
        try {
            // The wait is for slot 2 in every case, so each test has to show that slot first.
            choice = wait_menu_choice(2);
        } catch (const ScriptRanOut &) {
        }
        *frames = plan.frames_seen;
        return choice;
    }
};

TEST_F(MenuWindow, HoverNeedsThePointerStrictlyInsideAnItem)
{
    show(2);   // items at x 600..1259.79, tops 120, 222.4, 324.8, each 85.33 high
    struct Case { float x, y; int32_t item; };
    const Case cases[] = {
        {  700.0f, 150.0f,  0 },
        {  700.0f, 250.0f,  1 },
        {  700.0f, 350.0f,  2 },
        {  600.0f, 150.0f, -1 },   // on the left edge
        {  601.0f, 150.0f,  0 },
        {  700.0f, 120.0f, -1 },   // on the top edge
        {  700.0f, 210.0f, -1 },   // in the gap between items 0 and 1
        {  700.0f, 450.0f, -1 },   // below the last item
        {  300.0f, 150.0f, -1 },   // on the picture
    };
    for (const Case &c : cases) EXPECT_EQ(hover_at(Vector2{ c.x, c.y }), c.item) << c.x << "," << c.y;

    game.menu_modal = 0;           // outside the modal wait the hover is left alone
    // The mouse is put over item 0 below, so a 2 that survives shows that the drawing did not
    // write the hover.
    game.hovered_item = 2;
    BeginDrawing();
    game.mouse = Vector2{ 700.0f, 150.0f };
    draw_menu(2);
    EndDrawing();
    EXPECT_EQ(game.hovered_item, 2);
}

TEST_F(MenuWindow, HigherVisibleSlotDecidesTheHover)
{
    show(2);
    show(30);
    Vector2 over_slot_2 = item_centre(2, 0);
    Vector2 over_title = item_centre(30, 1);
    EXPECT_EQ(hover_at(over_slot_2), -1);   // slot 30 is drawn later and resets it
    EXPECT_EQ(hover_at(over_title), 1);

    fresh_menus();
    show(5);
    // Slot 9 comes after slot 5 and has nothing to hover, but it resets the hover all the same.
    show(9);                                  // the ship summary has no items
    EXPECT_EQ(hover_at(item_centre(5, 0)), -1);
}

TEST_F(MenuWindow, PressOutsideOrBetweenItemsIsIgnored)
{
    show(2);
    // Item 0 ends at 120 + 85.33 = 205.33 and item 1 starts at 222.4, so y 210 is in the gap.
    Vector2 gap = { 700.0f, 210.0f }, picture = { 300.0f, 300.0f }, item = item_centre(2, 1);
    // Each step gives a number of frames, the pointer position and whether the button is down.
    const PointerStep steps[] = {
        { 3, gap.x, gap.y, false },
        { 4, gap.x, gap.y, true },               // press on the gap
        { 4, item.x, item.y, true },             // dragged onto an item while held: still nothing
        { 2, item.x, item.y, false },
        { 3, picture.x, picture.y, true },       // press on the picture
        { 2, picture.x, picture.y, false },
        { 2, item.x, item.y, false },
        { 3, item.x, item.y, true },
        { 5, item.x, item.y, false },
    };
    int frames = 0;
    EXPECT_EQ(wait_over(steps, 9, &frames), 1);
    // The first seven steps last 20 frames without a choice. The eighth is answered on its first
    // frame and one more frame follows, 22 in all, so the rest of the plan is not used.
    EXPECT_EQ(frames, 3 + 4 + 4 + 2 + 3 + 2 + 2 + 1 + 1);   // the press frame, then one more
    EXPECT_EQ(game.menu_modal, 0);
}

TEST_F(MenuWindow, ButtonAlreadyHeldIsNotTakenAsAChoice)
{
    show(2);
    Vector2 first = item_centre(2, 0), last = item_centre(2, 2);
    const PointerStep steps[] = {
        { 6, first.x, first.y, true },
        { 2, first.x, first.y, false },
        { 2, last.x, last.y, true },
        { 5, last.x, last.y, false },
    };
    int frames = 0;
    EXPECT_EQ(wait_over(steps, 4, &frames, true), 2);   // the button is down before the wait begins
    // The held press uses up 6 frames and the release 2. The new press is then taken on its first
    // frame, and one more frame follows.
    EXPECT_EQ(frames, 6 + 2 + 1 + 1);
}

TEST_F(MenuWindow, WaitEndsOnlyOnAnItemEvenIfDisabled)
{
    show(2);
    menus[2].item_disabled[0] = 1;
    Vector2 item = item_centre(2, 0);
    const PointerStep steps[] = { { 2, item.x, item.y, false }, { 2, item.x, item.y, true } };
    int frames = 0;
    // A disabled item is returned like any other, so it is up to the caller to look at
    // item_disabled.
    EXPECT_EQ(wait_over(steps, 2, &frames), 0);

    // The point lies outside every item, so the press does not end the wait and the plan runs out.
    const PointerStep nowhere[] = { { 5, 10.0f, 10.0f, false }, { 5, 10.0f, 10.0f, true } };
    EXPECT_EQ(wait_over(nowhere, 2, &frames), -99);
}
