// panels.cpp -- the text beside a menu: item descriptions, event messages, the ship summary.
//
// NOTES: drawing only; nothing here changes the game. The station and trade
// rows follow the hovered item and are drawn unfaded, so they snap in and out
// as the mouse moves; the ship summary fades with its menu.
#include "menus/menu.h"

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/log.h"

static const Color white       = { 255, 255, 255, 255 };
static const Color black       = {   0,   0,   0, 255 };
static const Color yellow      = { 253, 249,   0, 255 };
static const Color orange      = { 255, 161,   0, 255 };
static const Color light_blue  = {  22, 230, 255, 255 };
static const Color transparent = {   0,   0,   0,   0 };

// Health bar colours from weakest to healthiest; the icons use crew_tint.
static const Color health_band_colors[4] = {
    { 246, 101, 125, 255 },
    { 255, 140,   1, 255 },
    { 255, 208,  39, 255 },
    { 171, 214,   0, 255 },
};

// Info rows: left edge and tops, relative to the box corner.
static const float info_left = 520;
static const float info_row_y[5] = { 520, 552, 600, 632, 664 };

// Description rows 3..5 of the recruit items, by crew type.
static const char *const recruit_info[4][3] = {
    { "STANDARD ALL PURPOSE UNIT",   "ALL STATS NOMINAL",          "WEAK TO PSIONIC ATTACKS" },
    { "ANTI-PERSONNEL CAT GIRL",     "WEAK DEFENSE. HEAVY ATTACK", "WEAK TO HORNY ROBOTS"    },
    { "ASSAULT UNIT FOR RAPID FIRE", "STRONG HEALTH. SPREAD FIRE", "WEAK TO BLASTER FIRE"    },
    { "SPECIALIZED SUPPORT UNIT",    "NO ATTACK. BUFFS AND HEALS", "WEAK TO ALL DAMAGE TYPES" },
};

// Description rows 3..5 of the upgrades; the scanner's last row is a warning.
static const char *const upgrade_info[4][3] = {
    { "INCREASES THE NUMBER OF",     "CREW YOU CAN CARRY. THIS",   "HELPS SURVIVE BATTLES"       },
    { "INCREASES THE NUMBER OF",     "EMPLOYEES YOU CAN CARRY.",   "CAN IMPROVE TRIP EFFICIENCY" },
    { "CONVERTS A STANDARD SCANNER", "INTO AN ADVANCED SCANNER.",  "REQUIRES FINDING A SCANNER." },
    { "INCREASES THE ODDS OF",       "ESCAPING BATTLE",            nullptr                       },
};

// Message lines of the event panels 20..29.
static const char *const event_lines[10][3] = {
    { "YOU FALL INTO THE VOIDSTAR",  "THE FIELD RIPS APART YOUR",   "SHIP AND CREW"              },
    { "YOU SLIP INTO THE WARP COIL", "AND FIND YOURSELF DROPPED",   "INTO A RANDOM LOCATION"     },
    { "YOU HAVE FOUND A DERELICT",   "SHIP WITH CREDITS STORED",    "IN THE HOLD"                },
    { "YOU HAVE FOUND A DERELICT",   "SHIP WITH A MODULAR",         "STORAGE HOLD UPGRADE"       },
    { "YOU HAVE FOUND A DERELICT",   "SHIP WITH A SHORT RANGE",     "SYSTEM SCANNER"             },
    { "YOU HAVE FOUND A DERELICT",   "SHIP WITH A MODULAR",         "CREW CABIN UPGRADE"         },
    { "YOU HAVE FOUND A DERELICT",   "SHIP WITH MEDICAL SUPPLIES",  "AND CREDITS IN THE HOLD"    },
    { "YOU HAVE HELPED RESCUE A",    "FELLOW GLOAMER. YOU PICK",    "UP THEIR CREDITS AND CARGO" },
    { "THE ALIEN ARTIFACT EMITS",    "WAVES OF CHARGED PARTICLES.", "FUZZ SCANNERS ARE OFFLINE"  },
    { "YOU HAVE PIMPED THAT ASS",    "ACROSS THE GALAXY AND",       "LIVED TO TELL THE TALE"     },
};

static const char *const scanner_words[3] = {
    "                NONE", "                BASIC", "                ADVANCED",
};

// One info row: a black copy 4 pixels down and right, then the row itself.
static void info_row(const Menu &m, int32_t row, const char *text, Color color)
{
    float x = m.x + info_left;
    float y = m.y + info_row_y[row];
    draw_text_left(text, x + 4, y + 4, square_font, black, 4, 4);
    draw_text_left(text, x, y, square_font, color, 4, 4);
}

static void info_at(const Menu &m, float dy, const char *text, Color color)
{
    draw_text_left(text, m.x + info_left + 4, m.y + dy + 4, square_font, black, 4, 4);
    draw_text_left(text, m.x + info_left, m.y + dy, square_font, color, 4, 4);
}

static void recruit_rows(const Menu &m, int32_t type)
{
    info_row(m, 0, TextFormat("RECRUITMENT COST: %d", crew_price[type]), white);
    info_row(m, 1, TextFormat(" MONEY LEFT OVER: %d", game.money - crew_price[type]), light_blue);
    for (int32_t r = 0; r < 3; r++) info_row(m, 2 + r, recruit_info[type][r], white);
}

static void upgrade_rows(const Menu &m, int32_t item)
{
    info_row(m, 0, TextFormat("UPGRADE COST: %d", upgrade_price[item]), white);
    info_row(m, 1, TextFormat("MONEY LEFT OVER: %d", game.money - upgrade_price[item]), light_blue);
    for (int32_t r = 0; r < 3; r++) {
        const char *line = upgrade_info[item][r];
        if (line == nullptr) continue;
        bool warning = item == 2 && r == 2;
        info_row(m, 2 + r, line, warning ? light_blue : white);
    }
}

static void trade_rows(const Menu &m, int32_t item)
{
    int32_t at = ships[0].node;
    if (at < 0 || at >= MAX_NODES) return;
    const Node &n = nodes[at];
    if (n.offered_kind < 0 || n.offered_kind > 3 || n.wanted_kind < 0 || n.wanted_kind > 3) return;

    if (item == 0) {
        info_row(m, 0, TextFormat("PICKUP TYPE: %s", cargo_names[n.offered_kind]), yellow);
        info_row(m, 2, TextFormat("EMPLOYEES AVAILABLE: %d", n.units), light_blue);
        info_row(m, 3, TextFormat("    SLOTS AVAILABLE: %d", game.cargo_capacity - game.cargo_carried),
                 light_blue);
        return;
    }
    // What a drop-off would earn before it is split: the planet's own kind stays aboard.
    info_row(m, 0, TextFormat("WANTED: %s", cargo_names[n.wanted_kind]), yellow);
    float dy = 600;
    int32_t commission = 0;
    for (int32_t k = 0; k < 4; k++) {
        if (k == n.offered_kind) continue;
        int32_t count = ships[0].cargo[k];
        info_at(m, dy, TextFormat("%02d %s", count, cargo_names[k]), orange);
        dy += 32;
        int32_t value = count * commission_per_unit[k];
        commission += k == n.wanted_kind ? value * WANTED_FACTOR : value;
    }
    info_at(m, 696, TextFormat("COMMISSION: %d", commission), yellow);
}

// Panels 1..4: the description box, then the rows of the hovered item.
static void info_panel(const Menu &m)
{
    DrawRectangleGradientH((int)(m.x + 510), (int)(m.y + 510), 940, 300,
                           Fade(m.frame_color, m.progress), transparent);
    int32_t item = game.hovered_item;
    if (item < 0 || item >= m.item_count - 1) return;   // none, or LEAVE
    switch (m.panel) {
    case 1: recruit_rows(m, GLOAMER + item); break;
    case 2: recruit_rows(m, LUVBOT + item); break;
    case 3: if (item < 4) upgrade_rows(m, item); break;
    case 4: if (item < 2) trade_rows(m, item); break;
    default: break;
    }
}

static void event_panel(const Menu &m)
{
    float cx = 1280 - (m.x + 580) / 2 - 20;
    const char *const *lines = event_lines[m.panel - 20];
    for (int32_t i = 0; i < 3; i++)
        draw_text_shadowed(lines[i], cx, m.y + 60 + 60 * i, menu_font, white, black, 4, 4, 3, 3);
    if (m.panel == 29)
        draw_text_shadowed("ENJOY YOUR RETIREMENT", cx, m.y + 280, menu_font, yellow, black, 4, 4, 3, 3);
}

// One summary row: the white label with its value string laid over it; the
// square font is monospaced, so leading spaces leave the label showing.
static void summary_row(float x, float y, const char *label, const char *value, Color color, float p)
{
    draw_text_left(label, x, y, square_font, Fade(white, p), 4, 4);
    draw_text_left(value, x, y, square_font, Fade(color, p), 4, 4);
}

// A crew member's icon and its health bar in ten steps of three pixels.
static void crew_icon(int32_t x0, const Menu &m, int32_t type, int32_t health)
{
    float p = m.progress;
    draw_sprite(tex_8x, 8 * type, 0, x0, (int32_t)(m.y + 380), 8, 8, 4.0f, Fade(crew_tint[type], p));
    draw_sprite_rotated(tex_32x, 128, 0, x0 + 18, (int32_t)(m.y + 330), 6, 15, 0.0f, 3.0f, Fade(white, p));
    int32_t steps = (int32_t)remap((float)health, 0, 90, 0, 9);
    int32_t band = (int32_t)remap((float)health, 0, 90, 0, 3.4f);
    if (steps <= 0) return;
    if (band < 0) band = 0;
    if (band > 3) band = 3;
    DrawRectangle(x0 + 15, (int32_t)(m.y + 345 - 3 * steps), 6, 3 * steps, Fade(health_band_colors[band], p));
}

static void ship_summary_panel(const Menu &m)
{
    float p = m.progress;
    float cx = 1280 - (m.x + 580) / 2;
    float lx = m.x + 545;
    draw_text_centered("SHIP SUMMARY", cx, m.y + 20, menu_font, Fade(yellow, p), 3, 3);

    summary_row(lx, m.y + 90, "CREW CAPACITY:     OF",
                TextFormat("                %02d    %02d", game.crew_capacity, MAX_CREW_CAPACITY), light_blue, p);
    summary_row(lx, m.y + 122, "CARGO CAPACITY:    OF",
                TextFormat("                %02d    %02d", game.cargo_capacity, MAX_CARGO_CAPACITY), light_blue, p);
    if (game.engine_level == 0)
        summary_row(lx, m.y + 186, "ENGINE:", "                BASELINE", light_blue, p);
    else
        summary_row(lx, m.y + 186, "ENGINE:", "                UPGRADED", yellow, p);
    int32_t scanner = game.scanner_level < 0 ? 0 : game.scanner_level > 2 ? 2 : game.scanner_level;
    summary_row(lx, m.y + 218, "SCANNER:", scanner_words[scanner], scanner == 2 ? yellow : light_blue, p);

    // The crew, grouped by type, centred on the panel.
    int32_t x0 = (int32_t)(cx - 20 * ships[0].crew_total);
    for (int32_t type = 0; type < PLAYER_CREW_TYPES; type++) {
        for (int32_t a = 0; a < MAX_ACTORS; a++) {
            const Actor &actor = actors[a];
            if (!actor.in_use || actor.ship != 0 || actor.crew_type != type) continue;
            crew_icon(x0, m, type, actor.health);
            x0 += 40;
        }
    }
}

static void encounter_panel(const Menu &m, int32_t ship)
{
    float p = m.progress;
    int32_t s = (int32_t)m.text_scale;
    draw_text_centered(ships[ship].name, m.x + 244, m.y + 564, m.font, Fade(black, p), s, s);
    draw_text_centered(ships[ship].name, m.x + 240, m.y + 560, m.font, Fade(yellow, p), s, s);
}

void draw_menu_extras(int32_t slot)
{
    if (slot < 0 || slot >= MENU_SLOTS) {
        log_message(LV_ERROR, "Slot OOB in call to %s. Slot = %d", "draw_menu_extras", slot);
        return;
    }
    const Menu &m = menus[slot];
    int32_t panel = m.panel;
    if (panel >= 1 && panel <= 4) info_panel(m);
    else if (panel == 9) ship_summary_panel(m);
    else if (panel >= 20 && panel <= 29) event_panel(m);
    else if (panel >= 100 && panel < 100 + MAX_SHIPS) encounter_panel(m, panel - 100);
}
