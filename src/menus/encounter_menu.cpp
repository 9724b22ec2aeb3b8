// encounter_menu.cpp -- a patrol has caught the player: fight, bribe or flee.
//
// NOTES: escape is rolled once when the menu opens, so clicking "GTFO" again
// cannot re-roll it. A refused bribe or escape is still logged like an
// accepted one, so the log shows every attempt.
#include "menus/menu.h"

#include "audio/audio.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"

enum { BRIBE_STEP = 2000 };

// Items, which are also the answers.
enum { ITEM_FIGHT = 0, ITEM_BRIBE = 1, ITEM_ESCAPE = 2 };

// Escape chance in percent, by [engine upgraded][heavy class: SENTINEL, DEVASTATOR].
static const int32_t escape_threshold[2][2] = {
    { 25,  0 },
    { 75, 35 },
};

static int32_t bribe_price()
{
    return BRIBE_STEP * (game.fuzz_level + 1);
}

static int32_t escape_chance(int32_t patrol_class)
{
    return escape_threshold[game.engine_level >= 1 ? 1 : 0][patrol_class >= 2 ? 1 : 0];
}

int32_t bacon_menu(int32_t ship)
{
    game.active_menu = MENU_ENCOUNTER;
    if (ship < 0 || ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Enemy ship is OOB in %s. Ship = %d", "bacon_menu", ship);
        game.active_menu = -1;
        return ENCOUNTER_NONE;
    }
    Menu &m = menus[MENU_ENCOUNTER];
    int32_t patrol_class = ships[ship].patrol_class;
    m.panel = 100 + ship;
    m.picture = patrol_class + 1;
    m.title = patrol_class + 10;
    enter_menu(MENU_ENCOUNTER);

    // The law does not take money from a wanted pimp, nor from a learner.
    bool barred = game.wanted_turns != 0 || game.tutorial;
    int32_t price = bribe_price();
    m.item_disabled[ITEM_BRIBE] = game.money < price || barred;

    int32_t threshold = escape_chance(patrol_class);
    int32_t roll = random_int(100);
    if (roll < threshold && !barred) {
        m.item_disabled[ITEM_ESCAPE] = 0;
        log_message(LV_TRACE, "ESCAPE IS POSSIBLE - %d of %d", roll, threshold);
    } else {
        m.item_disabled[ITEM_ESCAPE] = 1;
        log_message(LV_TRACE, "PLAYER CANNOT ESCAPE - %d of %d", roll, threshold);
    }
    m.item_disabled[ITEM_FIGHT] = 0;
    await_menu_open(MENU_ENCOUNTER);

    int32_t answer = ENCOUNTER_NONE;
    while (answer == ENCOUNTER_NONE) {
        int32_t choice = wait_menu_choice(MENU_ENCOUNTER);
        if (choice == ITEM_FIGHT) {
            log_message(LV_TRACE, "User FOUGHT!");
            game.battle_opponent = ship;
            play_sound(SND_MENU_CHOICE);
            answer = ITEM_FIGHT;
        } else if (choice == ITEM_BRIBE) {
            if (m.item_disabled[choice]) {
                deny_click();
                log_message(LV_TRACE, "User BRIBED LIKE A PRO!");
                continue;
            }
            // A bribe is not spending: it stays out of the money-spent statistic.
            game.money -= price;
            play_sound(SND_MENU_CHOICE);
            log_message(LV_TRACE, "User BRIBED LIKE A PRO!");
            answer = ITEM_BRIBE;
        } else if (choice == ITEM_ESCAPE) {
            if (m.item_disabled[choice]) {
                deny_click();
                log_message(LV_TRACE, "User GTFO'd!");
                continue;
            }
            play_sound(SND_MENU_CHOICE);
            log_message(LV_TRACE, "User GTFO'd!");
            answer = ITEM_ESCAPE;
        }
    }
    leave_menu(MENU_ENCOUNTER, false);
    return answer;
}
