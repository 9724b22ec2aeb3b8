// input_test.cpp -- the hovered screen button and the player actor's Z key.
#include <gtest/gtest.h>

#include "actors/actor.h"
#include "menu_support.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/platform.h"

class ReadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_shell_state();
        fresh_menus();
        game.screen = SCREEN_PLAY;
    }
    // The script may hold a pointer to a local of the test body, so it is removed before another
    // test can call it.
    void TearDown() override { set_input_script(nullptr, nullptr); }

    static int32_t hover_at(float x, float y)
    {
        // The pointer is set directly and input_begin_frame() is not called, so no input script is
        // needed here.
        game.mouse = Vector2{ x, y };
        read_input();
        return game.hovered_button;
    }
};

TEST_F(ReadInput, HoveredButtonNeedsThePointerStrictlyInside)
{
    struct Case { float x, y; int32_t button; };
    const Case cases[] = {   // PASS TIME spans 10..150 by 940..1012, SHIP INFO 1130..1270
        {   11.0f,  941.0f,  0 },
        {   10.0f,  950.0f, -1 },   // left edge
        {  150.0f,  950.0f, -1 },   // right edge
        {  149.5f, 1011.5f,  0 },
        {   80.0f,  940.0f, -1 },   // top edge
        {   80.0f, 1012.0f, -1 },   // bottom edge
        { 1200.0f,  980.0f,  1 },
        {  640.0f,  500.0f, -1 },
    };
    for (const Case &c : cases) EXPECT_EQ(hover_at(c.x, c.y), c.button) << c.x << "," << c.y;
}

TEST_F(ReadInput, LastMatchingActiveButtonWins)
{
    // Slot 5 now covers the same area as slot 0, so the point lies in both and the later slot must
    // win.
    buttons[5] = buttons[0];
    EXPECT_EQ(hover_at(50.0f, 960.0f), 5);
    buttons[5].active = 0;
    EXPECT_EQ(hover_at(50.0f, 960.0f), 0);
}

TEST_F(ReadInput, OffThePlayScreenTheHoverIsKept)
{
    for (int32_t screen : { SCREEN_TITLE, SCREEN_SUMMARY }) {
        game.screen = screen;
        // On the play screen the first point would give 0 and the second -1, so a hover that stays
        // 1 shows that neither was looked up.
        game.hovered_button = 1;
        EXPECT_EQ(hover_at(50.0f, 960.0f), 1);
        EXPECT_EQ(hover_at(640.0f, 500.0f), 1);
    }
}

TEST_F(ReadInput, ActionHeldFollowsTheZKey)
{
    const int32_t saved_player = player_actor;
    player_actor = 3;
    bool z = true;
    // A lambda passed as a plain function cannot capture, so it reads z through the user pointer
    // and sees each later change.
    set_input_script([](int, InputFrame *out, void *user) {
        out->keys[KEY_Z] = *static_cast<bool *>(user);
    }, &z);
    input_begin_frame();
    read_input();
    EXPECT_EQ(actors[3].action_held, 1);
    z = false;
    input_begin_frame();
    read_input();
    EXPECT_EQ(actors[3].action_held, 0);

    player_actor = -1;   // before the first spawn there is nobody to tell
    z = true;
    input_begin_frame();
    read_input();
    // Z is held down again, yet actor 3 stays released because it is no longer the player.
    EXPECT_EQ(actors[3].action_held, 0);
    player_actor = saved_player;
}
