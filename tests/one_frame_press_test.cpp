// one_frame_press_test.cpp -- a press that lasts one frame counts exactly once, at any
// display rate: a whole round played through the input script at 30 to 240 frames a
// second, every click and key down for a single frame, the pointer either arriving on its
// target in the press's own frame (a touch screen, a quick click after a fast move) or
// resting there first. Above 60 Hz each press is made on a frame that runs no world tick,
// the hardest case (the world reads the hover and the keys per tick), and the game's own
// count of that frame's ticks must say so. Where to click the probe's state says.
#include <gtest/gtest.h>

#include <math.h>
#include <string>

#include "actors/actor.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "menu_support.h"
#include "presentation/presentation.h"
#include "probe/probe.h"
#include "probe/probe_state.h"
#include "window_fixture.h"

namespace {

enum Pointer { ARRIVES_WITH_PRESS, RESTS_FIRST };

struct Rate { int hz; Pointer pointer; };

enum Kind { CLICK, KEY_TAP, KEY_HOLD };

struct Round;

// One thing the player does, once: when the game is ready for it, where the pointer
// goes (clicks), and what the game must then show.
struct Action {
    const char *name;
    Kind kind;
    int key;
    bool (*ready)(Round &);
    Vector2 (*where)(Round &);
    bool (*done)(Round &);
};

const Vector2 PARKED = { 640.0f, 40.0f };   // over the HUD's top band: nothing to click
const Vector2 NO_PLACE = { -1.0f, -1.0f };
const int SEED = 7;

struct Round {
    Rate rate;
    const Action *actions;
    int action_count;
    int current = 0;
    enum { READY, RESTING, PRESSED, WAITING } phase = READY;
    int ready_frames = 0, phase_frames = 0, frames = 0;
    Vector2 pointer = PARKED, target = PARKED;
    int32_t turns_before = 0;
    int32_t node = -1;               // the node the journey goes to
    Vector2 last_camera = { 0.0f, 0.0f };
    int ship_info_opens = 0;
    int32_t turns_played = 0;        // the game's turn count while it was played
    int32_t last_menu = -1;
    bool prompt_while_held = false;
    bool exited = false;
    bool press_frame_next = false;   // the frame just drawn was a press's
    int idle_presses = 0;            // presses whose frame ran no world tick
    std::string failure;
};

float frame_seconds(const Round &r) { return 1.0f / (float)r.rate.hz; }

// Above 60 Hz a frame shorter than a tick follows one that ran a tick with less than a
// tick owed: the press goes there. The game's count of the press frame's ticks is asserted
// afterwards, so this is a choice, never the check.
bool press_now(const Round &r) { return r.rate.hz <= 60 || game.ticks_this_frame > 0; }

// Where the game's state says place.NAME is; NO_PLACE when it shows none.
Vector2 place_middle(const char *name)
{
    static char text[PROBE_TEXT_MAX];
    probe_describe(text, sizeof text);
    Vector2 at = NO_PLACE;
    return probe_place_middle(text, name, &at) ? at : NO_PLACE;
}

bool title_waits(Round &) { return game.screen == SCREEN_TITLE && game.menu_modal && menus[MENU_TITLE].progress >= 1.0f; }

// The play screen at rest: no fade, menu, event, journey, banner or battle, the camera still.
bool map_at_rest(Round &r)
{
    bool still = camera.target.x == r.last_camera.x && camera.target.y == r.last_camera.y;
    return game.screen == SCREEN_PLAY && game.play_over == 0 && game.fade_alpha == 0.0f && game.active_menu == -1 &&
           game.pending_event == 0 && game.travel_dest == -1 && game.banner == 0 && game.battle_timer == 0 &&
           game.menu_modal == 0 && still;
}

bool map_at_rest_counting_turns(Round &r)
{
    if (!map_at_rest(r)) return false;
    r.turns_before = game.stat_turns;
    return true;
}

bool ship_info_shown(Round &) { return game.active_menu == MENU_SHIP_SUMMARY && menus[MENU_SHIP_SUMMARY].progress >= 1.0f; }

Vector2 node_on_screen(int32_t n) { return GetWorldToScreen2D(nodes[n].pos, camera); }

// A node one link from the ship whose arrival opens nothing (plain, a planet or a
// station), inside the picture and clear of the HUD.
bool map_at_rest_with_a_node_to_travel_to(Round &r)
{
    if (!map_at_rest(r)) return false;
    r.node = -1;
    int32_t here = ships[0].node;
    if (here < 0) return false;
    for (int32_t n : nodes[here].links) {
        if (n < 0 || !nodes[n].exists || nodes[n].kind > PLANET) continue;
        Vector2 at = node_on_screen(n);
        if (at.x < 100.0f || at.x > 1180.0f || at.y < 150.0f || at.y > 880.0f) continue;
        if (node_at_point(GetScreenToWorld2D(at, camera)) != n) continue;
        r.node = n;
        return true;
    }
    return false;
}

bool node_chosen_still(Round &r) { return map_at_rest(r) && game.path_dest == r.node; }

bool summary_fading_in(Round &) { return game.screen == SCREEN_SUMMARY && game.fade_alpha > 0.0f; }

bool continue_waits(Round &)
{
    return game.screen == SCREEN_SUMMARY && game.menu_modal && menus[MENU_CONTINUE].visible &&
           menus[MENU_CONTINUE].progress >= 1.0f;
}

Vector2 at_start_game(Round &) { return place_middle("title.start_game"); }
Vector2 at_exit(Round &) { return place_middle("title.exit"); }
Vector2 at_continue(Round &) { return place_middle("summary.continue"); }
Vector2 at_pass_time(Round &) { return place_middle("button.pass_time"); }
Vector2 at_ship_info(Round &) { return place_middle("button.ship_info"); }
Vector2 at_node(Round &r) { return node_on_screen(r.node); }
Vector2 nowhere(Round &r) { return r.pointer; }

bool playing(Round &) { return game.screen == SCREEN_PLAY; }
bool one_turn_passed(Round &r) { return game.stat_turns == r.turns_before + 1 && map_at_rest(r); }
bool ship_info_gone(Round &r) { return map_at_rest(r); }
bool node_chosen(Round &r) { return game.path_dest == r.node && game.selected_node == r.node; }
bool ship_arrived(Round &r) { return ships[0].node == r.node && map_at_rest(r); }
bool at_summary(Round &) { return game.screen == SCREEN_SUMMARY; }
bool z_seen(Round &) { return player_actor >= 0 && actors[player_actor].action_held == 1; }
bool prompt_shown(Round &) { return menus[MENU_CONTINUE].visible != 0; }
bool at_title(Round &) { return game.screen == SCREEN_TITLE; }
bool exited(Round &r) { return r.exited; }

const Action round_actions[] = {
    { "START GAME",             CLICK,    0,      title_waits,                           at_start_game, playing },
    { "PASS TIME",              CLICK,    0,      map_at_rest_counting_turns,            at_pass_time,  one_turn_passed },
    { "SHIP INFO (open)",       CLICK,    0,      map_at_rest,                           at_ship_info,  ship_info_shown },
    { "SHIP INFO (shut)",       CLICK,    0,      ship_info_shown,                       at_ship_info,  ship_info_gone },
    { "a node chosen",          CLICK,    0,      map_at_rest_with_a_node_to_travel_to,  at_node,       node_chosen },
    { "the node travelled to",  CLICK,    0,      node_chosen_still,                     at_node,       ship_arrived },
    { "Escape",                 KEY_TAP,  KEY_ESCAPE, map_at_rest,                       nowhere,       at_summary },
    { "Z tapped",               KEY_TAP,  KEY_Z,  summary_fading_in,                     nowhere,       z_seen },
    { "Z held",                 KEY_HOLD, KEY_Z,  summary_fading_in,                     nowhere,       prompt_shown },
    { "CONTINUE",               CLICK,    0,      continue_waits,                        at_continue,   at_title },
    { "EXIT",                   CLICK,    0,      title_waits,                           at_exit,       exited },
};
const int ACTION_COUNT = sizeof round_actions / sizeof round_actions[0];

void fail_round(Round &r, const std::string &why, InputFrame *out)
{
    if (r.failure.empty()) r.failure = why;
    out->close = true;
}

// Frames a state must hold before the player acts on it, and how long an effect may take.
int settle_frames(const Round &r) { return r.rate.hz / 10 + 1; }
int rest_frames(const Round &r) { return (r.rate.hz + 29) / 30; }
int hold_frames(const Round &r) { return r.rate.hz * 2; }
int effect_frames(const Round &r) { return r.rate.hz * 40; }

void play_round(int, InputFrame *out, void *user)
{
    Round &r = *static_cast<Round *>(user);
    // `out` still holds the frame before: what the game has just been shown.
    if (out->keys[KEY_Z] && menus[MENU_CONTINUE].visible) r.prompt_while_held = true;
    if (game.active_menu == MENU_SHIP_SUMMARY && r.last_menu != MENU_SHIP_SUMMARY) r.ship_info_opens++;
    r.last_menu = game.active_menu;
    if (game.screen == SCREEN_PLAY) r.turns_played = game.stat_turns;
    if (r.press_frame_next) {
        r.press_frame_next = false;
        if (game.ticks_this_frame == 0) r.idle_presses++;
        else if (r.rate.hz > 60 && r.current < r.action_count)
            fail_round(r, std::string(r.actions[r.current].name) + ": its press frame ran " +
                              std::to_string(game.ticks_this_frame) + " world tick(s), not none", out);
    }

    out->frame_time = frame_seconds(r);
    out->buttons = 0;
    out->keys[KEY_ESCAPE] = 0;
    out->keys[KEY_Z] = 0;
    r.frames++;

    if (r.current >= r.action_count) { fail_round(r, "the round went on after EXIT", out); return; }
    const Action &a = r.actions[r.current];
    r.phase_frames++;

    switch (r.phase) {
    case Round::READY: {
        bool ready = a.ready(r);
        r.ready_frames = ready ? r.ready_frames + 1 : 0;
        if (r.phase_frames > effect_frames(r)) {
            fail_round(r, std::string(a.name) + ": the game never got ready for it", out);
            break;
        }
        int needed = a.kind == CLICK ? settle_frames(r) : 1;
        if (r.ready_frames < needed) break;
        r.target = a.where(r);
        if (a.kind == CLICK && r.target.x == NO_PLACE.x) {
            fail_round(r, std::string(a.name) + ": the game's state shows no place for it", out);
            break;
        }
        if (a.kind == CLICK && r.rate.pointer == RESTS_FIRST) { r.phase = Round::RESTING; r.phase_frames = 0; }
        else if (press_now(r)) r.phase = Round::PRESSED;
        if (r.phase == Round::RESTING) r.pointer = r.target;
        if (r.phase != Round::PRESSED) break;
        r.phase_frames = 0;
        [[fallthrough]];
    }
    case Round::PRESSED:
        if (r.phase_frames == 0) {
            r.pointer = r.target;
            if (a.kind == CLICK) out->buttons = 1;
            else out->keys[a.key] = 1;
            r.press_frame_next = true;
            r.phase_frames = 0;
            r.phase = a.kind == KEY_HOLD ? Round::PRESSED : Round::WAITING;
            if (a.kind == KEY_HOLD) r.phase_frames = 1;
            break;
        }
        // Only a held key stays here: down for its hold, the prompt kept back all along.
        if (r.phase_frames < hold_frames(r)) out->keys[a.key] = 1;
        else { r.phase = Round::WAITING; r.phase_frames = 0; }
        break;
    case Round::RESTING:
        r.target = a.where(r);
        r.pointer = r.target;
        if (r.phase_frames >= rest_frames(r) && press_now(r)) {
            if (a.kind == CLICK) out->buttons = 1;
            r.press_frame_next = true;
            r.phase = Round::WAITING;
            r.phase_frames = 0;
        }
        break;
    case Round::WAITING:
        if (a.done(r)) {
            r.current++;
            r.phase = Round::READY;
            r.phase_frames = 0;
            r.ready_frames = 0;
            if (r.rate.pointer == ARRIVES_WITH_PRESS) r.pointer = PARKED;
        } else if (r.phase_frames > effect_frames(r)) {
            char where[64];
            snprintf(where, sizeof where, " at %.0f,%.0f", r.target.x, r.target.y);
            fail_round(r, std::string(a.name) + ": no effect after one " + (a.kind == CLICK ? "click" : "press") +
                              (a.kind == CLICK ? where : "") + ", the press down for one frame", out);
        }
        break;
    }
    out->mouse = r.pointer;
    r.last_camera = camera.target;
}

class OneFramePress : public WindowTest, public ::testing::WithParamInterface<Rate> {};

TEST_P(OneFramePress, EveryPressOfAWholeRoundCountsOnce)
{
    Round r;
    r.rate = GetParam();
    r.actions = round_actions;
    r.action_count = ACTION_COUNT;

    seed_random(SEED);
    set_input_script(play_round, &r);
    set_quit_handler(throw_on_quit);
    fill_one_pixel(true);   // the script reads the game's state, never its pixels
    try {
        run_screens();
        r.exited = true;
        r.current = round_actions[r.current].done(r) ? r.current + 1 : r.current;
    } catch (const ScriptRanOut &) {
    }
    fill_one_pixel(false);
    set_input_script(nullptr, nullptr);
    set_quit_handler(nullptr);

    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.current, ACTION_COUNT) << "stopped at " << (r.current < ACTION_COUNT ? round_actions[r.current].name : "the end");
    EXPECT_EQ(r.turns_played, 2) << "PASS TIME and the journey are one turn each";
    EXPECT_EQ(r.ship_info_opens, 1) << "SHIP INFO opened more than once by two clicks";
    EXPECT_FALSE(r.prompt_while_held) << "CONTINUE showed while Z was held";
    if (r.rate.hz > 60) {
        EXPECT_EQ(r.idle_presses, ACTION_COUNT) << "every press on a frame that ran no world tick";
    }
}

std::string rate_name(const ::testing::TestParamInfo<Rate> &info)
{
    return std::to_string(info.param.hz) + "Hz" +
           (info.param.pointer == ARRIVES_WITH_PRESS ? "PointerArrivesWithThePress" : "PointerRestsFirst");
}

INSTANTIATE_TEST_SUITE_P(Rates, OneFramePress,
                         ::testing::Values(Rate{ 30, RESTS_FIRST }, Rate{ 60, ARRIVES_WITH_PRESS }, Rate{ 60, RESTS_FIRST },
                                           Rate{ 144, ARRIVES_WITH_PRESS }, Rate{ 144, RESTS_FIRST },
                                           Rate{ 240, ARRIVES_WITH_PRESS }, Rate{ 240, RESTS_FIRST }),
                         rate_name);

} // namespace
