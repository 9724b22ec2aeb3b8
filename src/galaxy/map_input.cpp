// map_input.cpp -- the player's clicks on the map, journeys, and what waits where the ship arrives
//
// NOTES: the play loop calls map_input once per frame. Journeys, passed turns,
// menus and battles are modal loops that run inside that call; when they
// return, the same call goes on with the arrival check, so an event found on
// arrival is handled before the player can click again.
#include "galaxy/world.h"

#include "battle/crew.h"
#include "menus/menu.h"
#include "presentation/presentation.h"
#include "shell/log.h"
#include "shell/platform.h"

enum {
    NODE_PICK_RADIUS = 40,    // a click this close to a node's centre picks it
    SAVINGS_TO_WIN = 74999,   // the game is won above this
    COFFIN_CYCLE = 30,        // arrival checks between two coffins thrown out
    BRIBE_TURNS = 5,
};

// Answers of the encounter menu.
enum { ENCOUNTER_FIGHT = 0, ENCOUNTER_BRIBE = 1, ENCOUNTER_ESCAPE = 2 };

static bool node_ok(int32_t n) { return n >= 0 && n < MAX_NODES; }

int32_t node_at_point(Vector2 p)
{
    for (int32_t n = 0; n < MAX_NODES; n++) {
        if (!nodes[n].exists) continue;
        int32_t d = int_distance((int32_t)p.x, (int32_t)p.y, (int32_t)nodes[n].pos.x, (int32_t)nodes[n].pos.y);
        if (d < NODE_PICK_RADIUS) return n;
    }
    return -1;
}

void clear_travel()
{
    game.selected_node = -1;
    game.path_dest = -1;
    game.travel_dest = -1;
    game.path_valid = 0;
}

// Whether a battle runs, as seen by the input step and the journey.
static bool battle_running() { return game.battle_timer != 0; }

static void choose_destination(int32_t n)
{
    Ship *player = &ships[0];
    game.selected_node = n;
    game.path_valid = find_path(0, player->node, n);
    game.path_dest = n;
    player->next_node = game.path_valid ? found_path[1] : -1;
}

// The left click on the map. Returns true when it confirms the chosen
// destination, which starts the journey.
static bool click_map()
{
    if (!in_mouse_down(MOUSE_BUTTON_LEFT)) {
        game.click_latch = 0;
        return false;
    }
    if (game.click_latch != 0) return false;
    game.click_latch = 1;

    int32_t n = node_at_point(GetScreenToWorld2D(game.mouse, camera));
    log_message(LV_TRACE, "NODE %d FOUND!\n", n);
    if (n == ships[0].node) {
        game.selected_node = -1;
        log_message(LV_TRACE, "Looking for events at node %d", n);
        game.pending_event = node_ok(n) ? node_event(n) : 0;
        log_message(LV_TRACE, "Event found: %d", game.pending_event);
        clear_travel();
        return false;
    }
    if (n == -1) {
        clear_travel();
        return false;
    }
    if (n == game.path_dest) return true;
    choose_destination(n);
    return false;
}

void map_input()
{
    if (game.screen != SCREEN_PLAY) return;
    if (game.active_menu == -1) camera_input();

    bool travel = false;
    if (game.active_menu == -1 && game.pending_event == 0 && !battle_running()) {
        int32_t b = poll_button_click();
        if (b == BUTTON_PASS_TIME) game.pass_time_requested = 1;
        if (b == BUTTON_SHIP_INFO) game.pending_event = SHIP_INFO;
        travel = click_map();
    }

    if (game.pass_time_requested || travel) {
        bool passing = game.pass_time_requested != 0;
        game.pass_time_requested = 0;
        game.follow_ship = 0;
        if (passing) run_turn(true);
        else if (game.tutorial) run_turn(false);
        else travel_to_selected();
        clear_travel();
    }

    if (!game.ending_started && !battle_running()) {
        if (game.savings > SAVINGS_TO_WIN) {
            win_menu();
            start_ending();
        } else {
            handle_arrival();
        }
    }

    if (game.retreat_ship != -1) {
        force_retreat(game.retreat_ship);
        game.retreat_ship = -1;
    }
}

int32_t check_arrival()
{
    if (game.ending_started || battle_running()) return 0;
    if (game.savings > SAVINGS_TO_WIN) {
        win_menu();
        start_ending();
        return 0;
    }
    return handle_arrival();
}

static void tend_coffins()
{
    for (int32_t slot = 0; slot < MAX_SHIPS; slot++) {
        Ship *s = &ships[slot];
        if (!s->active) continue;
        s->coffin_timer++;
        if (s->coffin_timer <= COFFIN_CYCLE) continue;
        s->coffin_timer = 0;
        if (s->coffin_queue[0] != -1) unload_coffin(slot);
    }
}

// Wrecks destroyed ships and finds the patrol that attacks the player, if any.
static int32_t scan_for_attack()
{
    const Ship &player = ships[0];
    for (int32_t slot = 1; slot < MAX_SHIPS; slot++) {
        Ship *s = &ships[slot];
        if (s->destroyed) {
            clone_ship(slot, 0);
            continue;
        }
        if (!s->active || s->kind != PATROL || s->node != player.node) continue;
        if ((s->bribed_turns == 0 && game.cargo_carried > 0) || game.wanted_turns != 0) {
            log_message(LV_TRACE, "ATTACKED BY %d", slot);
            game.pending_event = ATTACKED;
            return slot;
        }
    }
    return -1;
}

static void answer_attack(int32_t attacker)
{
    int32_t r = bacon_menu(attacker);
    if (r == ENCOUNTER_BRIBE) {
        ships[attacker].bribed_turns = BRIBE_TURNS;
        force_retreat(attacker);
    } else if (r == ENCOUNTER_ESCAPE) {
        force_retreat(0);
    } else if (r == ENCOUNTER_FIGHT) {
        start_battle();
    }
}

int32_t handle_arrival()
{
    bool fighting = game.battle_opponent != -1;
    Ship *player = &ships[0];
    if (!fighting) tend_coffins();

    game.cargo_carried = 0;
    for (int32_t k = 0; k < 4; k++) game.cargo_carried += player->cargo[k];

    int32_t at = player->node;
    if (node_ok(at)) {
        int32_t e = node_event(at);
        if (e >= VOIDSTAR && e <= CELESTIAL_FIRE) game.pending_event = e;
    }

    int32_t attacker = -1;
    if (!fighting && game.retreat_ship == -1 && game.active_menu == -1 && game.fuzz_offline == 0)
        attacker = scan_for_attack();

    int32_t event = game.pending_event;
    int32_t handled = event;
    game.pending_event = 0;
    switch (event) {
    case PIMP_STATION:     recruit_menu_basic(); break;
    case ADVANCED_STATION: recruit_menu_expert(); break;
    case STARSHIP_STATION: upgrade_menu(); break;
    case PLANET:           trade_menu(); break;
    case SHIP_INFO:        ship_summary_menu(); break;
    case VOIDSTAR:
        log_message(LV_TRACE, "toasty!");
        voidstar_menu();
        force_retreat(0);
        break;
    case WARP_COIL:
        log_message(LV_TRACE, "warp coil entered");
        warp_coil_menu();
        break;
    case DERELICT:
        log_message(LV_TRACE, "Salvage found");
        salvage_menu(at);
        break;
    case RESCUE:
        log_message(LV_TRACE, "Rescue found");
        rescue_menu(at);
        break;
    case CELESTIAL_FIRE:
        log_message(LV_TRACE, "Celestial Fire");
        celestial_fire_menu(at);
        break;
    case ATTACKED:
        // Only this call's scan names an attacker; a stale code has nobody to answer.
        if (attacker != -1) answer_attack(attacker);
        else handled = 0;
        break;
    default:
        handled = 0;
        break;
    }

    if (game.respawn_pending != -1) {
        create_patrol(random_int(game.fuzz_level + 1), -1);
        game.respawn_pending = -1;
    }
    return handled;
}
