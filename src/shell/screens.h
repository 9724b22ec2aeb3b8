// screens.h -- title picture, summary screen and tutorial hint boxes.
#pragma once

#include <stdint.h>   // Required for: int32_t, uint8_t

#include "raylib.h"

enum { MAX_TEXT_BOXES = 32, MAX_HINTS = 32, TUTORIAL_TEXT_COUNT = 20, SUMMARY_ROWS = 6 };

struct TextBox {
    float x, y;            // centre, window pixels
    float w, h;            // full size
    float alpha;           // 0..1: scales the box and marks the fade
    float text_scale;      // font size = base size times this; also the spacing
    uint8_t active;
    uint8_t keep;          // set each frame while the box's hint applies
    int32_t chars;         // characters counted off so far
    int32_t hold;          // ticks to stay after the text is counted; -1 forever
    int32_t state;         // < 0 waiting, 0 fading in, 1 shown, 2 fading out
    int32_t counter;       // ticks since the last character was counted
    const char *text;
};

struct TutorialHint {
    uint8_t enabled;
    uint8_t at_node;       // the player's ship stands on this hint's node
    int32_t text;          // number in tutorial_texts
    float x, y, w, h;      // box centre and size
};

extern TextBox text_boxes[MAX_TEXT_BOXES];
extern Vector2 box_scroll;            // scroll of the boxes' background pattern
extern uint8_t box_scroll_toggle;     // the scroll moves every second tick
extern TutorialHint hints[MAX_HINTS]; // indexed by node number
extern int32_t summary_values[SUMMARY_ROWS];
extern const char *const tutorial_texts[TUTORIAL_TEXT_COUNT];
extern const char *const summary_labels[SUMMARY_ROWS];

void reset_screens();       // world reset: boxes, scroll and hints
void draw_title();          // the title picture behind the title menu
void summary_screen();      // modal: the statistics until CONTINUE
void draw_summary();        // the summary picture
void update_text_boxes();   // per tick: tutorial hint boxes
void tutorial_step();       // once per frame while the tutorial is played
void open_text_box(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t text,
                   int32_t delay, int32_t hold);
void draw_text_box(int32_t slot);

// One laid-out word of a text box: where it starts and how long it is.
struct BoxWord { int32_t start; int32_t length; float x; float y; };
// Lays the box's text out as the box draws it; returns the word count (at most max).
int32_t layout_text_box(const TextBox *box, BoxWord *words, int32_t max);
