// outcome.cpp -- starting a battle, its ending and consequences, retreats and the celestial fire
//
// NOTES: a battle is framed by battle_timer: start_battle sets it to 1, the
// ending counts it up from the tick the result is decided (voice at 40, hold
// to 200, a 20-tick fade-out) and the reset puts it back to 0. Both an enemy
// retreat and a player retreat make the player wanted.
#include "battle/crew.h"

#include "actors/actor.h"
#include "audio/audio.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "presentation/presentation.h"   // Required for: play_anim()
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/log.h"

// Voices, indexed by random_int(7).
static const int32_t win_voices[7]  = { 225, 229, 230, 231, 235, 236, 237 };
static const int32_t lose_voices[7] = { 222, 232, 233, 234, 238, 239, 240 };

// A taunt (SND_CATS_TAUNT, SND_BOTS_TAUNT) may replace the voice when a crew holds more
// than one of a type.
enum { TAUNT_PERCENT = 24 };

enum {
    RESULT_VOICE_TICK = 40,   // the voice and the dance start
    HOLD_TICKS = 200,         // the result stays on screen until here
    DANCE_ANIM = 11,          // added to the crew type
    DANCE_REPEATS = 6,
    WANTED_TURNS = 16,
};
static const double FADE_OUT_STEP = 0.05;   // 20 ticks

// Celestial fire: a slow-fading layered picture below its marker.
static const float FIRE_DROP = 86.0f;
static const int32_t FIRE_CELL = 173;
static const float FIRE_SPIN = 0.4f;
enum { DRAW_CELESTIAL_FIRE = 8 };

static bool is_side_member(const Actor &a, int32_t side, int32_t ship, int32_t type)
{
    return a.in_use && a.team == side && a.crew_type == type && a.ship == ship;
}

// Fills one side's line-up, ordered by crew type and within a type by slot.
static void line_up_side(int32_t side, int32_t ship, int32_t first_type)
{
    int32_t n = 0;
    for (int32_t type = first_type; type < first_type + 4; type++) {
        for (int32_t slot = 0; slot < MAX_ACTORS; slot++) {
            if (!is_side_member(actors[slot], side, ship, type)) continue;
            // Crews never pass six; a ninth member stays out of the fight.
            if (n == 8) return;
            game.line_up[side][n++] = slot;
        }
    }
}

void build_line_ups(bool player_only)
{
    for (int32_t side = 0; side < 2; side++)
        for (int32_t k = 0; k < 8; k++) game.line_up[side][k] = -1;
    line_up_side(TEAM_PLAYER, 0, GLOAMER);
    if (player_only) return;
    line_up_side(TEAM_PATROL, game.battle_opponent, GRUNT);
}

static void arm_member(Actor &a)
{
    a.alpha = 1.0f;
    a.atk_buff = 0;
    a.def_buff = 0;
    a.fire_mode = 0;
    if ((uint32_t)a.gun >= CREW_TYPES) {
        log_message(LV_ERROR, "gun OOB in all to %s. gun = %d", "start_battle", a.gun);
        return;
    }
    const Gun &g = gun_table[a.gun];
    a.fire_wait = random_int(g.fire_interval);
    a.shots_left = g.shots;
}

// Called by the arrival handling once the player chose to fight battle_opponent.
void start_battle()
{
    build_line_ups(false);
    // Armed in line-up order, so the first waits are drawn in that order too.
    for (int32_t side = 0; side < 2; side++)
        for (int32_t k = 0; k < 8; k++)
            if (game.line_up[side][k] != -1) arm_member(actors[game.line_up[side][k]]);
    game.battle_fade = 0.01f;
    game.battle_timer = 1;
    fade_music_out(MAP_MUSIC);
    fade_music_in(BATTLE_MUSIC);
}

static void play_result_voice()
{
    if (game.battle_result == 0) {
        int32_t pick = random_int(7);
        bool taunt = ships[0].crew_by_type[PSYCHOCAT] > 1 && random_int(100) <= TAUNT_PERCENT;
        play_sound(taunt ? SND_CATS_TAUNT : win_voices[pick]);
        // The victory dance, started out of step.
        for (int32_t slot = 0; slot < MAX_ACTORS; slot++) {
            Actor &a = actors[slot];
            if (!a.in_use || a.ship != 0) continue;
            play_anim(slot, a.crew_type + DANCE_ANIM, DANCE_REPEATS);
            a.anim_tick = -random_int(16);
        }
        return;
    }
    int32_t pick = random_int(7);
    int32_t opp = game.battle_opponent;
    bool taunt = (uint32_t)opp < MAX_SHIPS && ships[opp].crew_by_type[ASSAULT_BOT] > 1
                 && random_int(100) <= TAUNT_PERCENT;
    play_sound(taunt ? SND_BOTS_TAUNT : lose_voices[pick]);
}

static void make_wanted()
{
    game.wanted_turns = WANTED_TURNS;
    if (game.wanted_alpha < 0.001f) game.wanted_alpha = 0.002f;
}

static void enemy_retreats()
{
    log_message(LV_TRACE, "RESULT: ENEMY RETREAT");
    game.retreat_ship = game.battle_opponent;
    make_wanted();
}

static void settle_win()
{
    int32_t opp = game.battle_opponent;
    if ((uint32_t)opp >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "count_crew", opp);
        game.stat_battles_won += 1;
        log_message(LV_TRACE, "Remaining count for ship %d = %d", opp, -1);
        enemy_retreats();
        return;
    }
    int32_t n = count_crew(opp);
    game.stat_battles_won += 1;
    log_message(LV_TRACE, "Remaining count for ship %d = %d", opp, n);
    if (n != 0) {
        enemy_retreats();
        return;
    }
    log_message(LV_TRACE, "RESULT: ENEMY DESTROYED");
    ships[opp].destroyed = 1;   // wrecked at the next arrival check
}

static void settle_loss()
{
    int32_t n = count_crew(0);
    game.stat_battles_lost += 1;
    log_message(LV_TRACE, "Remaining count for player ship %d = %d", 0, n);
    if (n > 0) {
        log_message(LV_TRACE, "RESULT: PLAYER RETREAT");
        game.retreat_ship = 0;
        make_wanted();
        return;
    }
    game.play_over = 1;
    log_message(LV_TRACE, "RESULT: GAME OVER");
}

static void end_battle();

// Once per tick from battle_step after the result is decided.
void battle_outcome()
{
    game.battle_timer += 1;
    if (game.battle_timer == RESULT_VOICE_TICK) play_result_voice();
    if (game.battle_timer <= HOLD_TICKS) return;

    double f = (double)game.battle_fade - FADE_OUT_STEP;
    if (f >= 0.0) {
        game.battle_fade = (float)f;
        return;
    }
    game.battle_fade = 0.0f;
    end_battle();
}

// The fade is over: the crews leave the screen, the result takes effect, and
// the battle's fields return to rest.
static void end_battle()
{
    for (int32_t slot = 0; slot < MAX_ACTORS; slot++) {
        Actor &a = actors[slot];
        if (!a.in_use) continue;
        if (a.ship != 0 && a.ship != game.battle_opponent) continue;
        a.shown = 0;
        a.behaviour = BEHAVIOUR_NONE;
    }

    if (game.battle_result == 0) settle_win();
    else settle_loss();

    reset_battle_state();
    fade_music_out(BATTLE_MUSIC);
    fade_music_in(MAP_MUSIC);
}

// The ending that follows the player's last crew member dying ends play
// before the decided battle's fade-out is over; settled now, the summary
// counts the lost battle.
void settle_battle_at_end_of_play()
{
    if (game.battle_timer == 0 || game.battle_result == -1) return;
    end_battle();
}

void force_retreat(int32_t ship)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "force_retreat", ship);
        return;
    }
    Ship &s = ships[ship];
    int32_t from = s.node;
    ship_wander(ship, true);
    // A node without links gives nowhere to go: the ship stays put.
    if ((uint32_t)s.next_node >= MAX_NODES) {
        s.node = from;
        s.next_node = -1;
        s.holding = 0;
        return;
    }
    game.move_progress = 0.0f;
    do {
        advance_a_ship(ship);
        frame_step();
    } while (game.move_progress < 1.0f);
    s.holding = 0;
    s.node = s.next_node;
    s.next_node = -1;
}

int32_t clone_celestial_fire(int32_t ship)
{
    if ((uint32_t)ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "clone_celestial_fire", ship);
        return -1;
    }
    const Ship &s = ships[ship];
    Vector2 at = (uint32_t)s.node < MAX_NODES ? nodes[s.node].pos : s.pos;
    int32_t slot = acquire_actor(at.x, at.y + FIRE_DROP, 0.0f, 0, false);
    if (slot != -1) {
        Actor &a = actors[slot];
        a.behaviour = BEHAVIOUR_FIRE;
        a.draw_type = DRAW_CELESTIAL_FIRE;
        a.rotation = s.orbit_angle;
        a.texture = tex_32x;
        a.cell_w = FIRE_CELL;
        a.cell_h = FIRE_CELL;
        a.scale = 1.0f;
        a.spin = FIRE_SPIN;
    }
    clear_ship((unsigned)ship);
    return slot;
}
