// menu_title_flow_test.cpp -- the title menu drives the real screen flow, clicked by a script.
#include <gtest/gtest.h>

#include "menu_support.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "window_fixture.h"

namespace {

// Plays the game the way a player would: START GAME on the title, Escape
// during play, CONTINUE on the summary, and EXIT on the next title.
struct TitleRun {
    int frames;
    int aim;               // frames spent on the current target
    bool saw_play;
    int32_t tutorial_in_play;
    int frame_limit;
};

// Which item of which slot the player would click now; false when none waits.
bool click_target(const TitleRun &run, int32_t *slot, int32_t *item)
{
    if (!game.menu_modal) return false;
    if (game.screen == SCREEN_TITLE && menus[MENU_TITLE].visible && !menus[MENU_TITLE].closing) {
        *slot = MENU_TITLE;
        *item = run.saw_play ? 2 : 0;   // EXIT once a game has been played, START GAME before
        return true;
    }
    if (game.screen == SCREEN_SUMMARY && menus[MENU_CONTINUE].visible && !menus[MENU_CONTINUE].closing) {
        *slot = MENU_CONTINUE;
        *item = 0;
        return true;
    }
    return false;
}

void play_like_a_player(int frame, InputFrame *out, void *user)
{
    TitleRun &run = *static_cast<TitleRun *>(user);
    run.frames = frame + 1;
    out->frame_time = 1.0f / 60.0f;
    out->close = frame >= run.frame_limit;

    if (game.screen == SCREEN_PLAY && !run.saw_play) {
        run.saw_play = true;
        run.tutorial_in_play = game.tutorial;
    }
    out->keys[KEY_ESCAPE] = game.screen == SCREEN_PLAY;

    int32_t slot, item;
    if (!click_target(run, &slot, &item)) {
        run.aim = 0;
        out->buttons = 0;
        return;
    }
    // Rest on the item two frames so it is hovered, then press for two.
    out->mouse = item_centre(slot, item);
    run.aim = (run.aim + 1) % 8;
    out->buttons = (run.aim >= 3 && run.aim < 5) ? 1 : 0;
}

} // namespace

class TitleFlow : public WindowTest {
protected:
    void TearDown() override
    {
        set_quit_handler(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(TitleFlow, StartGamePlaysAndExitLeavesTheScreenFlow)
{
    TitleRun run = { 0, 0, false, -1, 3000 };
    set_input_script(play_like_a_player, &run);
    set_quit_handler(throw_on_quit);
    bool returned = false;
    try {
        run_screens();
        returned = true;
    } catch (const ScriptRanOut &) {
    }
    EXPECT_TRUE(run.saw_play) << "START GAME never reached the play screen";
    EXPECT_EQ(run.tutorial_in_play, 0);
    EXPECT_TRUE(returned) << "EXIT did not end the screen flow after " << run.frames << " frames";
    EXPECT_EQ(game.screen, SCREEN_TITLE);
}
