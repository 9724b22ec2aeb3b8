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
    fill_one_pixel(true);   // the bot reads the game's state, never its pixels
    bool returned = false;
    try {
        run_screens();
        returned = true;
    } catch (const ScriptRanOut &) {
    }
    fill_one_pixel(false);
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
             "trades %d, fights %d, bribes %d, escapes %d, recruits %d, upgrades %d, events %d, battles %d, deliveries %d",
             b.frames_by[0], b.frames_by[1], b.frames_by[2], b.frames_by[3], b.frames_by[4], b.frames_by[5],
             b.journeys, b.frames, b.games_started, b.games_ended, b.games_won, b.total_turns, b.turn_checks, b.best_savings,
             b.moves, b.passes, b.trades, b.fights, b.bribes, b.escapes, b.recruits, b.upgrades, b.events, b.battles, b.deliveries);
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
    bot::init_bot(b, bot::MODE_TRADE, 11, 3500);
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
    // What the trading did, by the game's own count: the bot's clicks say only what it tried.
    EXPECT_GT(b.deliveries, 100) << "units delivered, as the summary counts them";
    EXPECT_GE(b.battles, b.fights) << "a FIGHT the bot chose did not become a battle";
    EXPECT_EQ(game.screen, SCREEN_TITLE);
}

namespace {

// What a lost game leaves to compare between two runs of one seed.
struct LossRecord {
    int frames, turns, fights, battles, trades;
    int32_t best_savings;
};

LossRecord loss_record(const bot::Bot &b)
{
    return LossRecord{ b.frames, b.summary_turns, b.fights, b.battles, b.trades, b.best_savings };
}

bool operator==(const LossRecord &x, const LossRecord &y)
{
    return x.frames == y.frames && x.turns == y.turns && x.fights == y.fights && x.battles == y.battles &&
           x.trades == y.trades && x.best_savings == y.best_savings;
}

} // namespace

// The bot carries cargo straight to the patrol with the biggest crew and always
// fights; without recruits the crew runs out and the summary follows.
TEST_F(WholeGame, CrewLostInBattleEndsThePlayAndTheSameSeedLosesTheSameWay)
{
    LossRecord runs[2];
    for (LossRecord &r : runs) {
        bot::Bot b;
        bot::init_bot(b, bot::MODE_LOSE, 5, 2500);
        auto t0 = std::chrono::steady_clock::now();
        bool returned = run_bot(b, 77);
        printf("[ loser  ] %s, %.1f s\n", story_of(b).c_str(), seconds_since(t0));

        EXPECT_TRUE(returned) << story_of(b);
        EXPECT_EQ(b.fault_count, 0) << faults_of(b);
        EXPECT_EQ(b.games_ended, 1);
        EXPECT_EQ(b.games_won, 0);
        EXPECT_EQ(b.play_over_crew, 0) << "the game ended with crew aboard";
        EXPECT_EQ(b.last_battle_result, 1) << "the last battle was not lost";
        EXPECT_EQ(b.battles, b.fights) << "the summary does not count every battle, the last one included";
        EXPECT_GE(b.fights, 1);
        r = loss_record(b);
    }
    EXPECT_TRUE(runs[0] == runs[1]) << "frames " << runs[0].frames << " vs " << runs[1].frames << ", turns "
                                    << runs[0].turns << " vs " << runs[1].turns << ", fights " << runs[0].fights
                                    << " vs " << runs[1].fights;
}

// Games follow one another until the turns add up; after every turn the world's
// invariants hold. ZV_SOAK_TURNS sets a longer soak by hand.
TEST_F(WholeGame, SoakOfThousandsOfTurnsKeepsEveryWorldInvariant)
{
    bot::Bot b;
    bot::init_bot(b, bot::MODE_SOAK, 99, 400000);
    const char *turns = getenv("ZV_SOAK_TURNS");
    b.turn_goal = turns != nullptr && atoi(turns) > 0 ? atoi(turns) : 1000;
    auto t0 = std::chrono::steady_clock::now();
    bool returned = run_bot(b, 31337);
    printf("[ soak   ] %s, %.1f s\n", story_of(b).c_str(), seconds_since(t0));

    EXPECT_TRUE(returned) << story_of(b);
    EXPECT_EQ(b.fault_count, 0) << faults_of(b);
    EXPECT_GE(b.total_turns, b.turn_goal);
    EXPECT_GE(b.turn_checks, b.turn_goal) << "fewer turns checked than played";
    EXPECT_EQ(b.games_ended, b.games_started);
    // The soak did each thing a player does, more than once.
    EXPECT_GT(b.moves, b.turn_goal / 4);
    EXPECT_GT(b.passes, 3);
    EXPECT_GT(b.trades, 5);
    EXPECT_GT(b.fights, 0);
    // And by the game's own count, summed over the games' summaries.
    EXPECT_GT(b.deliveries, 20) << "units delivered";
    EXPECT_GE(b.battles, b.fights) << "a FIGHT the bot chose did not become a battle";
}
