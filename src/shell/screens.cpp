// screens.cpp -- the title picture, the summary screen and the tutorial's hint boxes
//
// NOTES: a hint box opens whenever the player's ship stands on a node that has a
// hint, and the tutorial step re-asserts `keep` every frame; a box left without
// it closes once its hold time is over, so leaving the node fades it out.
#include "shell/screens.h"

#include <math.h>     // Required for: floorf()
#include <stdio.h>    // Required for: snprintf()
#include <string.h>   // Required for: strlen(), memset()

#include "actors/actor.h"
#include "galaxy/world.h"
#include "menus/draw_helpers.h"
#include "menus/menu.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "audio/audio.h"

// Shows the title and summary pictures, runs the modal summary, and keeps a table of hint boxes
// that wait, fade in, count off their text, hold and fade out. tutorial_step decides each frame
// which hint applies and opens its box, update_text_boxes moves the open boxes on by one tick, and
// draw_text_box only reads them. Hint number, node number and box slot are the same index
// throughout. summary_screen copies the statistics into summary_values before it runs a frame, and
// draw_summary reads them from there.
TextBox text_boxes[MAX_TEXT_BOXES];
Vector2 box_scroll;
uint8_t box_scroll_toggle;
TutorialHint hints[MAX_HINTS];
int32_t summary_values[SUMMARY_ROWS];

const char *const tutorial_texts[TUTORIAL_TEXT_COUNT] = {
    ".",
    "This is your ship. Left Click on a blue node to select it. Click again to travel there.",
    "Hold the right mouse button to move the camera. Mouse wheel zooms. Click wheel to reset zoom.",
    "Click on a planet while orbiting it to trade. You can pick up employees (aka cargo) here.",
    "Trade with this planet and drop off the employees to make a little money. All cargo will be unloaded at once.",
    "Each planet has a type of cargo they want. You get a 3x bonus for those employees. Pay attention and make more money with less risk!",
    "Half of your money can be spent. The other half goes to your savings. The game ends when you have 75K in savings, or all crew are dead.",
    "Patrol ships will not attack you if you are not carrying any cargo.",
    "Green stations offer basic crew members, for a price.",
    "Purple stations offer advanced crew members, for a price.",
    "The orange station offers ship upgrades. You can buy upgrades to hold more crew and cargo, and faster engines to help you avoid battles.",
    "You can see the state of your ship and crew by clicking on the SHIP INFO button",
    "You can pass a turn by clicking on the PASS TIME button.",
    "The FUZZ LEVEL indicates how strong the patrol ships will be when they respawn. Each ship level is unique.",
    "We are giving you some cargo. you get to fight enemies now.",
    "Scout ships have grunts on board. They are basic enemies.",
    "Interceptors also carry assault bots. They are specialized to subdue catgirls.",
    "Sentinels also carry inquisitors. They will debuff your attack and defense, but will not attack.",
    "Devastators also carry Shield Goons. They have a weak attack, but will automatically buff the entire party defense.",
    "Now get out there and pimp that intergalactic ass. Press ESC to end the tutorial.",
};

const char *const summary_labels[SUMMARY_ROWS] = {
    "GAME TURNS", "MONEY SPENT", "DELIVERIES", "BATTLES WON", "BATTLES LOST", "CREWMATES KILLED",
};

// GIFT_NODE is an index into hints, and reset_screens gives hint 13 text 14, the one that
// announces the cargo, so the two must move together.
enum { CONTINUE_MENU = 31, GIFT_NODE = 13, GIFT_KIND = 1, GIFT_UNITS = 6 };

static const Color title_blue = { 93, 138, 180, 255 };

void reset_screens()
{
    memset(text_boxes, 0, sizeof text_boxes);
    box_scroll = Vector2{ 0.0f, 0.0f };
    box_scroll_toggle = 0;
    // Node i shows text i + 1, so text 0 is used by no hint. Node 18 gets text 19, the last one;
    // node 19 would get 20, which open_text_box refuses.
    for (int32_t i = 0; i < MAX_HINTS; i++)
        hints[i] = TutorialHint{ 1, 0, i + 1, 640.0f, 170.0f, 1152.0f, 225.28f };
}

void draw_title()
{
    DrawTextureEx(tex_title_bg, Vector2{ 0.0f, 0.0f }, 0.0f, 3.0f, WHITE);
    BeginShaderMode(edge_fade_shader);
    draw_sprite_rotated(tex_stripes, (int32_t)anim_phase[8], 0, 0, 170, 1280, 100, 0.0f, 2.0f,
                        Fade(title_blue, 0.5f));
    EndShaderMode();
    // At scale 2 the picture is twice tex_title.width across, so starting one width left of 640
    // centres it: a 200-pixel texture covers 440 to 840.
    DrawTextureEx(tex_title, Vector2{ (float)(640 - tex_title.width), 30.0f }, 0.0f, 2.0f, WHITE);
    // The blue copy goes first and slightly lower, so the white one drawn next covers it and
    // leaves a shadow.
    draw_text_centered("ZORVANTIS", 644.0f, 204.0f, menu_font, title_blue, 3, 30);
    draw_text_centered_screen("ZORVANTIS", 200.0f, menu_font, WHITE, 3.0f, 30.0f);
}

static bool action_held_now()
{
    // The range is tested before the array is read, so a player_actor that names no usable slot
    // counts as not held. Slot 0 is excluded too.
    return player_actor > 0 && player_actor < MAX_ACTORS && actors[player_actor].action_held != 0;
}

// Returns only after CONTINUE has been chosen and the picture has faded to black. Both fade loops
// wait on fade_alpha, so they end only because frame_step moves it.
void summary_screen()
{
    // The screen is switched and fade_alpha set to full black before the first frame_step, so the
    // change itself is not seen; the picture then fades in over about 25 steps of 0.04.
    game.screen = SCREEN_SUMMARY;
    camera.rotation = 0.0f;
    camera.zoom = 1.0f;
    game.mosaic = 0.0f;
    game.mosaic_step = 0.0f;
    game.fade_color = Color{ 0, 0, 0, 255 };
    game.fade_alpha = 1.0f;
    game.fade_step = -0.04f;
    game.world_speed = 1.0f;
    game.world_speed_step = 0.0f;

    // The order must match summary_labels, since draw_summary pairs the two by index.
    const int32_t stats[SUMMARY_ROWS] = {
        game.stat_turns, game.stat_money_spent, game.stat_deliveries,
        game.stat_battles_won, game.stat_battles_lost, game.stat_crew_killed,
    };
    for (int k = 0; k < SUMMARY_ROWS; k++) summary_values[k] = stats[k];

    while (game.fade_alpha > 0.0f || action_held_now()) frame_step();

    // The loop above also waited for the action to be let go, so a press held on entry is over
    // before the menu opens.
    open_menu(CONTINUE_MENU);
    wait_menu_choice(CONTINUE_MENU);
    play_sound(SND_MENU_CHOICE);
    close_menu(CONTINUE_MENU);

    // Fades the other way, from clear to black, and leaves the screen black for whatever the
    // caller shows next.
    game.fade_color = Color{ 0, 0, 0, 255 };
    game.fade_alpha = 0.0f;
    game.fade_step = 0.04f;
    while (game.fade_alpha < 1.0f) frame_step();
}

void draw_summary()
{
    float base = (float)menu_font.baseSize;
    float h = MeasureTextEx(menu_font, "A", 3.0f * base, 3.0f).y;
    DrawTextureEx(tex_summary_bg, Vector2{ 0.0f, 0.0f }, 0.0f, 2.5f, WHITE);
    draw_text_centered("G A M E   O V E R", 648.0f, 33.6f, menu_font, BLACK, 6, 6);
    draw_text_centered_screen("G A M E   O V E R", 25.6f, menu_font, WHITE, 6.0f, 6.0f);
    for (int k = 0; k < SUMMARY_ROWS; k++)
        DrawRectangle(128, 306 + 102 * k, 1024, 73, Fade(BLACK, 0.25f));

    Color label_color = ColorFromHSV(40.0f, 1.0f, 1.0f);
    Color value_color = ColorFromHSV(64.0f, 1.0f, 1.0f);
    for (int k = 0; k < SUMMARY_ROWS; k++) {
        // Centres the text in its 73-pixel bar by starting half a text height above the middle.
        // With h = 30, row 0 starts at 306 + 36 - 15 = 327.
        float y = (float)(306 + 102 * k) + (36.0f - h * 0.5f);
        char value[24];
        snprintf(value, sizeof value, "%d%s", summary_values[k], "");
        // Label and value are placed at 192 and 1088, each 64 pixels inside the bar's ends at 128
        // and 1152.
        draw_text_left(summary_labels[k], 192.0f, y, menu_font, label_color, 3, 3);
        draw_text_right(value, 1088.0f, y, menu_font, value_color, 3, 3);
    }
}

void open_text_box(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t text,
                   int32_t delay, int32_t hold)
{
    // Hints past the last text (nodes above 18) have nothing to say.
    if (slot < 0 || slot >= MAX_TEXT_BOXES || text < 0 || text >= TUTORIAL_TEXT_COUNT) return;
    TextBox *b = &text_boxes[slot];
    b->x = (float)x;
    b->y = (float)y;
    b->w = (float)w;
    b->h = (float)h;
    b->alpha = 0.0f;
    b->text_scale = 3.0f;
    b->hold = hold;
    b->chars = 0;
    b->counter = 0;
    // A delay of 5 starts at -5 and climbs by one each tick to 0, where the fade begins; a delay
    // of 0 fades in from the next tick.
    b->state = -delay;
    b->text = tutorial_texts[text];
    b->active = 1;
    // This clears the keep that tutorial_step has just set, but keep is read only in state 1, and
    // the next tutorial_step sets it again long before the 14-tick fade-in ends.
    b->keep = 0;
}

void tutorial_step()
{
    // Off the play screen each flag is false, so the boxes lose their keep and close by
    // themselves.
    for (int32_t i = 0; i < MAX_HINTS; i++)
        hints[i].at_node = game.screen == SCREEN_PLAY && ships[0].node == i;

    for (int32_t i = 0; i < MAX_HINTS; i++) {
        const TutorialHint *hint = &hints[i];
        if (!(hint->enabled && hint->at_node)) { text_boxes[i].keep = 0; continue; }
        text_boxes[i].keep = 1;
        // Assigned, not added, on each frame the ship stands here: the cargo stays at 6 units
        // however long the player waits.
        if (i == GIFT_NODE) ships[0].cargo[GIFT_KIND] = GIFT_UNITS;
        // A box already fading out is still active, so it finishes closing and is then opened
        // afresh if the ship has come back.
        if (!text_boxes[i].active)
            open_text_box(i, (int32_t)hint->x, (int32_t)hint->y, (int32_t)hint->w, (int32_t)hint->h,
                          hint->text, 0, 10);
    }
}

static void step_text_box(TextBox *b)
{
    // State 0 adds 0.075 a tick, reaching 0.975 after 13 ticks and being clamped to 1 on the 14th.
    // State 2 takes as long to go down.
    switch (b->state) {
    case 0: {
        double a = (double)b->alpha + 0.075;
        if (a >= 1.0) { b->alpha = 1.0f; b->state = 1; }
        else b->alpha = (float)a;
        break;
    }
    case 1:
        b->counter += 1;
        // While text remains, counter goes to 1 and back to 0 in each tick, so one character is
        // counted per tick and the hold cannot start early.
        if (b->chars < (int32_t)strlen(b->text) && b->counter != 0) { b->chars += 1; b->counter = 0; }
        // With hold 10 the box closes on the 11th tick after the last character. The counter keeps
        // climbing while keep is set, so after a long stay the box starts to close on the first
        // tick without it.
        if (b->hold != -1 && b->counter > b->hold && b->keep == 0) b->state = 2;
        break;
    case 2: {
        // With chars at 0 draw_text_box leaves out the words, so the box shrinks empty.
        b->chars = 0;
        double a = (double)b->alpha - 0.075;
        if (a <= 0.0) { b->alpha = 0.0f; b->active = 0; }
        else b->alpha = (float)a;
        break;
    }
    default:
        if (b->state < 0) b->state += 1;
        break;
    }
}

void update_text_boxes()
{
    for (TextBox &b : text_boxes)
        if (b.active) step_text_box(&b);
    box_scroll_toggle ^= 1;
    // The pattern moves half a pixel on every second tick, whether or not a box is open: 15 pixels
    // in 60 ticks.
    if (box_scroll_toggle == 0) {
        box_scroll.x -= 0.5f;
        box_scroll.y += 0.5f;
    }
}

static bool word_break(char c) { return c == ' ' || c == ','; }

// Width of text[start .. start+length) in the box font.
static float word_width(const char *text, int32_t start, int32_t length, float size, float spacing)
{
    char word[128];
    if (length > (int32_t)sizeof word - 1) length = (int32_t)sizeof word - 1;
    memcpy(word, text + start, (size_t)length);
    word[length] = '\0';
    return MeasureTextEx(menu_font, word, size, spacing).x;
}

// Works in two passes over the measured words: the first counts line breaks, which the height of
// the block depends on, and the second places the words. Both must use the same wrapping rule, or
// the block would be centred for the wrong number of lines.
int32_t layout_text_box(const TextBox *box, BoxWord *words, int32_t max)
{
    const char *text = box->text;
    if (text == nullptr) return 0;
    float size = 3.0f * (float)menu_font.baseSize;
    float spacing = 3.0f;
    Vector2 space = MeasureTextEx(menu_font, " ", size, spacing);
    float sw = space.x, lh = space.y;
    // The limit uses the full width, not the faded one, so the lines break at the same words while
    // the box grows. For a width of 1152 it is 1036.8.
    float u = box->w * 0.9f;
    float wp = box->w * box->alpha, hp = box->h * box->alpha;
    float left = box->x - wp / 2.0f, top = box->y - hp / 2.0f;

    // Split into words, measuring each once.
    int32_t count = 0;
    int32_t len = (int32_t)strlen(text);
    for (int32_t i = 0; i < len && count < max;) {
        while (i < len && word_break(text[i])) i++;
        int32_t start = i;
        while (i < len && !word_break(text[i])) i++;
        if (i > start) {
            // x holds the word's width for now; the placing pass reads it and then overwrites it
            // with the position.
            words[count] = BoxWord{ start, i - start, word_width(text, start, i - start, size, spacing), 0.0f };
            count++;
        }
    }

    int32_t breaks = 0;
    float run = 0.0f;
    for (int32_t k = 0; k < count; k++) {
        float tw = words[k].x;
        if (tw + run > u) { breaks++; run = tw + sw; }
        else run += tw + sw;
    }

    float x0, y0;
    if (breaks > 0) {
        x0 = left + wp * 0.05f;
        // Lines are lh high with a quarter of lh between them. Two breaks at lh = 30 give 3 * 30 +
        // 2 * 7.5 = 105, so the block starts 52.5 above the centre.
        y0 = top + hp / 2.0f - ((float)(breaks + 1) * lh + 0.25f * lh * (float)breaks) / 2.0f;
    } else {
        Vector2 whole = MeasureTextEx(menu_font, text, size, spacing);
        x0 = left + wp / 2.0f - whole.x / 2.0f;
        y0 = top + hp / 2.0f - whole.y / 2.0f;
    }

    int32_t line = 0;
    float e = 0.0f;
    for (int32_t k = 0; k < count; k++) {
        float tw = words[k].x;
        if (tw + e > u) { line++; words[k].x = x0; e = tw + sw; }
        else { words[k].x = x0 + e; e += tw + sw; }
        words[k].y = y0 + (float)line * lh * 1.25f;
    }
    return count;
}

void draw_text_box(int32_t slot)
{
    if (slot < 0 || slot >= MAX_TEXT_BOXES) return;
    const TextBox *b = &text_boxes[slot];
    if (!b->active || b->state < 0) return;
    float wp = b->w * b->alpha, hp = b->h * b->alpha;
    float left = b->x - wp / 2.0f, top = b->y - hp / 2.0f;

    DrawRectangleLinesEx(Rectangle{ left, top, wp, hp }, 4.0f, WHITE);
    // box_scroll grows without being wrapped, so the source rectangle leaves the texture and needs
    // repeating to stay filled.
    SetTextureWrap(box_tex, TEXTURE_WRAP_REPEAT);
    DrawTexturePro(box_tex, Rectangle{ box_scroll.x, box_scroll.y, 256.0f, 64.0f },
                   Rectangle{ left + 3.0f, top + 3.0f, wp - 6.0f, hp - 6.0f }, Vector2{ 0.0f, 0.0f },
                   0.0f, Fade(WHITE, 0.9f));
    // chars acts here only as a switch: from the first counted character the whole text is drawn.
    if (b->chars == 0) return;

    BoxWord words[64];
    int32_t count = layout_text_box(b, words, 64);
    // Size and spacing must equal those in layout_text_box, or the words would not fit the places
    // measured for them.
    float size = 3.0f * (float)menu_font.baseSize;
    for (int32_t k = 0; k < count; k++) {
        char word[128];
        int32_t length = words[k].length < 127 ? words[k].length : 127;
        memcpy(word, b->text + words[k].start, (size_t)length);
        word[length] = '\0';
        // Whole pixels: a word placed half a pixel over would round its font
        // pixels unevenly, and letter gaps would grow and shrink along the line.
        Vector2 at = { floorf(words[k].x + 0.5f), floorf(words[k].y + 0.5f) };
        DrawTextEx(menu_font, word, at, size, 3.0f, WHITE);
    }
}
