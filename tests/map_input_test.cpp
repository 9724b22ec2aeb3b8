// map_input_test.cpp -- clicks on the map played through the input seam: choosing,
// travelling, passing time, arrivals, attacks, the win and the title's START GAME.
#include <gtest/gtest.h>

#include <vector>

#include "galaxy_fixture.h"
#include "menu_support.h"
#include "presentation/presentation.h"
#include "window_fixture.h"

using namespace galaxy_fixture;

namespace {

// A player's hand: the pointer rests at `at` and presses during frames
// [press_from, press_to); whenever a menu waits, it answers `answer_item` of
// `answer_slot` instead. It also notes what the screen showed.
struct Hand {
    // click_at fills this struct by position, so the order of the fields matters.
    Vector2 at;
    // Equal values make an empty range, which is how the tests build a hand that does not press.
    int press_from, press_to;
    // A slot of -1 means that the hand leaves menus unanswered and keeps to its own pointer plan.
    int32_t answer_slot, answer_item;
    std::vector<int> player_nodes;   // the player's node, each change
    // The highest banner is kept because the banner is back at 0 by the time a test can look.
    int most_banner;
    // A menu is noted when it differs from the last one noted, so the list shows which menus came
    // up but not that one menu opened twice in a row.
    std::vector<int> menus_seen;
};

// Runs once for each input frame. It records what the game shows before it fills in the input, so
// the notes are complete even on frames where a menu is answered.
void play_hand(int frame, InputFrame *out, void *user)
{
    Hand &h = *static_cast<Hand *>(user);
    out->frame_time = 0.1f;           // six ticks a frame: a link takes seven frames
    if (h.player_nodes.empty() || h.player_nodes.back() != ships[0].node) h.player_nodes.push_back(ships[0].node);
    if (game.banner > h.most_banner) h.most_banner = game.banner;
    if (game.active_menu != -1 && (h.menus_seen.empty() || h.menus_seen.back() != game.active_menu))
        h.menus_seen.push_back(game.active_menu);
    // The hand does not check that the open menu is answer_slot: it aims at that slot's item
    // whatever menu is waiting.
    if (game.menu_modal && h.answer_slot >= 0) {
        out->mouse = item_centre(h.answer_slot, h.answer_item);
        // Two frames up and two down, repeated, so the pointer has rested on the item before a
        // press and a press still held from earlier is released first.
        out->buttons = frame % 4 >= 2 ? 1 : 0;
        return;
    }
    out->mouse = h.at;
    out->buttons = frame >= h.press_from && frame < h.press_to ? 1 : 0;
}

// The press covers frames 1 and 2, so frame 0 brings the pointer to its place with the button up.
// Without an answer slot, menus are left alone.
Hand click_at(Vector2 screen, int32_t answer_slot = -1, int32_t answer_item = 0)
{
    return Hand{ screen, 1, 3, answer_slot, answer_item, {}, 0, {} };
}

// The result holds for the camera as it is now, so the tests ask again before each click, since
// the camera may have followed the ship.
Vector2 node_on_screen(int n) { return GetWorldToScreen2D(nodes[n].pos, camera); }

// The play loop of the screen flow, for a few frames.
void play_frames(Hand *hand, int frames)
{
    set_input_script(play_hand, hand);
    for (int i = 0; i < frames; i++) {
        // A pass is not a single frame: five passes cover a journey of three links at seven frames
        // each, because map_input runs the journey's own frames before it returns.
        map_input();
        frame_step();
    }
}

class MapInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        empty_galaxy();
        quiet_log();
        // Click positions are computed from this camera, so the nodes a test clicks have to be in
        // view.
        camera.target = Vector2{ 900.0f, 600.0f };   // nodes 0..3 all on screen
    }
};

} // namespace

TEST(NodeAtPoint, FirstExistingNodeCloserThanFortyUnits)
{
    reset_nodes();
    nodes[2].exists = 1;
    nodes[2].pos = Vector2{ 1000.0f, 1000.0f };
    nodes[5].exists = 1;
    nodes[5].pos = Vector2{ 1030.0f, 1000.0f };
    // The position is set but the node does not exist, so a click right on it has to miss.
    nodes[7].pos = Vector2{ 500.0f, 500.0f };   // does not exist
    struct Case { Vector2 p; int expected; };
    const Case cases[] = {
        { { 1000.0f, 1000.0f }, 2 },
        { { 1039.9f, 1000.0f }, 2 },   // truncated to 1039: 39 away
        { { 1040.0f, 1000.0f }, 5 },   // 40 from node 2 is too far; 10 from node 5
        { { 1000.0f, 960.5f }, -1 },   // truncated 960: exactly 40 away
        { { 1028.0f, 1028.0f }, 2 },   // both close: the lower index wins
        { { 500.0f, 500.0f }, -1 },
    };
    // At (1028, 1028) node 2 is about 39.6 away and node 5 about 28.1, so index order decides and
    // not nearness.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(node_at_point(c.p), c.expected);
    }
}

TEST_F(MapInputTest, FirstClickShowsTheRouteSecondClickTravelsLinkByLink)
{
    line_of_nodes(4, { { 0, 1 }, { 1, 2 }, { 2, 3 } });
    put_ship(0, PLAYER, 0);

    Hand first = click_at(node_on_screen(3));
    play_frames(&first, 5);
    EXPECT_EQ(game.selected_node, 3);
    EXPECT_EQ(game.path_dest, 3);
    EXPECT_EQ(game.path_valid, 1);
    EXPECT_EQ(route(shown_path), (std::vector<int>{ 0, 1, 2, 3 }));
    EXPECT_EQ(ships[0].next_node, 1);
    EXPECT_EQ(ships[0].node, 0);               // nothing moves yet
    EXPECT_EQ(game.stat_turns, 0);

    // A new hand starts with empty notes and a fresh press window. The same node is already
    // chosen, so this click means go.
    Hand second = click_at(node_on_screen(3));
    play_frames(&second, 5);
    // The player's node is -1 while the ship is on a link, so each hop leaves one -1 between two
    // nodes.
    EXPECT_EQ(second.player_nodes, (std::vector<int>{ 0, -1, 1, -1, 2, -1, 3 }));
    EXPECT_EQ(ships[0].node, 3);
    EXPECT_EQ(game.stat_turns, 3);             // one turn a link
    EXPECT_EQ(game.selected_node, -1);
    EXPECT_EQ(game.path_valid, 0);
    EXPECT_EQ(game.travel_dest, -1);
    EXPECT_EQ(game.follow_ship, 0);            // the camera went with the ship
}

TEST_F(MapInputTest, ClickOnAnotherNodeReplacesTheChoiceAndEmptySpaceClearsIt)
{
    line_of_nodes(4, { { 0, 1 }, { 1, 2 }, { 2, 3 } });
    put_ship(0, PLAYER, 0);
    Hand pick = click_at(node_on_screen(3));
    play_frames(&pick, 4);
    // Choosing node 2 while node 3 is chosen only moves the choice, so it takes another click on
    // node 2 to travel.
    Hand other = click_at(node_on_screen(2));
    play_frames(&other, 4);
    EXPECT_EQ(game.selected_node, 2);
    EXPECT_EQ(route(shown_path), (std::vector<int>{ 0, 1, 2 }));

    // This point has to stay at least 40 units from every node, or the click would choose one.
    Hand empty = click_at(Vector2{ 640.0f, 200.0f });
    play_frames(&empty, 4);
    EXPECT_EQ(game.selected_node, -1);
    EXPECT_EQ(game.path_dest, -1);
    EXPECT_EQ(game.path_valid, 0);
    EXPECT_EQ(ships[0].node, 0);
    EXPECT_EQ(game.stat_turns, 0);
}

TEST_F(MapInputTest, JourneyToANodeNoRouteReachesEndsAtOnce)
{
    // The links form two separate pairs, so node 3 can be chosen although no route leads there
    // from node 0.
    line_of_nodes(4, { { 0, 1 }, { 2, 3 } });
    put_ship(0, PLAYER, 0);
    Hand pick = click_at(node_on_screen(3));
    play_frames(&pick, 4);
    EXPECT_EQ(game.selected_node, 3);
    EXPECT_EQ(game.path_valid, 0);
    EXPECT_EQ(ships[0].next_node, -1);

    // The second click does start a journey, but with no next node it ends before a turn is spent,
    // and the choice is cleared as after an arrival.
    Hand go = click_at(node_on_screen(3));
    play_frames(&go, 4);
    EXPECT_EQ(ships[0].node, 0);
    EXPECT_EQ(game.stat_turns, 0);
    EXPECT_EQ(game.selected_node, -1);
    EXPECT_EQ(game.travel_dest, -1);
}

TEST_F(MapInputTest, PassTimeRunsOneTurnWithItsBanner)
{
    line_of_nodes(2, { { 0, 1 } });
    put_ship(0, PLAYER, 0);
    Hand press = click_at(button_centre(BUTTON_PASS_TIME));
    play_frames(&press, 6);
    EXPECT_EQ(game.stat_turns, 1);
    EXPECT_EQ(press.most_banner, 3);           // "PASSING TIME" showed during the turn
    EXPECT_EQ(game.banner, 0);
    EXPECT_EQ(ships[0].node, 0);               // no destination: the ship stays
    // The request has to be used up by the turn, or the next input step would pass time again.
    EXPECT_EQ(game.pass_time_requested, 0);
}

TEST_F(MapInputTest, ClickOnOwnPlanetOpensTradeWithoutChoosingADestination)
{
    line_of_nodes(2, { { 0, 1 } });
    nodes[0].kind = PLANET;
    nodes[0].planet_sprite = 3;
    nodes[0].offered_kind = 1;
    nodes[0].wanted_kind = 2;
    put_ship(0, PLAYER, 0);
    // Item 2 is the third row of the trade menu. The hand has to answer, since the game waits
    // inside the menu.
    Hand trade = click_at(node_on_screen(0), MENU_TRADE, 2);   // then LEAVE
    play_frames(&trade, 6);
    EXPECT_EQ(trade.menus_seen, std::vector<int>{ MENU_TRADE });
    EXPECT_EQ(game.active_menu, -1);
    EXPECT_EQ(game.selected_node, -1);
    EXPECT_EQ(game.pending_event, 0);

    nodes[0].kind = EMPTY;                     // a plain own node: nothing opens
    nodes[0].planet_sprite = 0;
    // The hand still carries an answer, so a menu that opened by mistake would be closed and noted
    // in menus_seen instead of blocking the test.
    Hand plain = click_at(node_on_screen(0), MENU_TRADE, 2);
    play_frames(&plain, 6);
    EXPECT_TRUE(plain.menus_seen.empty());
    EXPECT_EQ(game.pending_event, 0);
}

TEST_F(MapInputTest, NobodyAttacksWithoutCargoOrWhileScannersAreOff)
{
    line_of_nodes(2, { { 0, 1 } });
    put_ship(0, PLAYER, 0);
    // put_ship returns the index of the ship it made, which the loop needs to set the bribe.
    int patrol = put_ship(2, PATROL, 0);
    // The rows take away one reason to attack at a time: no cargo and not wanted, scanners offline
    // with cargo, a bribed patrol, and scanners offline while wanted.
    struct Case { int cargo, wanted, offline, bribed; int expected; };
    const Case cases[] = {
        { 0, 0, 0, 0, 0 },
        { 2, 0, 1, 0, 0 },
        { 2, 0, 0, 3, 0 },
        { 0, 0, 1, 0, 0 },
        { 0, 4, 1, 0, 0 },
    };
    // Each row sets all four inputs again, so no row depends on what the one before left behind.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cargo << " " << c.wanted << " " << c.offline << " " << c.bribed);
        ships[0].cargo[POIDS] = c.cargo;
        game.wanted_turns = c.wanted;
        game.fuzz_offline = c.offline;
        ships[patrol].bribed_turns = c.bribed;
        EXPECT_EQ(handle_arrival(), c.expected);
        EXPECT_EQ(game.pending_event, 0);
    }
}

TEST_F(MapInputTest, WantedPlayerIsAttackedWithoutCargo)
{
    line_of_nodes(2, { { 0, 1 } });
    put_ship(0, PLAYER, 0);
    int patrol = put_ship(2, PATROL, 0);
    game.wanted_turns = 4;
    trace_log();
    Hand fight = click_at(Vector2{ 640.0f, 100.0f }, MENU_ENCOUNTER, 0);
    // The encounter menu opens inside handle_arrival, so the hand has to be in place before the
    // call.
    set_input_script(play_hand, &fight);
    EXPECT_EQ(handle_arrival(), ATTACKED);
    EXPECT_TRUE(log_has("ATTACKED BY 2"));
    EXPECT_EQ(game.battle_opponent, patrol);
}

TEST_F(MapInputTest, DestroyedShipIsWreckedAndADuePatrolAppears)
{
    line_of_nodes(4, { { 0, 1 }, { 1, 2 }, { 2, 3 } });
    put_ship(0, PLAYER, 0);
    int wreck = put_ship(5, PATROL, 2);
    ships[wreck].destroyed = 1;
    // A value of 1 means that the patrol is due on this arrival, and it becomes -1 once the patrol
    // has appeared.
    game.respawn_pending = 1;
    EXPECT_EQ(handle_arrival(), 0);
    EXPECT_EQ(ships[wreck].active, 0);
    EXPECT_STREQ(ships[wreck].name, "UNUSED");
    EXPECT_EQ(game.respawn_pending, -1);
    int patrols = 0;
    // The wreck is inactive by now and drops out of the count, so the one patrol found is the new
    // ship.
    for (const Ship &s : ships) patrols += s.active && s.kind == PATROL;
    EXPECT_EQ(patrols, 1);
}

TEST_F(MapInputTest, SavingsAbove74999WinAtTheNextInputStep)
{
    line_of_nodes(2, { { 0, 1 } });
    put_ship(0, PLAYER, 0);
    game.savings = 74999;
    Hand idle = click_at(Vector2{ 640.0f, 100.0f }, MENU_WON, 0);
    // No press is made, so whatever happens comes from the savings and not from a click.
    idle.press_from = idle.press_to = 0;
    play_frames(&idle, 3);
    EXPECT_EQ(game.ending_started, 0);
    EXPECT_TRUE(idle.menus_seen.empty());

    // One more than the last value without a win. The hand answers the menu's single item, which
    // lets the input step return.
    game.savings = 75000;
    Hand ok = click_at(Vector2{ 640.0f, 100.0f }, MENU_WON, 0);
    ok.press_from = ok.press_to = 0;
    play_frames(&ok, 3);
    EXPECT_EQ(ok.menus_seen, std::vector<int>{ MENU_WON });
    EXPECT_EQ(game.ending_started, 1);
}

namespace {

// START GAME on the title, PASS TIME once in play, Escape, CONTINUE, EXIT.
struct GameRun {
    // Counts frames since a menu came up, modulo 8, and times the press within that cycle.
    int aim;
    bool saw_play;
    // Copied on each frame of play, so the test has the last value seen there whatever later
    // screens do to the statistic.
    int turns_in_play;
    bool played_out;
    int frame_limit;
};

// The script keeps no list of steps: it reads the current screen and the open menu on each frame
// and decides from them, so it copes with fades of any length.
void play_a_game(int frame, InputFrame *out, void *user)
{
    GameRun &run = *static_cast<GameRun *>(user);
    out->frame_time = 0.1f;
    // Ends a run that gets stuck: the window is closed at the limit, and played_out stays false.
    out->close = frame >= run.frame_limit;
    out->buttons = 0;
    if (game.screen == SCREEN_PLAY) {
        run.saw_play = true;
        run.turns_in_play = game.stat_turns;
        // Once the fade is over, press PASS TIME until a turn has passed, then Escape.
        bool ready = game.fade_alpha == 0.0f;
        out->mouse = button_centre(BUTTON_PASS_TIME);
        // The button goes down for four frames in every eight, until the first turn has been
        // counted. That keeps the run to a single turn.
        out->buttons = ready && game.stat_turns == 0 && frame % 8 >= 4 ? 1 : 0;
        out->keys[KEY_ESCAPE] = game.stat_turns >= 1;
        return;
    }
    out->keys[KEY_ESCAPE] = 0;
    int32_t slot = -1, item = 0;
    if (game.menu_modal && game.screen == SCREEN_TITLE && menus[MENU_TITLE].visible) {
        slot = MENU_TITLE;
        // The title comes up twice: before play the script picks item 0, START GAME, and
        // afterwards item 2, EXIT.
        item = run.saw_play ? 2 : 0;
    } else if (game.menu_modal && game.screen == SCREEN_SUMMARY && menus[MENU_CONTINUE].visible) {
        slot = MENU_CONTINUE;
    }
    // Resetting the count gives the next menu its own frames with the button up before the first
    // press.
    if (slot < 0) { run.aim = 0; return; }
    out->mouse = item_centre(slot, item);
    run.aim = (run.aim + 1) % 8;
    // Counts 1 and 2 rest on the item, 3 and 4 press, and the remaining four release, so each
    // cycle makes one fresh click.
    out->buttons = run.aim >= 3 && run.aim < 5 ? 1 : 0;
}

} // namespace

class PlayFlow : public WindowTest {
protected:
    void TearDown() override
    {
        // The throwing handler goes first, so that the base class can shut down without an
        // exception.
        set_quit_handler(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(PlayFlow, StartGameStartsPlayWherePassTimeRunsATurn)
{
    GameRun run = { 0, false, 0, false, 4000 };
    set_input_script(play_a_game, &run);
    set_quit_handler(throw_on_quit);
    // run_screens returns normally when the player leaves through EXIT. If the script runs out
    // instead, the exception skips the assignment and played_out stays false.
    try {
        run_screens();
        run.played_out = true;
    } catch (const ScriptRanOut &) {
    }
    EXPECT_TRUE(run.saw_play);
    EXPECT_EQ(run.turns_in_play, 1);
    EXPECT_TRUE(run.played_out) << "the flow did not come back to EXIT";
}

namespace {

// The composed frame before the CRT copy; render textures are stored upside down.
void save_scene(const char *file)
{
    // The image is a copy in main memory that belongs to this function and is freed below; the
    // texture stays with scene_target. The window must be open.
    Image image = LoadImageFromTexture(scene_target.texture);
    ImageFlipVertical(&image);
    ExportImage(image, file);
    UnloadImage(image);
}

// A node two or three links from the player's that is on screen, or -1.
int node_a_few_links_away()
{
    // The player must be docked: in transit this would be -1, which is no start for a route.
    int from = ships[0].node;
    for (int n = 0; n < MAX_NODES; n++) {
        // The order of the checks matters: find_path fills found_path for this node, and the next
        // line reads it.
        if (!nodes[n].exists || n == from || !find_path(1, from, n)) continue;
        // The route lists both ends, so four nodes make three links.
        size_t links = route(found_path).size() - 1;
        Vector2 p = GetWorldToScreen2D(nodes[n].pos, camera);
        // The margins keep the click clear of the screen edges and of the buttons along the
        // bottom, which start at y 940.
        if (links >= 2 && links <= 3 && p.x > 60 && p.x < 1220 && p.y > 80 && p.y < 900) return n;
    }
    return -1;
}

} // namespace

TEST_F(PlayFlow, MapPictureShowsTheChosenRoute)
{
    // The seed has to come before new_game, which draws the galaxy from it.
    seed_random(1);   // a galaxy known to have such a node near the start
    new_game();
    game.screen = SCREEN_PLAY;
    Hand settle = click_at(Vector2{ 640.0f, 512.0f });
    settle.press_from = settle.press_to = 0;
    play_frames(&settle, 3);                   // the camera has eased onto the player's node
    int dest = node_a_few_links_away();
    // Stops the test here, since -1 would be used as an index into the node table on the next
    // line.
    ASSERT_NE(dest, -1);

    Hand pick = click_at(node_on_screen(dest));
    play_frames(&pick, 8);
    EXPECT_EQ(game.selected_node, dest);
    EXPECT_EQ(game.path_valid, 1);
    std::vector<int> shown = route(shown_path);
    // Two links make three nodes. The assertion also protects front() and back() from an empty
    // list.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), ships[0].node);
    EXPECT_EQ(shown.back(), dest);
    // The picture is written for someone to look at; no check reads it back.
    save_scene("map_route.png");
}
