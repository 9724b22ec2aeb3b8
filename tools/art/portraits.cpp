// portraits.cpp -- the 160 by 160 pictures of the menu boxes, shown at scale 3.
//
// NOTES: each is a space backdrop in the menu's own mood with one subject:
// a map sprite blown up by whole pixels, a planet, a hazard or a small still life.
#include "art.h"

#include <math.h>   // Required for: sinf, cosf

static const int SIZE = 160;

struct PortraitLook {
    int number;
    const char *sky;      // backdrop ramp, dark to light
    uint32_t seed;
};

static const PortraitLook looks[] = {
    { 1,  "0012R", 601 }, { 2,  "0012R", 602 }, { 3,  "0012R", 603 }, { 4,  "001RR", 604 },
    { 6,  "0012V", 606 }, { 7,  "0012O", 607 }, { 9,  "0012V", 609 },
    { 10, "00122", 610 }, { 11, "00123", 611 }, { 12, "0012V", 612 }, { 13, "0012B", 613 },
    { 14, "0012D", 614 }, { 20, "001VP", 620 }, { 21, "0012D", 621 }, { 22, "0012O", 622 },
    { 23, "00123", 623 }, { 24, "0012B", 624 }, { 25, "0012V", 625 }, { 29, "001VP", 629 },
    { 30, "0012D", 630 }, { 31, "0012D", 631 }, { 32, "0012V", 632 }, { 33, "0012V", 633 },
    { 34, "0012B", 634 }, { 35, "001VR", 635 },
};

static void centred(Image &img, const Sprite &sp, int k, int cx, int cy, bool flip = false)
{
    stamp_scaled(img, sp, cx - sp.w * k / 2, cy - sp.h * k / 2, k, flip);
}

// Speed streaks behind a ship that flies right.
static void streaks(Image &img, uint32_t seed, Color c)
{
    for (int i = 0; i < 14; i++) {
        int y = 20 + (int)(hash01((uint32_t)i, 1, seed) * 120.0f);
        int x0 = (int)(hash01((uint32_t)i, 2, seed) * 60.0f);
        int len = 10 + (int)(hash01((uint32_t)i, 3, seed) * 40.0f);
        for (int x = x0; x < x0 + len; x++) blend(img, x, y, with_alpha(c, 0.25f + 0.5f * (float)(x - x0) / (float)len));
    }
}

static void floor_grid(Image &img, Color c)
{
    for (int y = 120; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            int depth = y - 118;
            bool line = (y - 120) % (2 + depth / 6) == 0 || ((x - 80) * 8 / (depth + 8)) % 4 == 0;
            if (line) blend(img, x, y, with_alpha(c, 0.2f + depth / 80.0f));
        }
}

static void coins(Image &img)
{
    for (int i = 0; i < 9; i++) {
        int cx = 40 + (i % 4) * 24 + (i / 4) * 12, cy = 118 - (i / 4) * 14;
        for (int h = 0; h < 3; h++) {
            fill_disc(img, cx, cy - h * 4, 12, pal('0'));
            fill_disc(img, cx, cy - h * 4, 11, pal('O'));
            fill_disc(img, cx, cy - h * 4 - 1, 10, pal('Y'));
            fill_disc(img, cx - 2, cy - h * 4 - 3, 4, pal('y'));
        }
        fill_rect(img, cx - 1, cy - 14, 2, 8, pal('O'));
    }
    draw_glow(img, 118, 40, 14, pal('y'), 1.0f);
}

static void crate(Image &img, int x, int y, int s, char key)
{
    fill_rect(img, x, y, s, s, pal('0'));
    fill_rect(img, x + 2, y + 2, s - 4, s - 4, pal(key));
    fill_rect(img, x + 4, y + 4, s - 8, s - 8, mix(pal(key), pal('0'), 0.35f));
    draw_line(img, x + 4, y + 4, x + s - 5, y + s - 5, pal(key));
    draw_line(img, x + s - 5, y + 4, x + 4, y + s - 5, pal(key));
    fill_rect(img, x + 2, y + 2, s - 4, 2, pal('w'));
}

static void scanner(Image &img)
{
    fill_disc(img, 80, 78, 58, pal('0'));
    fill_disc(img, 80, 78, 55, pal('D'));
    for (int y = 20; y < 136; y++)
        for (int x = 22; x < 138; x++) {
            float dx = x - 80.0f, dy = y - 78.0f, d = sqrtf(dx * dx + dy * dy);
            if (d > 55.0f) continue;
            float a = atan2f(dy, dx);
            float sweep = fmodf(a + 3.14159f * 2.0f + 0.8f, 3.14159f * 2.0f);
            if (sweep < 1.2f) blend(img, x, y, with_alpha(pal('n'), 0.6f - sweep * 0.5f));
            if (fabsf(d - 18.0f) < 0.6f || fabsf(d - 36.0f) < 0.6f || fabsf(d - 54.0f) < 0.6f) put(img, x, y, pal('G'));
            if (fabsf(dx) < 0.6f || fabsf(dy) < 0.6f) put(img, x, y, pal('G'));
        }
    fill_rect(img, 102, 52, 4, 4, pal('y'));
    fill_rect(img, 60, 100, 4, 4, pal('s'));
    fill_rect(img, 92, 110, 3, 3, pal('c'));
}

static void cabin(Image &img, const std::vector<Sprite> &s)
{
    fill_rect(img, 14, 30, 132, 100, pal('0'));
    fill_rect(img, 18, 34, 124, 92, pal('2'));
    for (int b = 0; b < 2; b++) {   // two bunks
        int y = 52 + b * 40;
        fill_rect(img, 24, y, 112, 14, pal('0'));
        fill_rect(img, 26, y + 2, 108, 10, pal('v'));
        fill_rect(img, 26, y + 2, 24, 6, pal('6'));
    }
    fill_disc(img, 118, 44, 9, pal('0'));
    fill_disc(img, 118, 44, 7, pal('1'));
    put(img, 116, 42, pal('w'));
    centred(img, find_sprite(s, "icon_psychocat"), 3, 50, 80);
}

static void trophy(Image &img)
{
    std::vector<Color> gold = { pal('O'), pal('Y'), pal('y'), pal('w') };
    for (int y = 30; y < 130; y++)
        for (int x = 30; x < 130; x++) {
            float dx = x - 80.0f;
            bool cup = y >= 34 && y < 84 && fabsf(dx) < 34.0f - (y - 34) * 0.35f;
            bool stem = y >= 84 && y < 106 && fabsf(dx) < 6.0f;
            bool base = y >= 106 && y < 122 && fabsf(dx) < 26.0f;
            bool handle = y >= 40 && y < 70 && fabsf(fabsf(dx) - 38.0f) < 4.0f;
            if (cup || stem || base || handle) put(img, x, y, ramp(gold, 0.8f - dx / 80.0f - (y - 34) / 200.0f, x, y));
        }
    outline(img, 20, 24, 120, 104, pal('0'));
    for (int i = 0; i < 6; i++)
        draw_glow(img, 30 + (int)(hash01((uint32_t)i, 1, 29) * 100.0f), 20 + (int)(hash01((uint32_t)i, 2, 29) * 40.0f), 7, pal('p'), 1.0f);
}

static void crew_lineup(Image &img, const std::vector<Sprite> &s, const char *a, const char *b, Color ca, Color cb)
{
    const Sprite &sa = find_sprite(s, a), &sb = find_sprite(s, b);
    for (int y = 0; y < sa.h * 2; y++)
        for (int x = 0; x < sa.w * 2; x++) {
            Color c = sa.px[(size_t)(y / 2) * sa.w + x / 2];
            if (c.a) blend(img, 20 + x, 150 - sa.h * 2 + y, Color{ (unsigned char)(c.r * ca.r / 255), (unsigned char)(c.g * ca.g / 255), (unsigned char)(c.b * ca.b / 255), c.a });
        }
    for (int y = 0; y < sb.h * 2; y++)
        for (int x = 0; x < sb.w * 2; x++) {
            Color c = sb.px[(size_t)(y / 2) * sb.w + (sb.w - 1 - x / 2)];
            if (c.a) blend(img, 104 + x, 150 - sb.h * 2 + y, Color{ (unsigned char)(c.r * cb.r / 255), (unsigned char)(c.g * cb.g / 255), (unsigned char)(c.b * cb.b / 255), c.a });
        }
}

static Image tex_cell(const Image &sheet, int x, int y, int w, int h)
{
    return ImageFromImage(sheet, Rectangle{ (float)x, (float)y, (float)w, (float)h });
}

static void blit_scaled(Image &img, const Image &src, int k, int cx, int cy, float alpha = 1.0f)
{
    for (int y = 0; y < src.height * k; y++)
        for (int x = 0; x < src.width * k; x++) {
            Color c = get(src, x / k, y / k);
            c.a = (unsigned char)(c.a * alpha);
            blend(img, cx - src.width * k / 2 + x, cy - src.height * k / 2 + y, c);
        }
}

Image make_portrait(int number, const std::vector<Sprite> &s)
{
    const PortraitLook *look = &looks[0];
    for (const PortraitLook &l : looks)
        if (l.number == number) look = &l;
    Image img = new_canvas(SIZE, SIZE, BLANK);
    paint_space(img, look->seed, look->sky);
    Image sheet = make_tex_32x(s);
    static const char *patrols[4] = { "patrol_scout", "patrol_interceptor", "patrol_sentinel", "patrol_devastator" };
    switch (number) {
    case 1: case 2: case 3: case 4:
        streaks(img, look->seed, pal('s'));
        centred(img, find_sprite(s, patrols[number - 1]), number == 4 ? 4 : 5, 84, 80);
        draw_glow(img, 84 - find_sprite(s, patrols[number - 1]).w * 2 - 12, 80, 16, pal('b'), 0.6f);
        break;
    case 6:
        draw_planet(img, 120, 120, 50.0f, 4, 706);
        draw_glow(img, 50, 50, 24, pal('c'), 1.0f);
        break;
    case 7: {
        Image st = tex_cell(sheet, 9 * 32, 0, 32, 32);
        blit_scaled(img, st, 4, 80, 80);
        UnloadImage(st);
        break;
    }
    case 9:
        streaks(img, look->seed, pal('c'));
        centred(img, find_sprite(s, "player_ship"), 5, 84, 80);
        break;
    case 10: case 11: case 12: case 13: case 14:
        draw_planet(img, 80, 84, 56.0f, (number - 10) * 2 + 1, 800u + (uint32_t)number);
        break;
    case 20: {
        Image vs = make_voidstar();
        for (int r = 0; r < 3; r++) {
            Image turned = ImageCopy(vs);
            for (int k = 0; k < r; k++) ImageRotateCW(&turned);
            blit_scaled(img, turned, 1, 80, 80, 0.45f);
            UnloadImage(turned);
        }
        UnloadImage(vs);
        fill_disc(img, 80, 80, 12, pal('0'));
        break;
    }
    case 21:
        draw_warp_coil(img, 80, 80, 64.0f);
        break;
    case 22: coins(img); break;
    case 23:
        floor_grid(img, pal('c'));
        crate(img, 24, 80, 44, 'B');
        crate(img, 72, 80, 44, 'O');
        crate(img, 48, 36, 44, 't');
        break;
    case 24: scanner(img); break;
    case 25: cabin(img, s); break;
    case 29: trophy(img); break;
    case 30: case 31: case 32: case 33: {
        Image st = tex_cell(sheet, (number < 32 ? 7 : 8) * 32, 0, 32, 32);
        blit_scaled(img, st, 3, number % 2 ? 104 : 56, 56);
        UnloadImage(st);
        floor_grid(img, number < 32 ? pal('n') : pal('m'));
        if (number == 30) crew_lineup(img, s, "gloamer", "psychocat", pal('o'), pal('b'));
        if (number == 31) crew_lineup(img, s, "psychocat", "gloamer", pal('b'), pal('o'));
        if (number == 32) crew_lineup(img, s, "luvbot", "siren", pal('n'), pal('m'));
        if (number == 33) crew_lineup(img, s, "siren", "luvbot", pal('m'), pal('n'));
        break;
    }
    case 34:
        centred(img, find_sprite(s, "beacon"), 5, 80, 76);
        draw_glow(img, 80, 36, 30, pal('c'), 1.0f);
        break;
    case 35: {
        Image r = make_celestial(true), b = make_celestial(false);
        for (int y = 0; y < SIZE; y++)
            for (int x = 0; x < SIZE; x++) {
                Color cr = get(r, x + 6, y + 6), cb = get(b, 166 - x, y + 6);
                add(img, x, y, cr, cr.a / 255.0f * 0.7f);
                add(img, x, y, cb, cb.a / 255.0f * 0.7f);
            }
        UnloadImage(r);
        UnloadImage(b);
        break;
    }
    default: break;
    }
    UnloadImage(sheet);
    // Every pixel opaque: the box fades the whole picture with its tint.
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            Color c = get(img, x, y);
            c.a = 255;
            put(img, x, y, c);
        }
    return img;
}
