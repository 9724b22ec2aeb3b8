// battle_match_test.cpp -- a whole battle through the play loop: caught, "FIGHT IT OUT", the
// fight, the ending, and the wreck at the next arrival check; the same seed gives the same battle.
#include <gtest/gtest.h>

#include <string>

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "menu_support.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "window_fixture.h"

namespace {

// Ten ticks per drawn frame keeps a software-rendered run short. The battle
// screen's fade-in is drawn at one tick per frame: the crews keep the places of
// the last frame drawn before the fade is full, and from places a slow display
// leaves far apart the slow shots run out of life before they reach anyone.
const float FAST_FRAME = 10.0f / 60.0f;
const float SLIDE_FRAME = 1.0f / 60.0f;

// Holds the pointer over "FIGHT IT OUT" and clicks it every other frame while
// the encounter menu is fully open; otherwise the button stays up.
void click_fight(int frame, InputFrame *out, void *)
{
    bool sliding = game.battle_timer != 0 && game.battle_fade < 1.0f;
    out->frame_time = sliding ? SLIDE_FRAME : FAST_FRAME;
    out->mouse = item_centre(MENU_ENCOUNTER, 0);
    const Menu &m = menus[MENU_ENCOUNTER];
    bool open = m.visible && m.progress >= 1.0f && game.active_menu == MENU_ENCOUNTER;
    out->buttons = open && (frame % 2 == 1) ? 1 : 0;
}

struct MatchRecord {
    int32_t frames_to_fight;       // play-loop steps until the battle started
    int32_t ticks_to_result;       // world ticks of the fight, from the frame after the catch
    int32_t result;
    int32_t damage[2];
    int32_t crew_killed;
    int32_t player_crew_after;
    int32_t enemy_active_after;    // the patrol's slot after the next arrival check
    int32_t wrecks;
    std::string player_health;     // health of every player crew member, in slot order
};

bool operator==(const MatchRecord &a, const MatchRecord &b)
{
    return a.frames_to_fight == b.frames_to_fight && a.ticks_to_result == b.ticks_to_result &&
           a.result == b.result && a.damage[0] == b.damage[0] && a.damage[1] == b.damage[1] &&
           a.crew_killed == b.crew_killed && a.player_crew_after == b.player_crew_after &&
           a.enemy_active_after == b.enemy_active_after && a.wrecks == b.wrecks &&
           a.player_health == b.player_health;
}

// One play-loop step, as the screen flow runs it.
void play_step()
{
    map_input();
    frame_step();
}

MatchRecord play_match(uint64_t seed, int32_t *enemy_out)
{
    MatchRecord r = {};
    seed_random(seed);
    new_game();
    game.screen = SCREEN_PLAY;
    game.crt_enabled = 0;   // the CRT pass only costs time on a software renderer
    // A scout sits at the player's node and the player carries cargo: it attacks.
    int32_t enemy = create_patrol(0, ships[0].node);
    *enemy_out = enemy;
    if (enemy == -1) return r;
    ships[0].cargo[CATGIRLS] = 2;
    for (int32_t type : { PSYCHOCAT, PSYCHOCAT, PSYCHOCAT }) assign_crew(0, type);

    set_input_script(click_fight, nullptr);
    int32_t ticks_before = 0;
    while (game.battle_timer == 0 && r.frames_to_fight < 400) {
        play_step();
        r.frames_to_fight++;
    }
    if (game.battle_timer == 0) return r;

    // The fight, counted in ticks, then the ending, then one more arrival check.
    ticks_before = 0;
    while (game.battle_result == -1 && game.battle_timer != 0 && ticks_before < 20000) {
        play_step();
        ticks_before += game.ticks_this_frame;
    }
    r.ticks_to_result = ticks_before;
    r.result = game.battle_result;
    r.damage[0] = game.team_damage[0];
    r.damage[1] = game.team_damage[1];
    for (int32_t i = 0; i < 200 && game.battle_timer != 0; i++) play_step();
    play_step();

    r.crew_killed = game.stat_crew_killed;
    r.player_crew_after = count_crew(0);
    r.enemy_active_after = ships[enemy].active;
    for (int32_t slot = 0; slot < MAX_ACTORS; slot++) {
        const Actor &a = actors[slot];
        if (a.in_use && a.behaviour == BEHAVIOUR_WRECK) r.wrecks++;
        if (a.in_use && a.ship == 0 && a.crew_type >= 0) r.player_health += std::to_string(a.health) + " ";
    }
    set_input_script(nullptr, nullptr);
    return r;
}

} // namespace

class BattleMatchTest : public WindowTest {};

TEST_F(BattleMatchTest, CaughtFightWonAndWreckedTheSameWayForASeed)
{
    fresh_log();
    game.log_level = 2;
    int32_t enemy = -1;
    MatchRecord first = play_match(77, &enemy);
    ASSERT_NE(enemy, -1);
    std::string log = log_text();
    game.log_level = 1;

    EXPECT_NE(log.find("ATTACKED BY"), std::string::npos);
    EXPECT_NE(log.find("User FOUGHT!"), std::string::npos);
    ASSERT_LT(first.frames_to_fight, 400);
    EXPECT_GT(first.ticks_to_result, 40);   // nothing is decided during the fade-in
    EXPECT_EQ(first.result, 0);
    EXPECT_GT(first.damage[0], first.damage[1]);
    EXPECT_NE(log.find("RESULT: ENEMY DESTROYED"), std::string::npos);
    EXPECT_EQ(game.stat_battles_won, 1);
    EXPECT_EQ(game.battle_timer, 0);
    EXPECT_EQ(game.battle_opponent, -1);
    // The next arrival check turned the destroyed patrol into a wreck.
    EXPECT_EQ(first.enemy_active_after, 0);
    EXPECT_EQ(first.wrecks, 1);
    EXPECT_GT(first.player_crew_after, 0);

    int32_t enemy_again = -1;
    MatchRecord second = play_match(77, &enemy_again);
    EXPECT_EQ(enemy_again, enemy);
    EXPECT_TRUE(first == second) << "ticks " << first.ticks_to_result << " vs " << second.ticks_to_result
                                 << ", damage " << first.damage[0] << "/" << first.damage[1] << " vs "
                                 << second.damage[0] << "/" << second.damage[1] << ", health ["
                                 << first.player_health << "] vs [" << second.player_health << "]";
}
