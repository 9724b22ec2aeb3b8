// econ_fixture.h -- a one-planet world and a scripted mouse that clicks menu items.
//
// The script watches the game rather than counting frames: it moves to an item
// only while a modal wait runs, so menu fades of any length never desync it.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "audio/audio.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/platform.h"
#include "window_fixture.h"
#include "log_reader.h"
#include "menu_support.h"

namespace econ {

enum { HOME = 0, SCRIPT_FRAME_LIMIT = 2000 };

// Twelve world ticks per drawn frame: a menu fades in or out in three frames,
// which keeps the software-rendered window tests short.
constexpr float SCRIPT_FRAME_TIME = 0.2f;

// One step of the script: click an item, or rest the mouse on it and save a screenshot.
struct Step {
    int item;
    const char *screenshot;   // nullptr: a click
};

struct ClickScript {
    std::vector<Step> steps;
    size_t next = 0;
    int phase = 0;            // 0 wait for the modal wait and hover, 1 press, 2 release
    int phase_frames = 0;
    int frames = 0;
};

inline void saves_screenshot(const char *name)
{
    Image shot = LoadImageFromScreen();
    ExportImage(shot, name);
    UnloadImage(shot);
}

inline void drive_clicks(int, InputFrame *out, void *user)
{
    ClickScript &s = *static_cast<ClickScript *>(user);
    out->frame_time = SCRIPT_FRAME_TIME;
    // A menu that never answers must fail the test, not hang it.
    if (++s.frames > SCRIPT_FRAME_LIMIT) out->close = true;
    if (s.next >= s.steps.size()) {
        out->mouse = Vector2{ 5, 5 };
        out->buttons = 0;
        return;
    }
    const Step &step = s.steps[s.next];
    if (s.phase == 0) {
        out->buttons = 0;
        if (!game.menu_modal || game.active_menu < 0) { s.phase_frames = 0; return; }
        out->mouse = item_centre(game.active_menu, step.item);
        int rest = step.screenshot != nullptr ? 6 : 2;
        if (++s.phase_frames < rest) return;
        if (step.screenshot != nullptr) {
            saves_screenshot(step.screenshot);
            s.next++;
            s.phase_frames = 0;
            return;
        }
        s.phase = 1;
        s.phase_frames = 0;
    }
    if (s.phase == 1) {
        out->buttons = 1;
        if (++s.phase_frames < 2) return;
        s.phase = 2;
        return;
    }
    out->buttons = 0;
    s.phase = 0;
    s.phase_frames = 0;
    s.next++;
}

[[noreturn]] inline void script_ran_away()
{
    fprintf(stderr, "econ: a menu never finished under the input script\n");
    _Exit(3);
}

// The whole log file as text.
inline int count_of(const std::string &text, const std::string &line)
{
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) count++;
    return count;
}

// A seed whose first random_int(n) is `value`, so a test can choose a roll.
inline uint64_t seed_for_first(int n, int value)
{
    for (uint64_t seed = 1;; seed++) {
        seed_random(seed);
        if (random_int(n) == value) return seed;
    }
}

} // namespace econ

// A one-node world: the player's ship orbits planet 0; every menu configured.
class EconTest : public WindowTest {
protected:
    econ::ClickScript script;

    void SetUp() override
    {
        reset_shell_state();
        kill_all_actors();
        reset_nodes();
        for (unsigned s = 0; s < MAX_SHIPS; s++) clear_ship(s);
        for (int slot = 0; slot < MENU_SLOTS; slot++) init_menu(slot);
        for (int b = 0; b < BUTTON_SLOTS; b++) init_button(b);
        setup_menus();
        setup_buttons();
        clear_chains();

        game.screen = SCREEN_PLAY;
        game.money = 0;
        game.savings = 0;
        game.stat_money_spent = 0;
        game.stat_deliveries = 0;
        game.stat_crew_killed = 0;
        game.crew_capacity = 3;
        game.cargo_capacity = 5;
        game.cargo_carried = 0;
        game.engine_level = 0;
        game.scanner_level = 0;
        game.fuzz_level = 0;
        game.wanted_turns = 0;
        game.tutorial = 0;
        game.click_latch = 0;
        game.battle_opponent = -1;
        game.battle_timer = 0;
        game.pending_event = 0;

        Node &n = nodes[econ::HOME];
        n.exists = 1;
        n.pos = Vector2{ 2560, 2048 };
        n.kind = PLANET;
        n.planet_sprite = 1;
        n.hue = 200.0f;
        n.offered_kind = BIPEDS;
        n.wanted_kind = POIDS;
        n.units = 3;
        snprintf(n.name, NAME_LEN, "%s", "TESTWORLD");

        Ship &player = ships[0];
        player.active = 1;
        player.kind = PLAYER;
        player.node = econ::HOME;
        player.next_node = -1;
        player.pos = n.pos;
        player.draw_pos = n.pos;
        player.sprite = 5;
        snprintf(player.name, NAME_LEN, "%s", "VEZ ODIDE DARO");
        // The starting crew: a ship without crew would start the losing ending.
        give_crew(GLOAMER, 2);
        give_crew(PSYCHOCAT, 1);

        // Level 2 lines are the game's trace of every choice: the tests read them.
        game.log_level = LV_TRACE;
        open_log();
        set_quit_handler(econ::script_ran_away);
        seed_random(7);
    }

    void TearDown() override
    {
        set_quit_handler(nullptr);
        game.log_level = LV_ERROR;
        WindowTest::TearDown();
    }

    // Installs a script that clicks these items in order, in whatever menu waits.
    void click(std::vector<int> items)
    {
        script = econ::ClickScript{};
        for (int item : items) script.steps.push_back(econ::Step{ item, nullptr });
        set_input_script(econ::drive_clicks, &script);
    }

    void give_crew(int type, int count)
    {
        for (int i = 0; i < count; i++) ASSERT_NE(assign_crew(0, type), -1);
        count_crew(0);
    }

    // A marker object of `kind` sitting at the home node.
    int place_marker(int slot, int kind)
    {
        Ship &s = ships[slot];
        s.active = 1;
        s.kind = kind;
        s.node = econ::HOME;
        s.pos = nodes[econ::HOME].pos;
        s.draw_pos = s.pos;
        return slot;
    }
};
