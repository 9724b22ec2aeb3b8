// counters_reset_test.cpp -- a game ended while its HUD counters still roll leaves nothing
// rolling into the next one: a trade, Escape at once, START GAME, and the new game's SAVED
// and ON HAND read 0 on every frame until it earns something.
#include <gtest/gtest.h>

#include "game_bot.h"
#include "galaxy/random.h"
#include "shell/screens.h"
#include "window_fixture.h"

namespace {

struct EscapeRun {
    bot::Bot b;
    bool escaping;             // the first game has earned: Escape is held
    int32_t savings_roll_at_end;   // roll fields as the first game left the play screen
    int32_t money_roll_at_end;
    int32_t shown_savings_at_end, savings_at_end;
    int second_game_frames;    // frames of the second game checked before it earned
    int bad_frames;
    int32_t first_bad_savings, first_bad_money;
    bool earned_in_second;
};

const int FRAMES_AFTER_EARNING = 30;

void trade_escape_restart(int frame, InputFrame *out, void *user)
{
    EscapeRun &r = *static_cast<EscapeRun *>(user);
    bot::play(frame, out, &r.b);

    if (r.b.games_started == 1 && game.screen == SCREEN_PLAY && !r.escaping && (game.savings > 0 || game.money > 0))
        r.escaping = true;
    if (r.escaping && r.b.games_ended == 0) {
        out->keys[KEY_ESCAPE] = 1;
        out->frame_time = 1.0f / 60.0f;
        if (game.screen == SCREEN_PLAY) {
            r.savings_roll_at_end = game.savings_roll;
            r.money_roll_at_end = game.money_roll;
            r.shown_savings_at_end = game.shown_savings;
            r.savings_at_end = game.savings;
        }
    }

    // The second game, from its first frame on the play screen (its fade-in included).
    if (r.b.games_started == 2 && game.screen == SCREEN_PLAY) {
        // Every tick drawn while an old roll could still show (the longest takes 269
        // ticks), then the bot's own quicker frames until the game earns.
        if (r.second_game_frames < 300) out->frame_time = 1.0f / 60.0f;
        if (game.savings == 0 && game.money == 0) {
            r.second_game_frames++;
            if (game.shown_savings != 0 || game.shown_money != 0) {
                if (r.bad_frames == 0) {
                    r.first_bad_savings = game.shown_savings;
                    r.first_bad_money = game.shown_money;
                }
                r.bad_frames++;
            }
        } else if (!r.earned_in_second) {
            r.earned_in_second = true;
            r.b.frame_limit = frame + FRAMES_AFTER_EARNING;
        }
    }
}

} // namespace

class CountersReset : public WindowTest {
protected:
    void TearDown() override
    {
        set_quit_handler(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(CountersReset, EscapeWhileCountersRollLeavesTheNextGameAtZeroUntilItEarns)
{
    EscapeRun r;
    memset(&r, 0, sizeof r);
    bot::init_bot(r.b, bot::MODE_TRADE, 5, 6000);
    r.b.games_goal = 2;
    seed_random(77);
    set_input_script(trade_escape_restart, &r);
    set_quit_handler(throw_on_quit);
    fill_one_pixel(true);   // the counters are read as the HUD gets them, not from pixels
    try {
        run_screens();
    } catch (const ScriptRanOut &) {
    }
    fill_one_pixel(false);
    set_input_script(nullptr, nullptr);

    ASSERT_TRUE(r.escaping) << "the first game never earned anything";
    // The case under test: the first game ended with its savings still rolling.
    ASSERT_NE(r.savings_roll_at_end, 0) << "SAVED had finished rolling (" << r.shown_savings_at_end << " of "
                                        << r.savings_at_end << ") before Escape took effect";
    ASSERT_GE(r.b.games_started, 2) << "START GAME was not chosen again";
    EXPECT_GT(r.second_game_frames, 25) << "too few frames of the new game were seen before it earned";
    EXPECT_EQ(r.bad_frames, 0) << "the new game showed SAVED " << r.first_bad_savings << ", ON HAND "
                               << r.first_bad_money << " before earning anything";
}
