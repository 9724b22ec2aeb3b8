// menu_framework.cpp -- menu slots, their fades and drawing, the modal wait, the screen buttons.
//
// NOTES: a menu never polls for its own clicks. draw_menu works out which item
// is under the mouse while the modal wait runs, and the wait only watches the
// left button: a press credits the item hovered in that frame's drawing, and
// a press that hovers nothing is thrown away once the button is released.
#include "menus/menu.h"

#include <math.h>     // Required for: tanh(), log10(), sin()
#include <string.h>   // Required for: memset(), strcpy()

#include "audio/audio.h"
#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/platform.h"

Menu menus[MENU_SLOTS];
Button buttons[BUTTON_SLOTS];

// Item labels come in rows of five per menu purpose.
const char *const menu_labels[MENU_LABEL_COUNT] = {
    "FIGHT IT OUT",    "OFFER BRIBE",       "GTFO",            "",                "",
    "RECRUIT GLOAMER", "RECRUIT PSYCHOCAT", "LEAVE",           "",                "",
    "RECRUIT LUVBOT",  "RECRUIT SIREN",     "LEAVE",           "",                "",
    "UPGRADE CREW",    "UPGRADE CARGO",     "UPGRADE SCANNER", "UPGRADE ENGINE",  "LEAVE",
    "PICKIP",          "DROPOFF",           "LEAVE",           "",                "OK",
    "",                "",                  "",                "",                "",
    "START GAME",      "TUTORIAL",          "EXIT",            "",                "",
    "",                "",                  "",                "",                "",
    "CONTINUE",        "",                  "",                "",                "",
    "",                "",                  "",                "",                "",
};

const char *const menu_titles[MENU_TITLE_COUNT] = {
    ".",                  "BASIC PIMPOLOGY",    "EXPERT PIMPONOMETRY", "PIMP MY STARSHIP", "PIMPTOPIA",
    ".",                  ".",                  ".",                   ".",                "VEZ ODIDE DARO",
    "SCOUT",              "INTERCEPTOR",        "SENTINEL",            "DEVASTATOR",       ".",
    ".",                  ".",                  ".",                   ".",                ".",
    "CAUGHT BY VOIDSTAR", "WARP COIL",          "SAVORY SALVAGE",      ".",                ".",
    ".",                  ".",                  "A PIMP IN NEED",      "CELESTIAL FIRE",   "A WINNAR IS YOU",
};

// One row per configured slot. Run-time fields (-1 picture or title where the
// owner sets them on opening) are left for the owner.
struct SlotSetup {
    int32_t slot;
    int32_t picture;
    int32_t title;
    int32_t panel;
    int32_t item_count;
    int32_t labels[5];
    float item_dy;
    Color frame_color;
};

static const Color FRAME_DEFAULT = { 25, 113, 180, 255 };

static const SlotSetup slot_setups[] = {
    //  slot  pic  title panel n   labels                 item_dy frame_color
    {   1,   -1,  -1,   0,  3, {  0,  1,  2 },            20.0f, {  25, 113, 180, 255 } },
    {   2,   -1,   1,   1,  3, {  5,  6,  7 },            20.0f, { 193, 109, 108, 255 } },
    {   3,   -1,   2,   2,  3, { 10, 11, 12 },            20.0f, { 140,  87, 175, 255 } },
    {   4,    7,   3,   3,  5, { 15, 16, 17, 18, 19 },    20.0f, { 209, 140,  71, 255 } },
    {   5,   -1,  -1,   4,  3, { 20, 21, 22 },            20.0f, {  25, 113, 180, 255 } },
    {   9,    9,   9,   9,  0, { 0 },                     20.0f, {   0,   0,   0, 255 } },
    {  20,   20,  20,  20,  1, { 24 },                   380.0f, { 215,  66, 255, 255 } },
    {  21,   21,  21,  21,  1, { 24 },                   380.0f, {  36, 183, 151, 255 } },
    {  22,   -1,  22,  22,  1, { 24 },                   380.0f, { 124,  82, 111, 255 } },
    {  27,   34,  27,  27,  1, { 24 },                   380.0f, { 124,  82, 111, 255 } },
    {  28,   35,  28,  28,  1, { 24 },                   380.0f, { 124,  82, 111, 255 } },
    {  29,   29,  29,  29,  1, { 24 },                   380.0f, { 124,  82, 111, 255 } },
    {  30,   -1,  -1,   0,  3, { 30, 31, 32 },             0.0f, {  25, 113, 180, 255 } },
    {  31,   -1,  -1,   0,  1, { 40 },                     0.0f, {  25, 113, 180, 255 } },
};

// The title and prompt items are centred on the window.
static const float PLAIN_X = (1280.0f - 1280.0f / 1.94f) / 2.0f;
static const float TITLE_Y = 654.0f;
static const float CONTINUE_Y = 924.0f;

static bool slot_ok(int32_t slot, const char *caller)
{
    if (slot >= 0 && slot < MENU_SLOTS) return true;
    log_message(LV_ERROR, "Slot OOB in call to %s. Slot = %d", caller, slot);
    return false;
}

static bool button_ok(int32_t slot, const char *caller)
{
    if (slot >= 0 && slot < BUTTON_SLOTS) return true;
    log_message(LV_ERROR, "Slot OOB in call to %s. Slot = %d", caller, slot);
    return false;
}

void init_menu(int32_t slot)
{
    if (!slot_ok(slot, "init_menu")) return;
    Menu &m = menus[slot];
    memset(&m, 0, sizeof m);
    m.font = menu_font;
    m.hover_text_color = Color{ 255, 255, 255, 255 };
    m.text_color = Color{ 255, 255, 255, 255 };
    m.disabled_text_color = Color{ 190, 33, 55, 255 };
    m.item_color = Color{ 130, 130, 130, 255 };
    m.frame_color = FRAME_DEFAULT;
    m.picture = -1;
    m.title = -1;
    for (int32_t &label : m.item_label) label = -1;
    m.item_height_div = 12.0f;
    m.item_width_div = 2.0f;
    m.item_pitch_div = 10.0f;
    m.text_scale = 3.0f;
    m.hover_hue = 48.0f;
    m.hover_hue_swing = 20.0f;
    m.hover_pulse = 0.3f;
    m.idle_alpha = 0.4f;
    m.disabled_hue = 32.0f;
    m.disabled_hue_swing = 15.0f;
    m.disabled_pulse = 0.3f;
}

// The centred, picture-less item column of the title screen and its prompt.
static void make_plain(Menu &m, float y)
{
    m.plain = 1;
    m.x = PLAIN_X;
    m.y = y;
    m.item_dx = 0.0f;
    m.hover_text_color = Color{ 255, 109, 194, 255 };
    m.text_color = Color{ 192, 192, 192, 255 };
    m.item_color = Color{ 0, 0, 0, 255 };
}

void setup_menus()
{
    for (const SlotSetup &row : slot_setups) {
        Menu &m = menus[row.slot];
        m.picture = row.picture;
        m.title = row.title;
        m.panel = row.panel;
        m.item_count = row.item_count;
        for (int32_t i = 0; i < row.item_count; i++) m.item_label[i] = row.labels[i];
        m.item_dy = row.item_dy;
        m.frame_color = row.frame_color;
        m.item_width_div = 1.94f;

        if (row.slot == MENU_TITLE || row.slot == MENU_CONTINUE) {
            make_plain(m, row.slot == MENU_TITLE ? TITLE_Y : CONTINUE_Y);
            continue;
        }
        m.x = 100.0f;
        m.y = 100.0f;
        m.item_dx = 20.0f;
        m.hover_hue_swing = 10.0f;
        m.hover_pulse = (row.slot == MENU_WARP_COIL || row.slot == MENU_WON) ? 0.3f : 0.5f;
        m.idle_alpha = 0.5f;
    }
    menus[MENU_UPGRADE].item_height_div = 13.0f;
    menus[MENU_UPGRADE].item_pitch_div = 11.0f;

    game.active_menu = -1;
    game.menu_modal = 0;
    game.hovered_item = -1;
}

void open_menu(int32_t slot)
{
    if (!slot_ok(slot, "open_menu")) return;
    Menu &m = menus[slot];
    m.visible = 1;
    m.opening = 1;
    m.closing = 0;
    m.progress = 0.0f;
    m.phase = 0.0f;
}

// Progress and phase stay put, so an interrupted fade-in turns round where it is.
void close_menu(int32_t slot)
{
    if (!slot_ok(slot, "close_menu")) return;
    Menu &m = menus[slot];
    m.visible = 1;
    m.opening = 0;
    m.closing = 1;
}

static void step_opening(Menu &m)
{
    m.phase = m.phase + 0.04f;
    if (m.phase > 1.0f) {
        m.phase = 1.0f;
        m.opening = 0;
    }
    if (m.phase >= 1.0f) m.progress = 1.0f;
    else if (m.phase < 0.0001f) m.progress = 0.0003f;
    else m.progress = (float)tanh(3.0 * m.phase);
}

// The fade-out drops steeply at first and then trails off.
static void step_closing(Menu &m)
{
    m.phase = m.phase - 0.04f;
    if (m.phase < 0.0f) {
        m.phase = 0.0f;
        m.closing = 0;
        m.visible = 0;
        m.progress = 0.0f;
        return;
    }
    if (m.phase >= 1.0f) {
        m.progress = 1.0f;
        return;
    }
    double rest = 1.0 - m.phase;
    double arg = rest < 0.0001 ? 0.01 : 100.0 * rest;
    m.progress = (float)(1.0 - 0.5 * log10(arg));
}

void animate_menus()
{
    for (int32_t slot = 0; slot < MENU_SLOTS; slot++) {
        Menu &m = menus[slot];
        if (!m.visible) continue;
        bool opening = m.opening, closing = m.closing;
        if (opening && closing) log_message(LV_ERROR, "MENU STATE POTENTIALLY CORRUPT - %d", slot);
        if (opening) step_opening(m);
        if (closing) step_closing(m);
    }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

static const Color CLEAR = { 0, 0, 0, 0 };

static void draw_glows(const Menu &m, float p)
{
    int32_t x = (int32_t)m.x, y = (int32_t)m.y;
    const float box = (float)MENU_BOX;
    float right = (1280.0f - (m.x + box) + 91.0f + 300.0f) * p;
    float left = (m.x + 91.0f) * p;
    float below = (1024.0f - (m.y + box) + 73.0f) * p;
    float above = (m.y + 73.0f) * p;
    DrawRectangleGradientH(x + MENU_BOX, y, (int32_t)right, MENU_BOX, m.frame_color, CLEAR);
    DrawRectangleGradientH((int32_t)(m.x - left), y, (int32_t)left, MENU_BOX, CLEAR, m.frame_color);
    DrawRectangleGradientV(x, y + MENU_BOX, MENU_BOX, (int32_t)below, m.frame_color, CLEAR);
    DrawRectangleGradientV(x, (int32_t)(m.y - above), MENU_BOX, (int32_t)above, CLEAR, m.frame_color);
}

// The slot's title, or the name of the node the player's ship is at.
static const char *menu_title_text(const Menu &m)
{
    if (m.title >= 0 && m.title < MENU_TITLE_COUNT) return menu_titles[m.title];
    if (m.title >= 0) return nullptr;
    int32_t node = ships[0].node;
    if (node < 0 || node >= MAX_NODES) return nullptr;
    return nodes[node].name;
}

static const char *item_text(const Menu &m, int32_t i)
{
    int32_t label = m.item_label[i];
    return (label >= 0 && label < MENU_LABEL_COUNT) ? menu_labels[label] : "";
}

struct ItemBox { float x, y, w, h, pitch; };

static ItemBox item_box(const Menu &m)
{
    ItemBox box;
    box.x = m.x + (m.plain ? 0.0f : (float)MENU_BOX) + m.item_dx;
    box.y = m.y + m.item_dy;
    box.w = 1280.0f / m.item_width_div;
    box.h = 1024.0f / m.item_height_div;
    box.pitch = 1024.0f / m.item_pitch_div;
    return box;
}

static Rectangle item_rect(const ItemBox &box, int32_t item)
{
    return Rectangle{ box.x, box.y + (float)item * box.pitch, box.w, box.h };
}

Rectangle menu_item_rect(int32_t slot, int32_t item)
{
    if (!slot_ok(slot, "menu_item_rect") || item < 0 || item >= MENU_ITEMS) return Rectangle{ 0, 0, 0, 0 };
    return item_rect(item_box(menus[slot]), item);
}

// Strict edges: the pointer exactly on an item's border hovers nothing.
static void hover_items(const Menu &m, const ItemBox &box)
{
    game.hovered_item = -1;
    Vector2 mouse = game.mouse;
    for (int32_t i = 0; i < m.item_count && i < MENU_ITEMS; i++) {
        Rectangle r = item_rect(box, i);
        if (r.x < mouse.x && mouse.x < r.x + r.width && r.y < mouse.y && mouse.y < r.y + r.height)
            game.hovered_item = i;
    }
}

static void draw_items(const Menu &m, const ItemBox &box, float p)
{
    int32_t scale = (int32_t)m.text_scale;
    float size = (float)(m.font.baseSize * scale);
    float letter_h = MeasureTextEx(m.font, "A", size, m.text_scale).y;
    float text_dy = (box.h - letter_h) / 2.0f;
    float s = sinf(anim_phase[4] * PI / 180.0f);

    for (int32_t i = 0; i < m.item_count && i < MENU_ITEMS; i++) {
        bool hovered = i == game.hovered_item;
        bool disabled = m.item_disabled[i] != 0;
        Color back = m.item_color;
        float alpha = p * m.idle_alpha;
        Color label = disabled ? m.disabled_text_color : m.text_color;
        if (hovered && !disabled) {
            back = ColorFromHSV(m.hover_hue + m.hover_hue_swing * s, 1.0f, 1.0f);
            alpha = p * (s * m.hover_pulse * 0.25f + 1.0f - m.hover_pulse);
            label = m.hover_text_color;
        } else if (hovered) {
            back = ColorFromHSV(m.disabled_hue + m.disabled_hue_swing * s, 1.0f, 1.0f);
            alpha = p * (s * m.disabled_pulse * 0.5f + 1.0f - m.disabled_pulse);
        }
        float top = box.y + (float)i * box.pitch;
        DrawRectangle((int32_t)box.x, (int32_t)top, (int32_t)box.w, (int32_t)box.h, Fade(back, alpha));

        const char *text = item_text(m, i);
        float cx = box.x + box.w / 2.0f;
        draw_text_centered(text, cx + 4.0f, top + text_dy + 4.0f, m.font, Fade(BLACK, p), scale, scale);
        draw_text_centered(text, cx, top + text_dy, m.font, Fade(label, p), scale, scale);
    }
}

void draw_menu(int32_t slot)
{
    if (!slot_ok(slot, "draw_menu")) return;
    const Menu &m = menus[slot];
    float p = m.progress;

    if (!m.plain) {
        draw_glows(m, p);
        if (m.picture >= 0 && m.picture < PORTRAIT_COUNT)
            DrawTextureEx(tex_port[m.picture], Vector2{ m.x, m.y }, 0.0f, 3.0f, Fade(WHITE, p));
        const char *title = menu_title_text(m);
        if (title != nullptr) {
            int32_t scale = (int32_t)m.text_scale;
            draw_text_centered(title, m.x + 244.0f, m.y + 504.0f, m.font, Fade(BLACK, p), scale, scale);
            draw_text_centered(title, m.x + 240.0f, m.y + 500.0f, m.font, Fade(WHITE, p), scale, scale);
        }
    }

    ItemBox box = item_box(m);
    if (game.menu_modal) hover_items(m, box);
    draw_items(m, box, p);

    if (m.panel != 0) draw_menu_extras(slot);
}

// ---------------------------------------------------------------------------
// Waiting for a choice, and refusing one
// ---------------------------------------------------------------------------

// Called by every menu owner. Returns the item under the mouse when the left
// button went down; a press on no item is ignored until it is released.
int32_t wait_menu_choice(int32_t)
{
    game.menu_modal = 1;
    int32_t choice = -1;
    while (choice == -1) {
        while (in_mouse_down(MOUSE_BUTTON_LEFT)) frame_step();
        while (!in_mouse_down(MOUSE_BUTTON_LEFT)) frame_step();
        choice = game.hovered_item;
    }
    frame_step();
    game.menu_modal = 0;
    return choice;
}

void deny_click()
{
    game.refusal_pulse = 0.01f;
    play_sound(SND_REFUSED);
}

// ---------------------------------------------------------------------------
// A menu owner's turn
// ---------------------------------------------------------------------------

void enter_menu(int32_t slot)
{
    if (!slot_ok(slot, "enter_menu")) return;
    game.active_menu = slot;
    open_menu(slot);
    play_sound(SND_MENU_OPEN);
}

void await_menu_open(int32_t slot)
{
    if (!slot_ok(slot, "await_menu_open")) return;
    while (menus[slot].visible && menus[slot].progress < 1.0f) frame_step();
}

void leave_menu(int32_t slot, bool close_sound)
{
    if (!slot_ok(slot, "leave_menu")) return;
    close_menu(slot);
    if (close_sound) play_sound(SND_MENU_CLOSE);
    while (menus[slot].progress > 0.0f) frame_step();
    game.active_menu = -1;
    lay_menu_chains(slot);
}

// Two outlines on the same box, so the burst is twice as dense.
void lay_menu_chains(int32_t slot)
{
    if (!slot_ok(slot, "lay_menu_chains")) return;
    const Menu &m = menus[slot];
    const float box = (float)MENU_BOX;
    const Vector2 corners[CHAIN_CORNERS] = {
        { m.x, m.y }, { m.x + box, m.y }, { m.x + box, m.y + box }, { m.x, m.y + box },
        { 0.0f, 0.0f }, { 0.0f, 0.0f },
    };
    lay_chains(4, corners, m.frame_color);
    lay_chains(4, corners, m.frame_color);
}

// ---------------------------------------------------------------------------
// Screen buttons
// ---------------------------------------------------------------------------

void init_button(int32_t slot)
{
    if (!button_ok(slot, "init_button")) return;
    Button &b = buttons[slot];
    memset(&b, 0, sizeof b);
    b.font = menu_font;
    b.text_scale = 1.0f;
    b.text_spacing = 1.0f;
    b.hover_color = Color{ 255, 161, 0, 255 };
    b.hover_text_color = Color{ 255, 255, 255, 255 };
    b.color = Color{ 130, 130, 130, 255 };
    b.text_color = Color{ 255, 255, 255, 255 };
}

struct ButtonSetup { int32_t slot; float x, y; const char *line1, *line2; };

static const ButtonSetup button_setups[] = {
    { BUTTON_PASS_TIME,   10.0f, 940.0f, "PASS", "TIME" },
    { BUTTON_SHIP_INFO, 1130.0f, 940.0f, "SHIP", "INFO" },
};

void setup_buttons()
{
    for (const ButtonSetup &row : button_setups) {
        Button &b = buttons[row.slot];
        b.active = 1;
        b.show_text = 1;
        b.font = square_font;
        b.text_scale = 4.0f;
        b.text_spacing = 4.0f;
        b.x = row.x;
        b.y = row.y;
        b.width = 140;
        b.height = 72;
        strcpy(b.line1, row.line1);
        strcpy(b.line2, row.line2);
    }
    game.hovered_button = -1;
}

void draw_button(int32_t slot)
{
    if (!button_ok(slot, "draw_button")) return;
    const Button &b = buttons[slot];
    bool hovered = slot == game.hovered_button;
    DrawRectangle((int32_t)b.x, (int32_t)b.y, b.width, b.height, hovered ? b.hover_color : b.color);
    if (!b.show_text) return;

    Color text = hovered ? b.hover_text_color : b.text_color;
    int32_t scale = (int32_t)b.text_scale, spacing = (int32_t)b.text_spacing;
    float size = (float)b.font.baseSize * (float)scale;
    float h = MeasureTextEx(b.font, "A", size, b.text_scale).y;
    float cx = b.x + (float)b.width / 2.0f;
    float top = b.y + (float)b.height / 2.0f - (h + b.text_scale);
    const char *lines[2] = { b.line1, b.line2 };
    for (const char *line : lines) {
        draw_text_centered(line, cx + 4.0f, top + 4.0f, b.font, BLACK, scale, spacing);
        draw_text_centered(line, cx, top, b.font, text, scale, spacing);
        top += h + 2.0f * b.text_scale;
    }
}

// Strict edges: a pointer exactly on a button's border is on none.
int32_t button_at(Vector2 p)
{
    int32_t found = -1;
    for (int32_t b = 0; b < BUTTON_SLOTS; b++) {
        const Button &btn = buttons[b];
        if (btn.active && p.x > btn.x && p.x < btn.x + (float)btn.width && p.y > btn.y &&
            p.y < btn.y + (float)btn.height)
            found = b;
    }
    return found;
}

// A click is consumed once: click_latch holds it until the polling loop sees
// the button released. It answers the button under the pointer where the press
// happened, not the hover: that is a tick old, and a press's own frame on a
// display faster than 60 Hz often runs no tick at all.
int32_t poll_button_click()
{
    if (game.click_latch != 0) return -1;
    if (!in_mouse_down(MOUSE_BUTTON_LEFT)) return -1;
    int32_t b = button_at(game.mouse);
    if (b == -1) return -1;
    game.click_latch = 1;
    return b;
}
