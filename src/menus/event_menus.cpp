// event_menus.cpp -- message menus for map events, the ship summary and the win.
//
// NOTES: each event is told first and applied after its menu has faded, so the
// player reads what is about to happen before the world changes. Salvage and
// rescue draw their outcome before opening, because the panel shows it.
#include "menus/menu.h"

#include "actors/actor.h"
#include "audio/audio.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/platform.h"

enum { PULSE_TURNS = 30 };
enum { FIND_CREDITS = 22, FIND_HOLD = 23, FIND_SCANNER = 24, FIND_CABIN = 25, FIND_MEDICAL = 26 };

// Picture numbers in tex_port.
enum {
    PICTURE_VOIDSTAR = 20, PICTURE_WARP_COIL = 21, PICTURE_SALVAGE = 22,
    PICTURE_RESCUE = 34, PICTURE_CELESTIAL_FIRE = 35, PICTURE_WON = 29,
};

// Opens a one-item message menu, waits for "OK" and logs the acknowledgement. The
// caller plays the message's own sound, if it has one, and then leaves the menu; the
// effect comes after that.
static void await_acknowledgement(int32_t slot, int32_t picture, const char *acknowledged)
{
    menus[slot].picture = picture;
    enter_menu(slot);
    await_menu_open(slot);
    while (wait_menu_choice(slot) != 0) {}
    log_message(LV_TRACE, acknowledged);
}

static bool node_in_range(int32_t node, const char *caller)
{
    if (node >= 0 && node < MAX_NODES) return true;
    log_message(LV_ERROR, "Node OOB in call to %s. Node = %d", caller, node);
    return false;
}

// Both halves of a find go to the player: one to spend, one to savings.
static void split_credits(int32_t value)
{
    game.money += value / 2;
    game.savings += value / 2;
}

// A used-up event: its marker leaves as a wreck and the node goes quiet.
static void wreck_markers(int32_t node, int32_t kind)
{
    for (int32_t s = 0; s < MAX_SHIPS; s++)
        if (ships[s].active && ships[s].node == node && ships[s].kind == kind) clone_ship(s, 0);
    nodes[node].kind = EMPTY;
}

void ship_summary_menu()
{
    const int32_t slot = MENU_SHIP_SUMMARY;
    enter_menu(slot);
    // The click that opened the summary may still be held: it must not close it.
    while (menus[slot].progress < 1.0f || game.click_latch != 0) {
        frame_step();
        if (!in_mouse_down(MOUSE_BUTTON_LEFT)) game.click_latch = 0;
    }
    // Only the ship-info button closes it; the map and PASS TIME are ignored.
    for (;;) {
        int32_t button = poll_button_click();
        if (button == BUTTON_SHIP_INFO) break;
        frame_step();
        if (!in_mouse_down(MOUSE_BUTTON_LEFT)) game.click_latch = 0;
    }
    leave_menu(slot, true);
}

void voidstar_strike()
{
    build_line_ups(true);
    // Each crew member is decided on its own: all of them may die.
    for (int32_t i = 0; i < 8; i++) {
        int32_t a = game.line_up[0][i];
        if (a == -1) continue;
        if (random_int(100) % 2 == 0) continue;
        if (a < 0 || a >= MAX_ACTORS) {
            log_message(LV_ERROR, "Slot OOB in call to %s. Slot = %d", "voidstar_strike", a);
            continue;
        }
        game.stat_crew_killed += 1;
        load_coffin(0, actors[a].crew_type);
        kill_actor(a);
    }
}

void voidstar_menu()
{
    await_acknowledgement(MENU_VOIDSTAR, PICTURE_VOIDSTAR, "User acknowledged their grim fate");
    leave_menu(MENU_VOIDSTAR, true);
    voidstar_strike();
}

void warp_coil_menu()
{
    await_acknowledgement(MENU_WARP_COIL, PICTURE_WARP_COIL, "User acknowledged their amusing fate");
    play_sound(SND_WARP);
    leave_menu(MENU_WARP_COIL, true);
    warp_ship(0);
}

// The find a salvage roll gives, or credits when the ship cannot use it.
static int32_t salvage_find(int32_t roll)
{
    switch (roll) {
    case 1:  return game.cargo_capacity < MAX_CARGO_CAPACITY ? FIND_HOLD : FIND_CREDITS;
    case 2:  return game.scanner_level == 0 ? FIND_SCANNER : FIND_CREDITS;
    case 3:  return game.crew_capacity < MAX_CREW_CAPACITY ? FIND_CABIN : FIND_CREDITS;
    case 4:  return FIND_MEDICAL;
    default: return FIND_CREDITS;
    }
}

void salvage_menu(int32_t node)
{
    if (!node_in_range(node, "salvage_menu")) return;
    int32_t find = salvage_find(random_int(5));
    menus[MENU_SALVAGE].panel = find;
    await_acknowledgement(MENU_SALVAGE, PICTURE_SALVAGE + random_int(4), "User found some savory salvage");
    play_sound(SND_FIND);
    leave_menu(MENU_SALVAGE, true);
    wreck_markers(node, DERELICT);
    switch (find) {
    case FIND_HOLD:    game.cargo_capacity += 1; break;
    case FIND_SCANNER: game.scanner_level = 1; break;
    case FIND_CABIN:   game.crew_capacity += 1; break;
    case FIND_MEDICAL:
        heal_ship(0, 100);
        split_credits(3000 + random_int(1000));
        break;
    default:           split_credits(5000 + random_int(1000)); break;
    }
}

void rescue_menu(int32_t node)
{
    if (!node_in_range(node, "rescue_menu")) return;
    int32_t kind = random_int(4);
    await_acknowledgement(MENU_RESCUE, PICTURE_RESCUE, "User rescued a fellow pimp");
    play_sound(SND_FIND);
    leave_menu(MENU_RESCUE, true);
    wreck_markers(node, RESCUE);
    split_credits(1000 + random_int(1000));
    // The rescued crew's employees fill whatever room the hold has, all of one kind.
    int32_t carried = 0;
    for (int32_t k = 0; k < 4; k++) carried += ships[0].cargo[k];
    game.cargo_carried = carried;
    int32_t free = game.cargo_capacity - carried;
    if (free > 0) ships[0].cargo[kind] += free;
}

void celestial_fire_menu(int32_t node)
{
    if (!node_in_range(node, "celestial_fire_menu")) return;
    await_acknowledgement(MENU_CELESTIAL_FIRE, PICTURE_CELESTIAL_FIRE, "User activated a celestial fire artifact");
    play_sound(SND_FIND);
    leave_menu(MENU_CELESTIAL_FIRE, true);
    for (int32_t s = 0; s < MAX_SHIPS; s++)
        if (ships[s].active && ships[s].node == node && ships[s].kind == CELESTIAL_FIRE)
            clone_celestial_fire(s);
    nodes[node].kind = EMPTY;
    nodes[node].pulse_turns = PULSE_TURNS;
}

void win_menu()
{
    await_acknowledgement(MENU_WON, PICTURE_WON, "User ACK'd their win");
    leave_menu(MENU_WON, true);
}
