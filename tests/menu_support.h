// menu_support.h -- shared by the menu, spark and input tests: the log, fresh
// menu tables and a scripted pointer that can end a wait that would hang.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/platform.h"
#include "log_reader.h"

// Starts an empty log so a test sees only its own lines.
inline void fresh_log()
{
    game.log_level = 1;
    close_log();
    open_log();
}

// The tables as a new game leaves them.
inline void fresh_menus()
{
    for (int32_t slot = 0; slot < MENU_SLOTS; slot++) init_menu(slot);
    for (int32_t slot = 0; slot < BUTTON_SLOTS; slot++) init_button(slot);
    setup_menus();
    setup_buttons();
    clear_chains();
}

// Centre of item i of a configured slot, in picture pixels, where the game hit-tests it.
inline Vector2 item_centre(int32_t slot, int32_t i)
{
    Rectangle r = menu_item_rect(slot, i);
    return Vector2{ r.x + r.width / 2.0f, r.y + r.height / 2.0f };
}

// Centre of a screen button, from the game's own table.
inline Vector2 button_centre(int32_t slot)
{
    const Button &b = buttons[slot];
    return Vector2{ b.x + (float)b.width / 2.0f, b.y + (float)b.height / 2.0f };
}

// Thrown by the quit handler when a scripted run passes its frame limit, so a
// wait that never ends fails the test instead of hanging it.
struct ScriptRanOut {};

inline void throw_on_quit() { throw ScriptRanOut{}; }

// A pointer plan: each step holds the mouse at a spot, button up or down, for
// some frames. After the last step the window is "closed".
struct PointerStep { int frames; float x, y; bool left; };

struct PointerPlan {
    const PointerStep *steps;
    int count;
    int frames_seen;
};

// The renderer's menu pass on its own, with the mouse at a given spot.
inline void hover_visible_menus(Vector2 mouse)
{
    game.mouse = mouse;
    for (int32_t slot = 0; slot < MENU_SLOTS; slot++)
        if (menus[slot].visible) draw_menu(slot);
}

inline void play_pointer_plan(int frame, InputFrame *out, void *user)
{
    PointerPlan *plan = static_cast<PointerPlan *>(user);
    plan->frames_seen = frame + 1;
    out->frame_time = 1.0f / 60.0f;
    int start = 0;
    for (int s = 0; s < plan->count; s++) {
        const PointerStep &step = plan->steps[s];
        if (frame < start + step.frames) {
            out->mouse = Vector2{ step.x, step.y };
            out->buttons = step.left ? 1 : 0;
            return;
        }
        start += step.frames;
    }
    out->close = true;
}
