// draw_helpers.h -- text and sprite-cell drawing shared by every screen.
//
// NOTES: a font size is always a multiple of the font's own base size, and a
// centred text's half width is truncated to a whole pixel before it is used.
#pragma once

#include <stdint.h>   // Required for: int32_t

#include "raylib.h"

// Centred on the window's centre column 640; float scale and spacing.
void draw_text_centered_screen(const char *text, float y, const Font &font, Color color,
                               float scale, float spacing);
// Left edge at x - trunc(width / 2).
void draw_text_centered(const char *text, float x, float y, const Font &font, Color color,
                        int32_t scale, int32_t spacing);
// Right edge at x (the width is not truncated).
void draw_text_right(const char *text, float x, float y, const Font &font, Color color,
                     int32_t scale, int32_t spacing);
// Left edge at x.
void draw_text_left(const char *text, float x, float y, const Font &font, Color color,
                    int32_t scale, int32_t spacing);
// Centred like draw_text_centered, shadow first at (dx, dy).
void draw_text_shadowed(const char *text, float x, float y, const Font &font, Color color,
                        Color shadow, int32_t dx, int32_t dy, int32_t scale, int32_t spacing);

// Cell (sx, sy, w, h) with its top-left corner at (dx, dy).
void draw_sprite(const Texture2D &texture, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                 int32_t w, int32_t h, float scale, Color tint);
// Cell (sx, sy, w, h) centred on (dx, dy), turned by rotation degrees about its centre.
void draw_sprite_rotated(const Texture2D &texture, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                         int32_t w, int32_t h, float rotation, float scale, Color tint);
