// whole_game_test.cpp -- whole games from the title to the summary, played by a bot through
// the input script: a trader that saves past the mark and sees the ending, a crew lost in
// battle, and a long soak that checks the world's invariants after every turn.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game_bot.h"
#include "galaxy/random.h"
#include "shell/screens.h"
#include "window_fixture.h"

namespace {

// Runs the real screen flow under the bot until it chooses EXIT or its frames run out.
bool run_bot(bot::Bot &b, uint64_t seed)
{
    if (getenv("BOT_LOG")) game.log_level = 2;
    seed_random(seed);
    set_input_script(bot::play, &b);
    set_quit_handler(throw_on_quit);
    bool returned = false;
    try {
        run_screens();
        returned = true;
    } catch (const ScriptRanOut &) {
    }
    set_input_script(nullptr, nullptr);
    set_quit_handler(nullptr);
    return returned;
}

std::string faults_of(const bot::Bot &b)
{
    std::string text;
    int shown = b.fault_count < bot::MAX_FAULTS ? b.fault_count : bot::MAX_FAULTS;
    for (int i = 0; i < shown; i++) text += std::string(b.faults[i]) + "\n";
    return text;
}

std::string story_of(const bot::Bot &b)
{
    char line[768];
    snprintf(line, sizeof line,
             "frames at map %d, menus %d, moves %d, battles %d, journeys %d, other %d; journeys %d; "
             "frames %d, games %d/%d ended, won %d, turns %d, checks %d, best savings %d, moves %d, passes %d, "
             "trades %d, fights %d, bribes %d, escapes %d, recruits %d, upgrades %d, events %d, battles %d",
             b.frames_by[0], b.frames_by[1], b.frames_by[2], b.frames_by[3], b.frames_by[4], b.frames_by[5],
             b.journeys, b.frames, b.games_started, b.games_ended, b.games_won, b.total_turns, b.turn_checks, b.best_savings,
             b.moves, b.passes, b.trades, b.fights, b.bribes, b.escapes, b.recruits, b.upgrades, b.events, b.battles);
    return line;
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

class WholeGame : public WindowTest {};

TEST_F(WholeGame, TraderSavesPastTheMarkThenTheWinMenuTheEndingAndTheSummaryFollow)
{
    bot::Bot b;
    bot::init_bot(b, bot::MODE_TRADE, 11, 4000);
    auto t0 = std::chrono::steady_clock::now();
    bool returned = run_bot(b, 2024);
    double took = seconds_since(t0);
    printf("[ trader ] %s, %.1f s\n", story_of(b).c_str(), took);

    EXPECT_TRUE(returned) << "the screen flow did not come back to EXIT: " << story_of(b);
    EXPECT_EQ(b.fault_count, 0) << faults_of(b);
    EXPECT_GT(b.best_savings, 74999);
    EXPECT_EQ(b.games_won, 1) << "the win menu never opened";
    EXPECT_EQ(b.games_ended, 1);
    EXPECT_GT(b.play_over_crew, 0) << "a won game ends with its crew alive";
    EXPECT_GT(b.trades, 20);
    EXPECT_EQ(game.screen, SCREEN_TITLE);
}
