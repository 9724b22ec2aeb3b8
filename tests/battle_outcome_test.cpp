// battle_outcome_test.cpp -- the ending of a battle and what it leaves on the map.
#include "battle_fixture.h"

#include "audio/audio.h"

// Runs the ending of decided battles tick by tick and checks what it leaves in ships, counters,
// log lines and music. The tests place crews first, then either call finish, which builds the
// line-ups and steps until the battle timer is back at 0, or set the same game fields by hand to
// stop partway. The result (0 for a player win, 1 for a loss) and the losing side's remaining crew
// together pick the outcome. The state is global, and the base fixture resets it before a test.
class BattleOutcomeTest : public BattleWorld {
protected:
    // A decided battle run through its ending; returns the ticks it took.
    int32_t finish(int32_t result)
    {
        game.battle_opponent = ENEMY_SHIP;
        build_line_ups(false);
        game.battle_timer = 1;
        game.battle_fade = 1.0f;
        game.battle_result = result;
        // Damage and idle ticks start non-zero so that the zeros in expect_reset prove the ending
        // cleared them.
        game.team_damage[0] = 40;
        game.team_damage[1] = 30;
        game.idle_ticks = 200;
        int32_t ticks = 0;
        // The cap ends the loop if the timer never returns to 0; a normal ending takes 219 ticks,
        // far below 1000.
        while (game.battle_timer != 0 && ticks < 1000) {
            battle_step();
            ticks++;
        }
        return ticks;
    }

    void expect_reset()
    {
        EXPECT_EQ(game.battle_timer, 0);
        // -1 stands for undecided here and for no opponent on the next line; a leftover 0 would
        // read as a player win or as ship 0.
        EXPECT_EQ(game.battle_result, -1);
        EXPECT_EQ(game.battle_opponent, -1);
        EXPECT_EQ(game.idle_ticks, 0);
        EXPECT_EQ(game.team_damage[0], 0);
        EXPECT_EQ(game.team_damage[1], 0);
        EXPECT_EQ(game.battle_fade, 0.0f);
        EXPECT_EQ(music_tracks[BATTLE_MUSIC].state, MUSIC_FADING_OUT);
        EXPECT_EQ(music_tracks[MAP_MUSIC].state, MUSIC_FADING_IN);
    }
};

TEST_F(BattleOutcomeTest, WinOverAWholeDeadCrewDestroysThePatrol)
{
    // No crew is added to ENEMY_SHIP, so its count is 0 and the win destroys it instead of sending
    // it away.
    int32_t gloamer = add_crew(0, GLOAMER);
    actors[gloamer].shown = 1;
    // From timer 1 the hold lasts to 200; the fade-out's 20th tick ends it.
    EXPECT_EQ(finish(0), 219);
    EXPECT_EQ(ships[ENEMY_SHIP].destroyed, 1);
    EXPECT_EQ(game.retreat_ship, -1);
    EXPECT_EQ(game.wanted_turns, 0);
    EXPECT_EQ(game.stat_battles_won, 1);
    EXPECT_EQ(actors[gloamer].shown, 0);
    std::string log = read_log_file();
    EXPECT_NE(log.find("Remaining count for ship 3 = 0\nRESULT: ENEMY DESTROYED\n"), std::string::npos);
    expect_reset();
}

TEST_F(BattleOutcomeTest, WinWithSurvivorsSendsThePatrolAwayAndMakesThePlayerWanted)
{
    add_crew(0, GLOAMER);
    add_crew(ENEMY_SHIP, GRUNT);
    add_crew(ENEMY_SHIP, GRUNT);
    finish(0);
    EXPECT_EQ(ships[ENEMY_SHIP].destroyed, 0);
    EXPECT_EQ(game.retreat_ship, ENEMY_SHIP);
    // A retreat by either side sets 16 wanted turns, while a destroyed patrol or a lost game
    // leaves 0.
    EXPECT_EQ(game.wanted_turns, 16);
    EXPECT_FLOAT_EQ(game.wanted_alpha, 0.002f);
    EXPECT_EQ(game.stat_battles_won, 1);
    EXPECT_NE(read_log_file().find("Remaining count for ship 3 = 2\nRESULT: ENEMY RETREAT\n"), std::string::npos);
    expect_reset();
}

TEST_F(BattleOutcomeTest, LossWithCrewLeftSendsThePlayerAway)
{
    add_crew(0, LUVBOT);
    add_crew(ENEMY_SHIP, GRUNT);
    game.wanted_alpha = 0.5f;   // a sign already showing keeps its opacity
    finish(1);
    // 0 is the player's own slot, a real ship to move; -1 is the value for no retreat.
    EXPECT_EQ(game.retreat_ship, 0);
    EXPECT_EQ(game.stat_battles_lost, 1);
    EXPECT_EQ(game.stat_battles_won, 0);
    EXPECT_EQ(game.wanted_turns, 16);
    EXPECT_FLOAT_EQ(game.wanted_alpha, 0.5f);
    EXPECT_EQ(game.play_over, 0);
    EXPECT_NE(read_log_file().find("Remaining count for player ship 0 = 1\nRESULT: PLAYER RETREAT\n"),
              std::string::npos);
    expect_reset();
}

TEST_F(BattleOutcomeTest, LossWithNoCrewEndsTheGame)
{
    // Only the patrol has crew, so the player's count is 0 and the loss sets play_over rather than
    // a retreat.
    add_crew(ENEMY_SHIP, GRUNT);
    finish(1);
    EXPECT_EQ(game.play_over, 1);
    EXPECT_EQ(game.retreat_ship, -1);
    EXPECT_EQ(game.wanted_turns, 0);
    EXPECT_EQ(game.stat_battles_lost, 1);
    EXPECT_NE(read_log_file().find("Remaining count for player ship 0 = 0\nRESULT: GAME OVER\n"), std::string::npos);
    expect_reset();
}

TEST_F(BattleOutcomeTest, OpponentOutOfRangeIsLoggedAndTreatedAsARetreat)
{
    add_crew(0, GLOAMER);
    build_line_ups(true);
    // Set after build_line_ups has run, so the bad slot is first met by the battle steps. finish
    // does not fit here, as it puts ENEMY_SHIP in this field.
    game.battle_opponent = 40;
    game.battle_timer = 1;
    game.battle_fade = 1.0f;
    game.battle_result = 0;
    while (game.battle_timer != 0) battle_step();
    EXPECT_EQ(game.stat_battles_won, 1);
    // count_crew gives -1 for the bad slot. That is not 0, so the win is handled as one over
    // survivors and 40 is stored as the ship to retreat.
    EXPECT_EQ(game.retreat_ship, 40);
    EXPECT_EQ(game.wanted_turns, 16);
    std::string log = read_log_file();
    EXPECT_NE(log.find("Ship OOB in call to count_crew. Ship = 40\n"
                       "Remaining count for ship 40 = -1\nRESULT: ENEMY RETREAT\n"), std::string::npos);
    // The map input's retreat then refuses the slot and moves nothing.
    force_retreat(game.retreat_ship);
    EXPECT_NE(read_log_file().find("Ship OOB in call to force_retreat. Ship = 40\n"), std::string::npos);
}

TEST_F(BattleOutcomeTest, VictoryDanceStartsOnceAtTickForty)
{
    int32_t a = add_crew(0, GLOAMER);
    int32_t b = add_crew(0, PSYCHOCAT);
    int32_t enemy = add_crew(ENEMY_SHIP, GRUNT);
    game.battle_opponent = ENEMY_SHIP;
    build_line_ups(false);
    game.battle_timer = 1;
    game.battle_fade = 1.0f;
    game.battle_result = 0;
    // The timer starts at 1, so 38 steps bring it to 39, one tick before the dance.
    for (int32_t i = 0; i < 38; i++) battle_step();
    EXPECT_EQ(game.battle_timer, 39);
    EXPECT_EQ(actors[a].anim, 0);
    battle_step();
    EXPECT_EQ(game.battle_timer, 40);
    EXPECT_EQ(actors[a].anim, GLOAMER + 11);
    EXPECT_EQ(actors[b].anim, PSYCHOCAT + 11);
    EXPECT_EQ(actors[a].anim_repeats, 6);
    EXPECT_LE(actors[a].anim_tick, 0);
    EXPECT_GT(actors[a].anim_tick, -16);
    EXPECT_EQ(actors[enemy].anim, 0);   // only the player's crew dance

    // Nothing starts the dance (or the voice with it) a second time.
    actors[a].anim = 0;
    while (game.battle_timer != 0) battle_step();
    EXPECT_EQ(actors[a].anim, 0);
}

TEST_F(BattleOutcomeTest, FadeOutRunsTwentyTicksAfterTheHold)
{
    add_crew(0, GLOAMER);
    add_crew(ENEMY_SHIP, GRUNT);
    game.battle_opponent = ENEMY_SHIP;
    build_line_ups(false);
    game.battle_timer = 1;
    game.battle_fade = 1.0f;
    game.battle_result = 1;
    for (int32_t i = 0; i < 199; i++) battle_step();
    EXPECT_EQ(game.battle_timer, 200);
    EXPECT_EQ(game.battle_fade, 1.0f);   // the fade-in stops once the result is set
    battle_step();
    EXPECT_NEAR(game.battle_fade, 0.95f, 1e-6);
    for (int32_t i = 0; i < 18; i++) battle_step();
    // 19 fade steps of 0.05 leave 1.0 - 0.95 = 0.05; the wider tolerance allows for float rounding
    // adding up over them.
    EXPECT_NEAR(game.battle_fade, 0.05f, 1e-5);
    EXPECT_EQ(game.battle_timer, 219);
    battle_step();   // the 20th step would go below 0: the battle is over
    EXPECT_EQ(game.battle_timer, 0);
    EXPECT_EQ(game.battle_fade, 0.0f);
}

TEST_F(BattleOutcomeTest, CelestialFireLeavesAFadingFireAndRemovesTheMarker)
{
    ships[7].active = 1;
    ships[7].kind = CELESTIAL_FIRE;
    ships[7].node = 5;
    ships[7].orbit_angle = 33.0f;
    nodes[5].pos = Vector2{ 1000.0f, 2000.0f };
    int32_t fire = clone_celestial_fire(7);
    ASSERT_NE(fire, -1);
    const Actor &f = actors[fire];
    EXPECT_EQ(f.x, 1000.0f);
    // The fire takes the node's x and lies 86 past its y: 2000 + 86 = 2086.
    EXPECT_EQ(f.y, 2086.0f);
    EXPECT_EQ(f.behaviour, BEHAVIOUR_FIRE);
    EXPECT_EQ(f.draw_type, 8);
    EXPECT_EQ(f.rotation, 33.0f);
    EXPECT_EQ(f.cell_w, 173);
    EXPECT_EQ(f.cell_h, 173);
    EXPECT_FLOAT_EQ(f.spin, 0.4f);
    EXPECT_EQ(ships[7].active, 0);

    EXPECT_EQ(clone_celestial_fire(32), -1);
    EXPECT_NE(read_log_file().find("Ship OOB in call to clone_celestial_fire. Ship = 32\n"), std::string::npos);
}
