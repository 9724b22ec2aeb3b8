// battle.cpp -- the automatic fight: targeting, shots, the damage matrix, buffs and healing
//
// NOTES: the fight runs one tick at a time from battle_step, which the play
// screen calls every tick. Damage is worked in single precision and truncated
// toward zero twice over: 7.5 damage takes a member from 100 to 92 health but
// credits only 7 to the shooter's side.
// A shot carries the attack modifier its shooter had when it left; the defence
// modifier is the target's when it lands.
#include "battle/crew.h"

#include "actors/actor.h"
#include "audio/audio.h"
#include "galaxy/random.h"
#include "presentation/presentation.h"   // Required for: play_anim(), stop_anim()
#include "shell/game_state.h"
#include "shell/log.h"

// Shooter type against target type; every pair not listed multiplies by 1.
struct DamageBonus { int32_t shooter; int32_t target; float multiplier; const char *line; };

static const DamageBonus damage_matrix[] = {
    { GLOAMER,     ASSAULT_BOT, 2.0f, "Gloamer versus Assault Bot = 2x damage bonus. Multiplier = %f" },
    { GLOAMER,     INQUISITOR,  2.0f, "Gloamer versus Inquisitor = 2x damage bonus. Multiplier = %f" },
    { PSYCHOCAT,   GRUNT,       2.0f, "Psychocat versus Grunt = 2x damage bonus. Multiplier = %f" },
    { PSYCHOCAT,   INQUISITOR,  2.0f, "Psychocat versus Inquisitor = 2x damage bonus. Multiplier = %f" },
    { LUVBOT,      ASSAULT_BOT, 1.5f, "LuvBot versus Assault bot = 1.5x damage bonus. Multiplier = %f" },
    { LUVBOT,      INQUISITOR,  2.0f, "LuvBot versus Inquisitor = 2x damage bonus. Multiplier = %f" },
    { LUVBOT,      SHIELD_GOON, 1.5f, "LuvBot versus Shield Goon = 1.5x damage bonus. Multiplier = %f" },
    { GRUNT,       LUVBOT,      2.0f, "Grunt versus LuvBot = 2x damage bonus. Multiplier = %f" },
    { GRUNT,       SIREN,       2.0f, "Grunt versus Siren = 2x damage bonus. Multiplier = %f" },
    { ASSAULT_BOT, PSYCHOCAT,   2.0f, "Assault Bot versus Psychocat = 2x damage bonus. Multiplier = %f" },
    { ASSAULT_BOT, SIREN,       2.0f, "Assault bot versus Siren = 2x damage bonus. Multiplier = %f" },
    { SHIELD_GOON, SIREN,       2.0f, "Shield Goon versus Siren = 2x damage bonus. Multiplier = %f" },
};

// Aura pictures (columns of tex_32x) and colours of the three abilities.
static const Color DEBUFF_TINT = { 230, 41, 55, 255 };
static const Color SHIELD_TINT = { 0, 158, 47, 255 };
static const Color HEAL_TINT   = { 0, 228, 48, 255 };
enum { AURA_ATK_DEBUFF = 25, AURA_HEAL = 26, AURA_DEF_DEBUFF = 28, AURA_SHIELD = 29 };
static const float AURA_SCALE = 3.0f;

enum { SIREN_HEAL = 15, IDLE_LIMIT = 200, FIRE_MODE_READY = 0, FIRE_MODE_SPENT = 9 };
static const float SHOT_HEIGHT = 30.0f;    // shots leave at chest height
static const float FADE_IN_STEP = 0.025f;  // 0.01 to 1.0 in 40 ticks

void reset_battle_state()
{
    game.team_damage[0] = 0;
    game.team_damage[1] = 0;
    game.battle_result = -1;
    game.battle_opponent = -1;
    game.idle_ticks = 0;
    game.battle_timer = 0;
    game.battle_fade = 0.0f;
}

static bool valid_actor(int32_t slot) { return slot >= 0 && slot < MAX_ACTORS; }

// A line-up entry that names a living crew member.
static bool alive_entry(int32_t slot) { return valid_actor(slot) && actors[slot].health > 0; }

int32_t choose_target(int32_t team)
{
    if (team != 0 && team != 1) {
        log_message(LV_ERROR, "Team OOB in call to %s. Team = %d", "choose_target", team);
        return -1;
    }
    int32_t living[8];
    int32_t count = 0;
    for (int32_t k = 0; k < 8; k++) {
        int32_t slot = game.line_up[team][k];
        if (alive_entry(slot)) living[count++] = slot;
    }
    if (count == 0) return -1;
    int32_t i = random_int(count);
    log_message(LV_TRACE, "TEAM: %d  - TARGET = %d chosen by rnd %d", team, living[i], i);
    return living[i];
}

int32_t choose_heal_target(int32_t team)
{
    if (team != 0 && team != 1) {
        log_message(LV_ERROR, "Team OOB in call to %s. Team = %d", "choose_heal_target", team);
        return -1;
    }
    int32_t best = 100;
    int32_t result = -1;
    for (int32_t k = 0; k < 8; k++) {
        int32_t slot = game.line_up[team][k];
        if (!valid_actor(slot)) continue;
        int32_t health = actors[slot].health;
        if (health > 0 && health < best) {
            best = health;
            result = slot;
        }
    }
    log_message(LV_TRACE, "TEAM: %d  - TARGET = %d chosen for healing", team, result);
    return result;
}

void fire_effect(int32_t shooter, int32_t gun)
{
    if ((uint32_t)shooter >= MAX_ACTORS) {
        log_message(LV_ERROR, "shooter OOB in all to %s. Shooter = %d", "fire_effect", shooter);
        return;
    }
    if ((uint32_t)gun >= CREW_TYPES) {
        log_message(LV_ERROR, "gun OOB in all to %s. gun = %d", "fire_effect", gun);
        return;
    }
    if (gun == INQUISITOR) {
        int32_t t = choose_target(0);
        if (t == -1) return;
        if (random_int(100) % 2 == 1) {
            log_message(LV_TRACE, "Inquisitor applied a DEF DEBUFF");
            spawn_aura(t, AURA_DEF_DEBUFF, AURA_SCALE, DEBUFF_TINT);
            actors[t].def_buff = -1;
        } else {
            log_message(LV_TRACE, "Inquisitor applied a ATK DEBUFF");
            spawn_aura(t, AURA_ATK_DEBUFF, AURA_SCALE, DEBUFF_TINT);
            actors[t].atk_buff = -1;
        }
    } else if (gun == SHIELD_GOON) {
        int32_t t = choose_target(1);
        if (t == -1) return;
        spawn_aura(t, AURA_SHIELD, AURA_SCALE, SHIELD_TINT);
        actors[t].def_buff = 1;
    } else if (gun == SIREN) {
        int32_t t = choose_heal_target(0);
        if (t == -1) return;
        spawn_aura(t, AURA_HEAL, AURA_SCALE, HEAL_TINT);
        int32_t healed = actors[t].health + SIREN_HEAL;
        actors[t].health = healed > 100 ? 100 : healed;
    }
}

void fire_shot(int32_t shooter, int32_t gun, float x, float y, float z, int32_t target, int32_t from_player)
{
    if ((uint32_t)shooter >= MAX_ACTORS) {
        log_message(LV_ERROR, "shooter OOB in all to %s. Shooter = %d", "fire_shot", shooter);
        return;
    }
    if ((uint32_t)gun >= CREW_TYPES) {
        log_message(LV_ERROR, "gun OOB in all to %s. gun = %d", "fire_shot", gun);
        return;
    }
    // The player's crew stand on the right and fire leftwards.
    int32_t s = spawn_radiance(x, y, z, target, from_player == 0);
    const Gun &g = gun_table[gun];
    if (s != -1) {
        actors[s].gun = gun;
        actors[s].tint = g.shot_tint;
        actors[s].cell_x = g.shot_cell;
        actors[s].speed = g.shot_speed;
        actors[s].atk_buff = actors[shooter].atk_buff;
    }
    play_sound(g.shot_sound);
    fire_effect(shooter, gun);
}

// The matrix multiplier of a shooter type against a target type, logged when it is a bonus.
static float matrix_multiplier(int32_t shooter_type, int32_t target_type)
{
    for (const DamageBonus &bonus : damage_matrix) {
        if (bonus.shooter != shooter_type || bonus.target != target_type) continue;
        log_message(LV_TRACE, bonus.line, (double)bonus.multiplier);
        return bonus.multiplier;
    }
    return 1.0f;
}

static void kill_crew_member(int32_t target)
{
    Actor &a = actors[target];
    if (a.team == TEAM_PLAYER) game.stat_crew_killed += 1;
    a.flicker = 1;
    a.health = 0;
    a.behaviour = BEHAVIOUR_DYING_CREW;
    // Only a real crew member has a dead picture, a coffin and a death cry.
    bool crew = (uint32_t)a.crew_type < CREW_TYPES;
    if (crew) {
        a.cell_x = dead_cell[a.crew_type].col;
        a.cell_y = dead_cell[a.crew_type].row;
        load_coffin(a.ship, a.crew_type);
    }
    stop_anim(target);
    if (crew) play_sound(death_sound[a.crew_type]);
}

// Called by a shot that reached its target (update_actors).
void apply_damage(int32_t shot, int32_t target)
{
    if ((uint32_t)shot >= MAX_ACTORS) {
        log_message(LV_ERROR, "shot OOB in all to %s. Shot = %d", "apply_damage", shot);
        return;
    }
    if ((uint32_t)target >= MAX_ACTORS) {
        log_message(LV_ERROR, "target OOB in all to %s. Target = %d", "apply_damage", target);
        return;
    }
    Actor &t = actors[target];
    if (t.health <= 0) return;   // a shot landing on the dead is wasted
    int32_t gun = actors[shot].gun;
    if ((uint32_t)gun >= CREW_TYPES) {
        log_message(LV_ERROR, "gun OOB in all to %s. gun = %d", "apply_damage", gun);
        return;
    }
    const Gun &g = gun_table[gun];

    float m = matrix_multiplier(g.crew_type, t.crew_type);
    if (actors[shot].atk_buff > 0) {
        m *= 1.5f;
        log_message(LV_TRACE, "Attack buff in effect. Multiplier = %f", (double)m);
    } else if (actors[shot].atk_buff < 0) {
        m *= 0.5f;
        log_message(LV_TRACE, "Attack DEBUFF in effect. Multiplier = %f", (double)m);
    }
    if (t.def_buff > 0) {
        m *= 0.5f;
        log_message(LV_TRACE, "Defense buff in effect. Multiplier = %f", (double)m);
    } else if (t.def_buff < 0) {
        m *= 1.5f;
        log_message(LV_TRACE, "Defense DEBUFF in effect. Multiplier = %f", (double)m);
    }

    float d = (float)g.damage * m;
    t.health = (int32_t)((float)t.health - d);
    // The damage is credited to the shooter's side; a target outside both
    // sides (a slot reused since the shot left) credits nobody.
    if (t.team == TEAM_PLAYER || t.team == TEAM_PATROL) {
        int32_t side = t.team ^ 1;
        game.team_damage[side] = (int32_t)((float)game.team_damage[side] + d);
    }

    if (t.health > 0 || t.behaviour == BEHAVIOUR_DYING_CREW) return;
    kill_crew_member(target);
}

// One member's turn in the shooting order.
static void member_shoots(int32_t side, int32_t shooter)
{
    Actor &a = actors[shooter];
    a.fire_wait -= 1;
    if (a.fire_wait > 0) return;
    int32_t t = choose_target(1 - side);
    if (t != -1) {
        fire_shot(shooter, a.gun, a.x, a.y, a.z + SHOT_HEIGHT, t, side == 0 ? 1 : 0);
        int32_t interval = (uint32_t)a.gun < CREW_TYPES ? gun_table[a.gun].fire_interval : 0;
        a.fire_wait = interval + random_int(interval);
        a.shots_left -= 1;
        if (a.shots_left <= 0) a.fire_mode = FIRE_MODE_SPENT;
    }
    play_anim(shooter, a.crew_type + 1, 0);
}

void battle_tick()
{
    int32_t living[2] = { 0, 0 };
    int32_t armed = 0;
    for (int32_t side = 0; side < 2; side++) {
        for (int32_t k = 0; k < 8; k++) {
            int32_t slot = game.line_up[side][k];
            if (!valid_actor(slot)) continue;
            if (actors[slot].health > 0) living[side] += 1;
            if (actors[slot].shots_left != 0) armed += 1;   // the dying still count
        }
    }
    if (living[0] == 0) { game.battle_result = 1; return; }
    if (living[1] == 0) { game.battle_result = 0; return; }
    if (game.battle_fade < 1.0f) return;   // nobody shoots while the screen fades in

    if (armed == 0) {
        game.idle_ticks += 1;
        if (game.idle_ticks == IDLE_LIMIT) {
            log_message(LV_TRACE, "Team 0 damage = %d", game.team_damage[0]);
            log_message(LV_TRACE, "Team 1 damage = %d", game.team_damage[1]);
            // A tie goes against the player.
            game.battle_result = game.team_damage[0] <= game.team_damage[1] ? 1 : 0;
        }
    }

    for (int32_t side = 0; side < 2; side++) {
        for (int32_t k = 0; k < 8; k++) {
            int32_t slot = game.line_up[side][k];
            if (!alive_entry(slot) || actors[slot].fire_mode != FIRE_MODE_READY) continue;
            member_shoots(side, slot);
        }
    }
}

void battle_step()
{
    if (game.battle_fade > 0.0f && game.battle_result == -1) {
        float f = game.battle_fade + FADE_IN_STEP;
        game.battle_fade = f > 1.0f ? 1.0f : f;
    }
    if (game.battle_timer == 0) return;
    if (game.battle_result == -1) {
        battle_tick();
        if (game.battle_timer != 0 && game.battle_result != -1) battle_outcome();
        return;
    }
    battle_outcome();
}
