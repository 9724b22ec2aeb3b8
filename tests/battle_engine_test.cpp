// battle_engine_test.cpp -- damage, abilities, the fade-in gate and the idle rule of a fight.
#include "battle_fixture.h"

class BattleEngineTest : public BattleWorld {};

TEST_F(BattleEngineTest, DamageFollowsMatrixModifiersAndTruncation)
{
    struct Case {
        const char *name;
        int32_t gun, target_type, atk_buff, def_buff;
        int32_t health_left, credited;
        const char *log_line;
    };
    const Case cases[] = {
        { "gloamer at shielded assault bot", GLOAMER, ASSAULT_BOT, 0, 1, 90, 10,
          "Gloamer versus Assault Bot = 2x damage bonus. Multiplier = 2.000000\n"
          "Defense buff in effect. Multiplier = 1.000000\n" },
        { "assault bot at def-debuffed psychocat", ASSAULT_BOT, PSYCHOCAT, 0, -1, 64, 36,
          "Assault Bot versus Psychocat = 2x damage bonus. Multiplier = 2.000000\n"
          "Defense DEBUFF in effect. Multiplier = 3.000000\n" },
        { "luvbot at shield goon", LUVBOT, SHIELD_GOON, 0, 0, 94, 6,
          "LuvBot versus Shield Goon = 1.5x damage bonus. Multiplier = 1.500000\n" },
        { "buffed psychocat at shield goon: 7.5 leaves 92, credits 7", PSYCHOCAT, SHIELD_GOON, 1, 0, 92, 7,
          "Attack buff in effect. Multiplier = 1.500000\n" },
        { "atk-debuffed grunt at gloamer: 5", GRUNT, GLOAMER, -1, 0, 95, 5,
          "Attack DEBUFF in effect. Multiplier = 0.500000\n" },
        { "inquisitor has no bonus", INQUISITOR, SIREN, 0, 0, 90, 10, "" },
        { "siren's own shot", SIREN, GRUNT, 0, 0, 100, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int32_t target_ship = c.target_type < GRUNT ? 0 : ENEMY_SHIP;
        int32_t target = add_crew(target_ship, c.target_type);
        actors[target].def_buff = c.def_buff;
        int32_t shot = add_shot(c.gun, target, c.atk_buff);
        apply_damage(shot, target);
        EXPECT_EQ(actors[target].health, c.health_left);
        int32_t shooter_side = target_ship == 0 ? 1 : 0;
        EXPECT_EQ(game.team_damage[shooter_side], c.credited);
        EXPECT_EQ(game.team_damage[1 - shooter_side], 0);
        EXPECT_EQ(read_log_file(), c.log_line);
    }
}

TEST_F(BattleEngineTest, ShotOnTheDeadIsWastedAndTwoShotsKillOnce)
{
    int32_t victim = add_crew(0, LUVBOT);
    actors[victim].health = 15;
    int32_t first = add_shot(GRUNT, victim, 0);    // 20 with the bonus: a kill
    int32_t second = add_shot(GRUNT, victim, 0);
    apply_damage(first, victim);
    apply_damage(second, victim);

    const Actor &v = actors[victim];
    EXPECT_EQ(v.health, 0);
    EXPECT_EQ(v.behaviour, BEHAVIOUR_DYING_CREW);
    EXPECT_EQ(v.flicker, 1);
    EXPECT_EQ(v.cell_x, dead_cell[LUVBOT].col);
    EXPECT_EQ(v.cell_y, dead_cell[LUVBOT].row);
    EXPECT_EQ(game.stat_crew_killed, 1);
    EXPECT_EQ(game.team_damage[1], 20);   // the wasted shot credits nothing
    EXPECT_EQ(ships[0].coffin_queue[0], LUVBOT);
    EXPECT_EQ(ships[0].coffin_queue[1], -1);
}

TEST_F(BattleEngineTest, PatrolDeathsAreNotCountedAsCrewKilled)
{
    int32_t grunt = add_crew(ENEMY_SHIP, GRUNT);
    actors[grunt].health = 5;
    apply_damage(add_shot(GLOAMER, grunt, 0), grunt);
    EXPECT_EQ(actors[grunt].health, 0);
    EXPECT_EQ(game.stat_crew_killed, 0);
    EXPECT_EQ(ships[ENEMY_SHIP].coffin_queue[0], GRUNT);
}

TEST_F(BattleEngineTest, BadSlotsAreRefusedAndLogged)
{
    int32_t grunt = add_crew(ENEMY_SHIP, GRUNT);
    apply_damage(640, grunt);
    apply_damage(add_shot(GLOAMER, grunt, 0), -1);
    fire_effect(700, SIREN);
    fire_effect(grunt, 8);
    EXPECT_EQ(actors[grunt].health, 100);
    EXPECT_EQ(read_log_file(),
              "shot OOB in all to apply_damage. Shot = 640\n"
              "target OOB in all to apply_damage. Target = -1\n"
              "shooter OOB in all to fire_effect. Shooter = 700\n"
              "gun OOB in all to fire_effect. gun = 8\n");
}

TEST_F(BattleEngineTest, SirenHealsOnlyTheWeakestWounded)
{
    int32_t siren = add_crew(0, SIREN);
    int32_t cat = add_crew(0, PSYCHOCAT);
    int32_t bot = add_crew(0, LUVBOT);
    build_line_ups(true);

    // Everyone unhurt: no target, no aura, nobody changes.
    int32_t auras = count_behaviour(BEHAVIOUR_AURA);
    fire_effect(siren, SIREN);
    EXPECT_EQ(count_behaviour(BEHAVIOUR_AURA), auras);
    for (int32_t slot : { siren, cat, bot }) EXPECT_EQ(actors[slot].health, 100);
    EXPECT_NE(read_log_file().find("TEAM: 0  - TARGET = -1 chosen for healing"), std::string::npos);

    // The weakest is healed by 15; a tie goes to the earlier place; never above 100.
    actors[cat].health = 40;
    actors[bot].health = 40;
    fire_effect(siren, SIREN);
    EXPECT_EQ(actors[cat].health, 55);
    EXPECT_EQ(actors[bot].health, 40);
    EXPECT_EQ(count_behaviour(BEHAVIOUR_AURA), auras + 1);
    actors[cat].health = 95;
    actors[bot].health = 100;
    fire_effect(siren, SIREN);
    EXPECT_EQ(actors[cat].health, 100);

    // The dead are not healed.
    actors[bot].health = 0;
    EXPECT_EQ(choose_heal_target(0), -1);
}

TEST_F(BattleEngineTest, InquisitorDebuffsThePlayerAndShieldGoonShieldsThePatrol)
{
    int32_t gloamer = add_crew(0, GLOAMER);
    int32_t inquisitor = add_crew(ENEMY_SHIP, INQUISITOR);
    int32_t goon = add_crew(ENEMY_SHIP, SHIELD_GOON);
    game.battle_opponent = ENEMY_SHIP;
    build_line_ups(false);

    // Over a few casts both debuffs appear, only ever on the player's crew.
    for (int32_t i = 0; i < 12; i++) fire_effect(inquisitor, INQUISITOR);
    EXPECT_EQ(actors[gloamer].def_buff, -1);
    EXPECT_EQ(actors[gloamer].atk_buff, -1);
    EXPECT_EQ(actors[inquisitor].def_buff, 0);
    EXPECT_EQ(actors[goon].def_buff, 0);

    fire_effect(goon, SHIELD_GOON);
    EXPECT_EQ(actors[inquisitor].def_buff + actors[goon].def_buff, 1);
    EXPECT_EQ(actors[gloamer].def_buff, -1);

    // A shot carries the modifier its shooter had when it left.
    int32_t target = goon;
    actors[goon].def_buff = 0;
    fire_shot(gloamer, GLOAMER, 0.0f, 0.0f, 30.0f, target, 1);
    actors[gloamer].atk_buff = 0;
    int32_t shot = -1;
    for (int32_t s = 0; s < MAX_ACTORS; s++)
        if (actors[s].in_use && actors[s].behaviour == BEHAVIOUR_SHOT) shot = s;
    ASSERT_NE(shot, -1);
    EXPECT_EQ(actors[shot].atk_buff, -1);
    EXPECT_EQ(actors[shot].cell_x, gun_table[GLOAMER].shot_cell);
    EXPECT_EQ(actors[shot].flip, 0);   // the player's crew fire leftwards
    apply_damage(shot, goon);
    EXPECT_EQ(actors[goon].health, 95);
}

// A battle with the given crews started as the arrival handling starts one.
class BattleFightTest : public BattleWorld {
protected:
    int32_t run_until_first_shot(int32_t limit)
    {
        for (int32_t tick = 1; tick <= limit; tick++) {
            battle_step();
            if (count_behaviour(BEHAVIOUR_SHOT) > 0) return tick;
        }
        return -1;
    }
};

TEST_F(BattleFightTest, FirstShotsLeaveOnlyAfterTheFortyTickFadeIn)
{
    int32_t gloamer = add_crew(0, GLOAMER);
    add_crew(ENEMY_SHIP, GRUNT);
    game.battle_opponent = ENEMY_SHIP;
    start_battle();
    EXPECT_EQ(game.battle_timer, 1);
    EXPECT_FLOAT_EQ(game.battle_fade, 0.01f);
    EXPECT_EQ(actors[gloamer].shots_left, gun_table[GLOAMER].shots);

    // Whatever the waits, nothing leaves while the screen fades in; a member
    // whose wait is 1 fires in the very tick the fade completes.
    for (int32_t side = 0; side < 2; side++) actors[game.line_up[side][0]].fire_wait = 0;
    actors[gloamer].fire_wait = 1;
    EXPECT_EQ(run_until_first_shot(100), 40);
    EXPECT_EQ(game.battle_fade, 1.0f);
    EXPECT_EQ(count_behaviour(BEHAVIOUR_SHOT), 2);   // both sides, wait 1 and wait 0
    EXPECT_EQ(actors[gloamer].shots_left, gun_table[GLOAMER].shots - 1);
    EXPECT_GE(actors[gloamer].fire_wait, gun_table[GLOAMER].fire_interval);
}

TEST_F(BattleFightTest, BothSidesOutOfShotsDamageDecidesAfterTwoHundredIdleTicks)
{
    struct Case { int32_t damage0, damage1, result; };
    const Case cases[] = { { 30, 20, 0 }, { 20, 20, 1 }, { 10, 20, 1 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage0 * 100 + c.damage1);
        SetUp();
        add_crew(0, GLOAMER);
        add_crew(ENEMY_SHIP, GRUNT);
        game.battle_opponent = ENEMY_SHIP;
        start_battle();
        game.battle_fade = 1.0f;
        for (int32_t side = 0; side < 2; side++) {
            actors[game.line_up[side][0]].shots_left = 0;
            actors[game.line_up[side][0]].fire_mode = 9;
        }
        game.team_damage[0] = c.damage0;
        game.team_damage[1] = c.damage1;
        for (int32_t i = 0; i < 199; i++) battle_tick();
        EXPECT_EQ(game.battle_result, -1);
        EXPECT_EQ(game.idle_ticks, 199);
        battle_tick();
        EXPECT_EQ(game.battle_result, c.result);
        std::string log = read_log_file();
        char line[64];
        snprintf(line, sizeof line, "Team 0 damage = %d\nTeam 1 damage = %d\n", c.damage0, c.damage1);
        EXPECT_NE(log.find(line), std::string::npos);
    }
}

TEST_F(BattleFightTest, DyingMemberWithShotsLeftHoldsOffTheIdleCount)
{
    add_crew(0, GLOAMER);
    int32_t grunt = add_crew(ENEMY_SHIP, GRUNT);
    int32_t dying = add_crew(ENEMY_SHIP, ASSAULT_BOT);
    game.battle_opponent = ENEMY_SHIP;
    start_battle();
    game.battle_fade = 1.0f;
    for (int32_t side = 0; side < 2; side++)
        for (int32_t slot : game.line_up[side])
            if (slot != -1) { actors[slot].shots_left = 0; actors[slot].fire_mode = 9; }
    actors[dying].shots_left = 2;
    actors[dying].health = 1;
    apply_damage(add_shot(GLOAMER, dying, 0), dying);
    ASSERT_EQ(actors[dying].behaviour, BEHAVIOUR_DYING_CREW);

    // The fade-out takes 67 ticks; until the member leaves the line-up nobody is idle.
    int32_t first_idle_tick = -1;
    for (int32_t tick = 1; tick <= 100 && first_idle_tick == -1; tick++) {
        battle_step();
        update_actors();
        if (game.idle_ticks > 0) first_idle_tick = tick;
    }
    EXPECT_EQ(first_idle_tick, 68);
    EXPECT_EQ(game.line_up[1][0], grunt);
    EXPECT_EQ(game.line_up[1][1], -1);
    EXPECT_EQ(game.battle_result, -1);
}

TEST_F(BattleFightTest, SideWithNoLivingMemberLosesAtOnce)
{
    int32_t gloamer = add_crew(0, GLOAMER);
    int32_t grunt = add_crew(ENEMY_SHIP, GRUNT);
    game.battle_opponent = ENEMY_SHIP;
    start_battle();
    actors[grunt].health = 0;
    battle_tick();
    EXPECT_EQ(game.battle_result, 0);

    SetUp();
    gloamer = add_crew(0, GLOAMER);
    add_crew(ENEMY_SHIP, GRUNT);
    game.battle_opponent = ENEMY_SHIP;
    start_battle();
    actors[gloamer].health = 0;
    battle_tick();
    EXPECT_EQ(game.battle_result, 1);
}

TEST_F(BattleFightTest, LineUpsOrderByTypeThenSlotAndPlayerOnlyClearsTheEnemy)
{
    int32_t cat = add_crew(0, PSYCHOCAT);
    int32_t gloamer_a = add_crew(0, GLOAMER);
    int32_t grunt = add_crew(ENEMY_SHIP, GRUNT);
    int32_t gloamer_b = add_crew(0, GLOAMER);
    add_crew(5, GRUNT);                                  // another patrol's crew stays out
    int32_t bot = add_crew(ENEMY_SHIP, ASSAULT_BOT);
    game.battle_opponent = ENEMY_SHIP;
    build_line_ups(false);
    const int32_t player_expected[8] = { gloamer_a, gloamer_b, cat, -1, -1, -1, -1, -1 };
    const int32_t enemy_expected[8] = { grunt, bot, -1, -1, -1, -1, -1, -1 };
    for (int32_t k = 0; k < 8; k++) {
        EXPECT_EQ(game.line_up[0][k], player_expected[k]);
        EXPECT_EQ(game.line_up[1][k], enemy_expected[k]);
    }
    build_line_ups(true);
    for (int32_t k = 0; k < 8; k++) {
        EXPECT_EQ(game.line_up[0][k], player_expected[k]);
        EXPECT_EQ(game.line_up[1][k], -1);
    }
}
