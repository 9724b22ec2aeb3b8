// draw_helpers.cpp -- text and sprite-cell drawing shared by every screen.
#include "menus/draw_helpers.h"

#include "presentation/cell_bounds.h"   // Required for: draw_cell_pro()

// Integer-scaled size: the bitmap fonts stay crisp only at whole multiples.
static float font_size(const Font &font, int32_t scale)
{
    return (float)(scale * font.baseSize);
}

// The half width is cut to a whole pixel so centred text never lands between pixels.
static float half_width(const Font &font, const char *text, float size, float spacing)
{
    float w = MeasureTextEx(font, text, size, spacing).x;
    return (float)(int32_t)(w * 0.5f);
}

void draw_text_centered_screen(const char *text, float y, const Font &font, Color color,
                               float scale, float spacing)
{
    float size = (float)font.baseSize * scale;
    float left = (float)(640 - (int32_t)half_width(font, text, size, spacing));
    DrawTextEx(font, text, Vector2{ left, y }, size, spacing, color);
}

void draw_text_centered(const char *text, float x, float y, const Font &font, Color color,
                        int32_t scale, int32_t spacing)
{
    float size = font_size(font, scale);
    float left = x - half_width(font, text, size, (float)spacing);
    DrawTextEx(font, text, Vector2{ left, y }, size, (float)spacing, color);
}

void draw_text_right(const char *text, float x, float y, const Font &font, Color color,
                     int32_t scale, int32_t spacing)
{
    float size = font_size(font, scale);
    float w = MeasureTextEx(font, text, size, (float)spacing).x;
    DrawTextEx(font, text, Vector2{ x - w, y }, size, (float)spacing, color);
}

void draw_text_left(const char *text, float x, float y, const Font &font, Color color,
                    int32_t scale, int32_t spacing)
{
    DrawTextEx(font, text, Vector2{ x, y }, font_size(font, scale), (float)spacing, color);
}

void draw_text_shadowed(const char *text, float x, float y, const Font &font, Color color,
                        Color shadow, int32_t dx, int32_t dy, int32_t scale, int32_t spacing)
{
    float size = font_size(font, scale);
    float left = x - half_width(font, text, size, (float)spacing);
    DrawTextEx(font, text, Vector2{ left + (float)dx, y + (float)dy }, size, (float)spacing, shadow);
    DrawTextEx(font, text, Vector2{ left, y }, size, (float)spacing, color);
}

void draw_sprite(const Texture2D &texture, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                 int32_t w, int32_t h, float scale, Color tint)
{
    Rectangle source = { (float)sx, (float)sy, (float)w, (float)h };
    Rectangle dest = { (float)dx, (float)dy, (float)w * scale, (float)h * scale };
    DrawTexturePro(texture, source, dest, Vector2{ 0.0f, 0.0f }, 0.0f, tint);
}

void draw_sprite_rotated(const Texture2D &texture, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                         int32_t w, int32_t h, float rotation, float scale, Color tint)
{
    Rectangle source = { (float)sx, (float)sy, (float)w, (float)h };
    Rectangle dest = { (float)dx, (float)dy, (float)w * scale, (float)h * scale };
    // Halved as integers: an odd cell turns about the pixel left of its true centre.
    Vector2 origin = { (float)(w / 2) * scale, (float)(h / 2) * scale };
    draw_cell_pro(texture, source, dest, origin, rotation, tint, false);
}
