// menu.h -- the menu framework, the screen buttons, spark chains and the drawing helpers.
//
// NOTES: 32 menu slots, each with one fixed purpose, and 8 screen buttons, all
// static for the whole run and re-configured by every new game. A menu owner
// waits in a modal loop that keeps stepping whole frames, so the world goes on
// animating underneath while the player chooses.
#pragma once

#include <stdint.h>   // Required for: int32_t, uint8_t

#include "raylib.h"
#include "menus/draw_helpers.h"

enum {
    MENU_SLOTS = 32, MENU_ITEMS = 8, MENU_BOX = 480,
    MENU_LABEL_COUNT = 50, MENU_TITLE_COUNT = 30,
    BUTTON_SLOTS = 8, BUTTON_TEXT = 40,
};

// Menu slots that other code opens by number.
enum {
    MENU_ENCOUNTER = 1, MENU_RECRUIT_BASIC = 2, MENU_RECRUIT_EXPERT = 3, MENU_UPGRADE = 4,
    MENU_TRADE = 5, MENU_SHIP_SUMMARY = 9, MENU_VOIDSTAR = 20, MENU_WARP_COIL = 21,
    MENU_SALVAGE = 22, MENU_RESCUE = 27, MENU_CELESTIAL_FIRE = 28, MENU_WON = 29,
    MENU_TITLE = 30, MENU_CONTINUE = 31,
};

// Screen buttons.
enum { BUTTON_PASS_TIME = 0, BUTTON_SHIP_INFO = 1 };

struct Menu {
    uint8_t visible;             // drawn and animated
    uint8_t plain;               // no picture, glow or title; items placed at x itself
    uint8_t opening;             // fade-in running
    uint8_t closing;             // fade-out running
    Font font;                   // title and item labels
    float x, y;                  // top-left of the 480 by 480 picture box
    float item_dx, item_dy;      // item column offset from its anchor
    Color hover_text_color;      // label of an enabled item under the mouse
    Color text_color;            // label of an enabled item
    Color disabled_text_color;   // label of a disabled item
    Color item_color;            // background of an item not under the mouse
    Color frame_color;           // edge glow and the spark chains laid on close
    float progress;              // eased opening 0..1; scales alphas and glow lengths
    float phase;                 // linear 0..1 that progress is eased from
    int32_t picture;             // index into tex_port; -1 none
    int32_t title;               // index into menu_titles; -1 the player's node name
    int32_t panel;               // panel kind for draw_menu_extras; 0 none
    int32_t item_count;          // 0..8
    int32_t item_label[MENU_ITEMS];     // index into menu_labels
    int32_t item_disabled[MENU_ITEMS];  // 1 = shown disabled, refused by the owner
    float item_height_div;       // item height is 1024 / this
    float item_width_div;        // item width is 1280 / this
    float item_pitch_div;        // distance between item tops is 1024 / this
    float text_scale;            // font size in multiples of the base size; also the spacing
    float hover_hue, hover_hue_swing;   // pulsing background of a hovered enabled item
    float hover_pulse;           // depth of its alpha pulse
    float idle_alpha;            // alpha factor of items not under the mouse
    float disabled_hue, disabled_hue_swing, disabled_pulse;   // the same for a disabled item
};

struct Button {
    uint8_t active;              // drawn and hit-tested
    uint8_t show_text;           // draw the two text lines
    Font font;
    float text_scale;
    float text_spacing;
    Color hover_color;           // background under the mouse
    Color hover_text_color;
    Color color;                 // background otherwise
    Color text_color;
    float x, y;                  // top-left
    int32_t width, height;
    char line1[BUTTON_TEXT];
    char line2[BUTTON_TEXT];
};

extern Menu menus[MENU_SLOTS];
extern Button buttons[BUTTON_SLOTS];
extern const char *const menu_labels[MENU_LABEL_COUNT];
extern const char *const menu_titles[MENU_TITLE_COUNT];

// --- menu framework (menu_framework.cpp) ---

void init_menu(int32_t slot);             // defaults into one slot
void setup_menus();                       // every used slot's purpose; clears the menu game fields
void open_menu(int32_t slot);             // start the fade-in
void close_menu(int32_t slot);            // start the fade-out from the current phase
void animate_menus();                     // per tick: every visible slot's fade
void draw_menu(int32_t slot);             // per frame for a visible slot; sets hovered_item when modal
Rectangle menu_item_rect(int32_t slot, int32_t item);   // where an item is drawn and hovered, picture pixels
int32_t wait_menu_choice(int32_t slot);   // modal: the item clicked (the slot is not consulted)
void deny_click();                        // refusal cue for a disabled item: mosaic blip and sound

void init_button(int32_t slot);           // defaults into one button
void setup_buttons();                     // PASS TIME and SHIP INFO; clears hovered_button
void draw_button(int32_t slot);
int32_t button_at(Vector2 p);             // the active screen button strictly around p (the last wins); -1 none
int32_t poll_button_click();              // the button under the pointer on a fresh left press, else -1

// A menu owner's turn, split where owners do their own work in between:
// enter_menu, [roll or set up], await_menu_open, the choice loop, leave_menu.
void enter_menu(int32_t slot);            // active_menu = slot, open, sound 85
void await_menu_open(int32_t slot);       // step frames until fully open
void leave_menu(int32_t slot, bool close_sound);   // close, fade out, active_menu -1, chains
void lay_menu_chains(int32_t slot);       // two burst outlines around the slot's box

// Drawn beside a menu whose panel is not 0 (menu panels).
void draw_menu_extras(int32_t slot);

// --- station and trade menus (station_menus.cpp) ---

// The ship's limits, and the commission factor of a planet's wanted kind.
enum { MAX_CREW_CAPACITY = 6, MAX_CARGO_CAPACITY = 20, WANTED_FACTOR = 3 };

extern const int32_t commission_per_unit[4];   // by cargo kind; WANTED_FACTOR times that where wanted
extern const int32_t upgrade_price[4];         // crew, cargo, scanner, engine

void upgrade_menu();                      // one visit to the upgrade station
void recruit_menu_basic();                // GLOAMER and PSYCHOCAT
void recruit_menu_expert();               // LUVBOT and SIREN
void trade_menu();                        // pickup and drop-off at the player's planet

// --- encounter menu (encounter_menu.cpp) ---

// bacon_menu answers 0 fight, 1 bribe paid, 2 escaped; a refused ship index gets
// ENCOUNTER_NONE, which neither fights nor pays.
enum { ENCOUNTER_NONE = -1 };

int32_t bacon_menu(int32_t ship);         // a patrol caught the player: fight, bribe or flee

// --- event and ending menus (event_menus.cpp) ---

void ship_summary_menu();                 // closed only by the ship-info button
void voidstar_menu();                     // the message, then voidstar_strike
void voidstar_strike();                   // each of the player's line-up dies on an odd roll
void warp_coil_menu();                    // then the player's ship warps to a random node
void salvage_menu(int32_t node);          // a derelict's find, drawn before the menu opens
void rescue_menu(int32_t node);           // credits, and the hold filled with one kind
void celestial_fire_menu(int32_t node);   // the artifact pulses: patrol scanners go offline
void win_menu();                          // only the message; the caller ends the game

// --- spark chains (spark_chains.cpp) ---

enum { CHAIN_SLOTS = 32, CHAIN_POINTS = 33, CHAIN_CORNERS = 6 };

struct ChainPoint {
    Vector2 pos;                 // screen pixels
    Vector2 vel;                 // displacement per tick
    Color color;                 // of the segment starting here
    float heading;               // degrees, 0 up, clockwise
    float speed;                 // pixels per tick
    float alpha;                 // 1 when laid, falls to 0
    float jitter;                // percent chance per tick of a nudge
    float fade;                  // alpha lost per tick
};

struct Chain {
    uint8_t active;
    ChainPoint points[CHAIN_POINTS];
};

extern Chain chains[CHAIN_SLOTS];

void lay_chains(int32_t count, const Vector2 corners[CHAIN_CORNERS], Color color);  // one chain per side
void update_chains();                     // per tick
void draw_chains();                       // per frame, called inside the world camera
void clear_chains();                      // new game: every chain free
