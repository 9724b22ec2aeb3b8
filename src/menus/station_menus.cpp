// station_menus.cpp -- the upgrade station, the two recruit stations and planet trade.
//
// NOTES: these four menus are the whole economy. Every choice is logged, also a
// refused one, and the disabled flags are recomputed after every choice so a
// purchase that empties the purse shows at once on the next item. A recruit
// whose crew member cannot be made (no free actor) is refused, not charged.
#include "menus/menu.h"

#include "audio/audio.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"

// Commission for one unit of cargo, by cargo kind; three times that where wanted.
const int32_t commission_per_unit[4] = { 100, 100, 100, 100 };
// Upgrade prices: crew, cargo, scanner, engine.
const int32_t upgrade_price[4]       = { 10000, 4000, 5000, 8000 };

enum { UPGRADE_CREW = 0, UPGRADE_CARGO = 1, UPGRADE_SCANNER = 2, UPGRADE_ENGINE = 3, UPGRADE_LEAVE = 4 };
enum { RECRUIT_LEAVE = 2 };
enum { TRADE_PICKUP = 0, TRADE_DROPOFF = 1, TRADE_LEAVE = 2 };

enum { STING_MIN_ENTRY = 5000 };

static const char *const upgrade_asked[4] = {
    "User asked for CREW UPGRADE!",
    "User asked for CARGO UPGRADE!",
    "User asked for SCANNER UPGRADE!",
    "User asked for ENGINE UPGRADE!",
};

static const char *const recruit_asked[PLAYER_CREW_TYPES] = {
    "User asked for GLOAMER!",
    "User asked for PSYCHOCAT!",
    "User asked for LUVBOT!",
    "User asked for SIREN!",
};

static const char *const left_orbit = "User said fuck this shit and LEFT ORBIT!";

// The field each upgrade raises by one.
static int32_t *upgrade_field(int32_t item)
{
    int32_t *const fields[4] = {
        &game.crew_capacity, &game.cargo_capacity, &game.scanner_level, &game.engine_level,
    };
    return fields[item];
}

// An upgrade the ship cannot take whatever the money: at its cap, or a scanner
// upgrade without a found scanner (or already upgraded).
static bool upgrade_blocked(int32_t item)
{
    switch (item) {
    case UPGRADE_CREW:    return game.crew_capacity >= MAX_CREW_CAPACITY;
    case UPGRADE_CARGO:   return game.cargo_capacity >= MAX_CARGO_CAPACITY;
    case UPGRADE_SCANNER: return game.scanner_level != 1;
    default:              return game.engine_level >= 1;
    }
}

static void set_upgrade_flags(Menu &m)
{
    for (int32_t i = 0; i < 4; i++)
        m.item_disabled[i] = game.money < upgrade_price[i] || upgrade_blocked(i);
    m.item_disabled[UPGRADE_LEAVE] = 0;
}

// The spent-out sting: a station visit that began with 5000 or more and left a
// tenth or less of it. Played after closing, so it follows the close sound.
static void spent_out_sting(int32_t money_at_entry)
{
    if (money_at_entry < STING_MIN_ENTRY) return;
    if ((float)game.money / (float)money_at_entry > 0.1f) return;
    if (random_int(100) <= 98) play_sound(SND_STING);
}

void upgrade_menu()
{
    const int32_t slot = MENU_UPGRADE;
    Menu &m = menus[slot];
    int32_t money_at_entry = game.money;

    set_upgrade_flags(m);
    enter_menu(slot);
    await_menu_open(slot);
    for (;;) {
        int32_t choice = wait_menu_choice(slot);
        if (choice == UPGRADE_LEAVE) {
            log_message(LV_TRACE, left_orbit);
            break;
        }
        if (choice < 0 || choice > UPGRADE_ENGINE) continue;
        log_message(LV_TRACE, upgrade_asked[choice]);
        if (m.item_disabled[choice]) {
            deny_click();
        } else {
            game.money -= upgrade_price[choice];
            game.stat_money_spent += upgrade_price[choice];
            *upgrade_field(choice) += 1;
            play_sound(SND_MENU_CHOICE);
        }
        set_upgrade_flags(m);
    }
    leave_menu(slot, true);
    spent_out_sting(money_at_entry);
}

static void set_recruit_flags(Menu &m, int32_t first_type)
{
    bool full = ships[0].crew_total >= game.crew_capacity;
    for (int32_t i = 0; i < 2; i++)
        m.item_disabled[i] = game.money < crew_price[first_type + i] || full;
    m.item_disabled[RECRUIT_LEAVE] = 0;
}

// One visit to a recruit station selling crew types first_type and first_type + 1.
static void recruit_menu(int32_t slot, int32_t first_type, int32_t first_picture)
{
    Menu &m = menus[slot];
    int32_t money_at_entry = game.money;

    count_crew(0);
    set_recruit_flags(m, first_type);
    m.picture = first_picture + random_int(2);
    enter_menu(slot);
    await_menu_open(slot);
    for (;;) {
        int32_t choice = wait_menu_choice(slot);
        if (choice == RECRUIT_LEAVE) {
            log_message(LV_TRACE, left_orbit);
            break;
        }
        if (choice < 0 || choice > 1) continue;
        int32_t type = first_type + choice;
        log_message(LV_TRACE, recruit_asked[type]);
        // No free actor means no crew member: the station keeps its price.
        if (m.item_disabled[choice] || assign_crew(0, type) == -1) {
            deny_click();
        } else {
            game.money -= crew_price[type];
            game.stat_money_spent += crew_price[type];
            play_sound(SND_MENU_CHOICE);
        }
        count_crew(0);
        set_recruit_flags(m, first_type);
    }
    leave_menu(slot, true);
    spent_out_sting(money_at_entry);
}

void recruit_menu_basic()
{
    recruit_menu(MENU_RECRUIT_BASIC, GLOAMER, 30);
}

void recruit_menu_expert()
{
    recruit_menu(MENU_RECRUIT_EXPERT, LUVBOT, 32);
}

static int32_t cargo_sum()
{
    int32_t sum = 0;
    for (int32_t k = 0; k < 4; k++) sum += ships[0].cargo[k];
    return sum;
}

// Units the planet would take: everything aboard but its own offered kind.
static int32_t droppable_units(const Node &n)
{
    int32_t sum = 0;
    for (int32_t k = 0; k < 4; k++)
        if (k != n.offered_kind) sum += ships[0].cargo[k];
    return sum;
}

static void set_trade_flags(Menu &m, const Node &n)
{
    game.cargo_carried = cargo_sum();
    m.item_disabled[TRADE_PICKUP] = game.cargo_carried >= game.cargo_capacity || n.units <= 0;
    m.item_disabled[TRADE_DROPOFF] = droppable_units(n) <= 0;
    m.item_disabled[TRADE_LEAVE] = 0;
}

static void pickup(Node &n)
{
    int32_t slots = game.cargo_capacity - game.cargo_carried;
    log_message(LV_TRACE, "Pickup: %d slots available in ship", slots);
    log_message(LV_TRACE, "Pickup: %d units available on planet", n.units);
    int32_t take = slots;
    if (n.units < slots) {
        log_message(LV_TRACE, "Pickup: Less on planet than we can carry. Adjusted units is %d", n.units);
        take = n.units;
    }
    n.units -= take;
    ships[0].cargo[n.offered_kind] += take;
    log_message(LV_TRACE, "Pickup: final unit count on planet %d", n.units);
    play_sound(SND_MENU_CHOICE);
}

// Every kind but the planet's own goes; each earning is split between money and savings.
static void dropoff(const Node &n)
{
    for (int32_t k = 0; k < 4; k++) {
        if (k == n.offered_kind) continue;
        int32_t u = ships[0].cargo[k];
        game.stat_deliveries += u;
        log_message(LV_TRACE, "Dropoff: %d units of type %d transferred", u, k);
        int32_t value = u * commission_per_unit[k];
        if (k == n.wanted_kind) value *= WANTED_FACTOR;
        ships[0].cargo[k] = 0;
        game.savings += value / 2;
        game.money += value / 2;
    }
    play_sound(SND_DROPOFF);
}

void trade_menu()
{
    const int32_t slot = MENU_TRADE;
    int32_t at = ships[0].node;
    if (at < 0 || at >= MAX_NODES) {
        log_message(LV_ERROR, "Node OOB in call to %s. Node = %d", "trade_menu", at);
        return;
    }
    Node &n = nodes[at];
    if (n.offered_kind < 0 || n.offered_kind > 3) {
        log_message(LV_ERROR, "Cargo OOB in call to %s. Cargo = %d", "trade_menu", n.offered_kind);
        return;
    }
    Menu &m = menus[slot];

    // A pale, dark colour drawn anew each visit; the picture is fixed per planet.
    m.frame_color = ColorFromHSV(random_float(n.hue), 0.25f, 0.5f);
    m.picture = 10 + at % 5;
    set_trade_flags(m, n);
    enter_menu(slot);
    await_menu_open(slot);
    for (;;) {
        int32_t choice = wait_menu_choice(slot);
        if (choice == TRADE_LEAVE) {
            log_message(LV_TRACE, left_orbit);
            n.intel_turns = 10;
            break;
        }
        if (choice == TRADE_PICKUP) {
            log_message(LV_TRACE, "User asked for PICKUP!");
            if (m.item_disabled[choice]) deny_click();
            else pickup(n);
        } else if (choice == TRADE_DROPOFF) {
            log_message(LV_TRACE, "User asked for DROPOFF!");
            if (m.item_disabled[choice]) deny_click();
            else dropoff(n);
        }
        set_trade_flags(m, n);
    }
    leave_menu(slot, true);
}
