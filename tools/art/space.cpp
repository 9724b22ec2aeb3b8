// space.cpp -- procedural pictures: planets, nebula, glows, hazards, stripes, backdrops.
//
// NOTES: every picture is shaded in a few palette steps with ordered
// dithering, so the procedural art sits beside the hand-drawn sprites.
#include "art.h"

#include <math.h>   // Required for: sqrtf, atan2f, sinf, cosf, powf



// Planet looks: surface ramp from dark to light, plus features.
struct PlanetLook {
    const char *ramp;      // palette keys, dark to light
    // Roughly the number of full light and dark cycles from pole to pole; 0 turns banding off.
    float bands;           // > 0: gas bands of this frequency
    // Sets the noise cut-off at 1 - craters * 0.35: 0.6 darkens noise above 0.79, 0.2 only noise
    // above 0.93.
    float craters;         // crater density
    float scale;           // noise scale of the surface
    // Only the first character is read. nullptr turns off both the halo and the brighter edge.
    const char *rim;       // atmosphere key, or nullptr
    int ring;              // draws a ring
};

// Valid looks are 1 to 10. Entry 0 only keeps the numbering in step with the sheet cells; its ramp
// is nullptr, which ramp_of would dereference.
static const PlanetLook planet_looks[11] = {
    { nullptr,  0, 0, 0, nullptr, 0 },
    { "0ROos",  0.0f, 0.0f, 3.0f, "o", 0 },   // 1 lava world
    { "12BCc6", 0.0f, 0.0f, 2.5f, "c", 0 },   // 2 ocean
    { "0VvmpP", 5.0f, 0.0f, 1.5f, "p", 1 },   // 3 ringed gas giant
    { "0khgd",  0.0f, 0.6f, 4.0f, nullptr, 0 },   // 4 cratered moon
    { "0DGnY",  0.0f, 0.0f, 3.5f, "n", 0 },   // 5 jungle
    { "0OoYy",  7.0f, 0.0f, 1.2f, "Y", 0 },   // 6 banded desert giant
    { "23456w", 0.0f, 0.2f, 3.0f, "6", 0 },   // 7 ice
    { "1Vumps", 0.0f, 0.0f, 5.0f, "m", 0 },   // 8 crystal
    { "0DtCc",  4.0f, 0.0f, 2.0f, "c", 1 },   // 9 toxic ringed
    { "02Bbc6", 0.0f, 0.0f, 2.0f, "b", 0 },   // 10 storm
};

static std::vector<Color> ramp_of(const char *keys)
{
    std::vector<Color> out;
    for (const char *k = keys; *k; k++) out.push_back(pal(*k));
    return out;
}

// Paints in depth order: the far half of the ring, the ball, then the near half. The passes
// overwrite each other, so swapping them would put the ring wholly behind or in front.
void draw_planet(Image &img, int cx, int cy, float r, int look, uint32_t seed)
{
    const PlanetLook &pl = planet_looks[look];
    std::vector<Color> ramp_c = ramp_of(pl.ramp);
    float tilt = 0.35f;
    // Draws one ring pixel if it belongs to the requested half. It turns the offset by tilt and
    // stretches the short axis by 3.2, so a flat ellipse can be tested as a plain distance e. At r
    // = 17 the outer edge is 28.9 along the long axis and about 9 along the short one.
    auto ring_at = [&](int x, int y, bool front) {
        if (!pl.ring) return;
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        float rx = dx * cosf(tilt) + dy * sinf(tilt), ry = -dx * sinf(tilt) + dy * cosf(tilt);
        float e = sqrtf(rx * rx + (ry * 3.2f) * (ry * 3.2f));
        if (e < r * 1.25f || e > r * 1.7f) return;
        // The near half is ry >= 0 and the far half ry < 0, so each ring pixel is drawn in exactly
        // one of the two passes.
        if ((ry < 0) == front) return;
        // The noise depends on e alone, so the streaks follow the ring all the way round.
        float band = fbm(e * 0.4f, 0.0f, seed + 9, 2);
        Color c = ramp(ramp_c, 0.45f + band * 0.6f, x, y);
        if (e > r * 1.45f && e < r * 1.5f) return;   // the gap between the two rings
        put(img, x, y, c);
    };
    // Must stay above the ring's outer limit of 1.7 radii, or the ring ends are cut off; reach
    // below does the same for the halo at 1.12.
    int span = (int)(r * 1.8f) + 2;
    for (int y = cy - span; y <= cy + span; y++)
        for (int x = cx - span; x <= cx + span; x++) ring_at(x, y, false);
    int reach = (int)(r * 1.15f) + 2;
    for (int y = cy - reach; y <= cy + reach; y++)
        for (int x = cx - reach; x <= cx + reach; x++) {
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            float d2 = dx * dx + dy * dy;
            if (d2 > 1.0f) {
                if (pl.rim && d2 < 1.12f * 1.12f && bayer(x, y, 0.5f)) put(img, x, y, with_alpha(pal(pl.rim[0]), 0.55f));
                continue;
            }
            // The height of the sphere above this pixel. Pixels with d2 above 1 have already been
            // skipped, so the root is never taken of a negative number.
            float dz = sqrtf(1.0f - d2);
            // u is the longitude on the visible half, -0.5 to 0.5. It changes faster near the
            // edge, which squeezes the texture there and makes the disc look round.
            float u = atan2f(dx, dz) / PI, v = dy;
            float surf = fbm(u * pl.scale + 10.0f, v * pl.scale + 3.0f, seed, 4);
            // The noise also shifts the phase of the sine, so the bands waver instead of lying as
            // straight lines.
            if (pl.bands > 0) surf = 0.55f * surf + 0.45f * (0.5f + 0.5f * sinf(v * pl.bands * PI + surf * 3.0f));
            if (pl.craters > 0) {
                float cr = value_noise(u * 9.0f, v * 9.0f, seed + 5);
                if (cr > 1.0f - pl.craters * 0.35f) surf *= 0.55f;
            }
            float light = -dx * 0.55f - dy * 0.6f + dz * 0.6f;
            // Brightness mixes surface and light. At the centre light is 0.6, so a surf of 0.5
            // gives 0.15 + 0.275 + 0.27 = 0.695.
            float level = 0.15f + 0.55f * surf + 0.45f * light;
            if (pl.rim && d2 > 0.82f) level += 0.15f;
            Color c = ramp(ramp_c, level, x, y);
            // Comes after the rim boost on purpose: on the unlit edge the darkest colour has to
            // win over the brighter atmosphere.
            if (d2 > 0.9f && light < 0.1f) c = ramp_c[0];
            put(img, x, y, c);
        }
    for (int y = cy - span; y <= cy + span; y++)
        for (int x = cx - span; x <= cx + span; x++) ring_at(x, y, true);
}

// The warp coil: a ring gate of turns wound round a glowing throat.
void draw_warp_coil(Image &img, int cx, int cy, float r)
{
    for (int y = cy - (int)r - 2; y <= cy + (int)r + 2; y++)
        for (int x = cx - (int)r - 2; x <= cx + (int)r + 2; x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = sqrtf(dx * dx + dy * dy) / r;
            float a = atan2f(dy, dx);
            if (d < 0.55f) {
                // The whole factor 3 makes three arms that meet without a seam where the angle
                // jumps from PI to -PI.
                float swirl = sinf(a * 3.0f + d * 14.0f);
                float level = 0.9f - d * 1.2f + 0.2f * swirl;
                if (level > 0.05f) put(img, x, y, ramp({ pal('D'), pal('G'), pal('t'), pal('c'), pal('w') }, level, x, y));
            } else if (d < 1.0f) {
                // Position within one of 12 turns, 0 to 1. The angle scales to -6 to 6, and adding
                // 12 keeps the remainder positive. The first 55% of a turn is wire, the rest the
                // gap between wires.
                float turn = fmodf(a / (2 * PI) * 12.0f + 12.0f, 1.0f);
                bool wire = turn < 0.55f;
                float shade = 0.5f + 0.5f * sinf(turn * PI) - (dx + dy) / r * 0.25f;
                if (d > 0.62f && d < 0.93f && wire) put(img, x, y, ramp({ pal('0'), pal('k'), pal('h'), pal('g'), pal('d') }, shade, x, y));
                else if (d > 0.62f && d < 0.93f) put(img, x, y, pal('D'));
                else if (d >= 0.55f && d <= 1.0f) put(img, x, y, pal('0'));
            }
        }
    // Placed on the diagonals at 0.78 r, about the middle of the wound band (0.62 to 0.93). The
    // dark square goes first, as it forms the outline of the green one.
    for (int k = 0; k < 4; k++) {   // four green pylons on the ring
        float a = PI * 0.25f + k * PI * 0.5f;
        int px = cx + (int)(cosf(a) * r * 0.78f), py = cy + (int)(sinf(a) * r * 0.78f);
        fill_rect(img, px - 2, py - 2, 4, 4, pal('0'));
        fill_rect(img, px - 1, py - 1, 2, 2, pal('n'));
    }
}

// A soft round glow with a four-point flare, alpha in steps.
void draw_glow(Image &img, int cx, int cy, float r, Color c, float flare)
{
    for (int y = cy - (int)r; y <= cy + (int)r; y++)
        for (int x = cx - (int)r; x <= cx + (int)r; x++) {
            float dx = fabsf(x + 0.5f - cx), dy = fabsf(y + 0.5f - cy);
            float d = sqrtf(dx * dx + dy * dy) / r;
            float a = powf(fmaxf(0.0f, 1.0f - d), 2.6f);
            // The flare lives where the nearer axis is under 1.5 pixels away, so each arm is two
            // pixels wide: an offset of 0.5 gives (2/3) squared, about 0.44, and 1.5 gives 0. A
            // flare of 0 leaves the round glow alone.
            float cross = flare * powf(fmaxf(0.0f, 1.0f - fminf(dx, dy) / 1.5f), 2.0f) * fmaxf(0.0f, 1.0f - d);
            a = fminf(1.0f, a + cross);
            // Rounds down to sixths, so anything under 1/6 becomes 0 and is skipped; the visible
            // glow ends before d reaches 1.
            a = floorf(a * 6.0f) / 6.0f;   // stepped falloff
            if (a <= 0.0f) continue;
            Color o = c;
            // The core is white whatever colour is passed in. At r = 9 that is the four middle
            // pixels.
            if (d < 0.12f) o = WHITE;
            blend(img, x, y, with_alpha(o, a));
        }
}

Image make_star()
{
    Image img = new_canvas(64, 64, BLANK);
    // Radius 31 around 32 touches pixels 1 to 63, so the glow is not clipped by the canvas.
    draw_glow(img, 32, 32, 31.0f, WHITE, 0.9f);
    return img;
}

Image make_voidstar()
{
    Image img = new_canvas(128, 128, BLANK);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++) {
            float dx = x + 0.5f - 64, dy = y + 0.5f - 64;
            float d = sqrtf(dx * dx + dy * dy) / 62.0f;
            if (d > 1.0f) continue;
            float a = atan2f(dy, dx);
            // Two spiral arms: a * 2 repeats twice per turn, d * 11 winds them and the noise frays
            // their edges. The factor on a must stay whole, or a seam shows on the left.
            float arm = 0.5f + 0.5f * sinf(a * 2.0f - d * 11.0f + fbm(x * 0.05f, y * 0.05f, 71, 3) * 3.0f);
            float level = powf(arm, 3.0f) * (1.0f - d) * 1.6f;
            // The dark hole reaches about 10 pixels out and the white ring around it about 13.6.
            // Both skip the arm colouring.
            if (d < 0.16f) { put(img, x, y, pal('0')); continue; }
            if (d < 0.22f) { put(img, x, y, WHITE); continue; }
            level = floorf(level * 5.0f) / 5.0f;
            if (level <= 0.0f) continue;
            put(img, x, y, with_alpha(mix(pal('5'), WHITE, level), fminf(1.0f, level + 0.2f)));
        }
    return img;
}

Image make_celestial(bool red)
{
    Image img = new_canvas(173, 173, BLANK);
    std::vector<Color> hot = red ? std::vector<Color>{ pal('R'), pal('r'), pal('o'), pal('Y'), pal('w') }
                                 : std::vector<Color>{ pal('2'), pal('b'), pal('c'), pal('6'), pal('w') };
    uint32_t seed = red ? 301 : 302;
    for (int y = 0; y < 173; y++)
        for (int x = 0; x < 173; x++) {
            float dx = x + 0.5f - 86.5f, dy = y + 0.5f - 86.5f;
            float d = sqrtf(dx * dx + dy * dy) / 86.0f;
            if (d > 1.0f) continue;
            float a = atan2f(dy, dx) / (2 * PI) + 0.5f;
            // The angle runs over 0 to 16 and the tiling period is also 16, so the rays join up
            // where the angle wraps. The two numbers must change together.
            float rays = tile_fbm(a * 16.0f, d * 3.0f, 16.0f, seed, 3);
            float flame = powf(rays, 1.5f) * 2.2f * (1.0f - d) + powf(fmaxf(0.0f, 1.0f - d * 3.0f), 2.0f);
            flame = floorf(flame * 6.0f) / 6.0f;
            // After rounding to sixths the smallest non-zero value is about 0.167, so this drops
            // only the empty pixels.
            if (flame <= 0.05f) continue;
            Color c = ramp(hot, flame * 0.9f, x, y);
            put(img, x, y, with_alpha(c, fminf(1.0f, flame)));
        }
    return img;
}

// The nebula behind the galaxy: calm, mostly dark violet clouds with a few
// cyan and pink wisps, so stars and links stay the brightest things on the map.
Image make_nebula(int w, int h)
{
    Image img = new_canvas(w, h, BLANK);
    std::vector<Color> cloud = { pal('0'), pal('1'), pal('2'), pal('V'), pal('v') };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float n = fbm(x * 0.006f, y * 0.006f, 11, 5);
            // The first noise field shifts the lookup of the second, bending the clouds into
            // streaks.
            float warp = fbm(x * 0.009f + n * 1.5f, y * 0.009f - n, 12, 5);
            float level = (warp - 0.3f) * 1.7f;
            Color c = ramp(cloud, level * 0.85f, x, y);
            float wisp = fbm(x * 0.014f + n * 3.0f, y * 0.014f, 13, 4);
            // Wisps appear only over brighter cloud, and their dither weight grows from zero at
            // 0.62: a wisp of 0.70 gives 0.48. That fades them in without a hard edge.
            if (level > 0.35f && wisp > 0.62f) c = bayer(x, y, (wisp - 0.62f) * 6.0f) ? pal(n > 0.5f ? 'C' : 'P') : c;
            // A separate seed picks the star's colour; the value that passed the 0.998 test is
            // always high and could not choose between two.
            if (hash01((uint32_t)x, (uint32_t)y, 14) > 0.998f) c = pal(hash01((uint32_t)x, (uint32_t)y, 15) > 0.5f ? '6' : '4');
            put(img, x, y, c);
        }
    return img;
}

// Seamless diagonal stripes in white: the code tints them.
Image make_stripes()
{
    Image img = new_canvas(64, 64, BLANK);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            // The period of 16 divides the 64-pixel side, so x = 63 ends a cycle and the next tile
            // starts a new one, in both directions.
            int k = (x + y) % 16;
            if (k < 6) put(img, x, y, WHITE);
            else if (k == 9) put(img, x, y, with_alpha(WHITE, 0.4f));
        }
    return img;
}

Image make_l_stripe()
{
    Image img = new_canvas(128, 32, BLANK);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 128; x++) {
            if (y < 2 || y > 29) { put(img, x, y, WHITE); continue; }
            if (y < 4 || y > 27) continue;
            // x - y falls to -27 here, and C++ would give a negative remainder. Adding 128, a
            // multiple of 16, avoids that without moving the stripes.
            if ((x - y + 128) % 16 < 8) put(img, x, y, with_alpha(WHITE, 0.85f));
        }
    return img;
}

// Behind the tutorial text: dark, calm, seamless.
Image make_box_tex()
{
    Image img = new_canvas(256, 64, BLANK);
    std::vector<Color> deep = { pal('0'), pal('1'), pal('2') };
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 256; x++) {
            // 256 / 32 = 8 equals the tiling period, so the noise meets itself at the left and
            // right edges. A new width needs a new period.
            float n = tile_fbm(x / 32.0f, y / 32.0f, 8.0f, 21, 3);
            Color c = ramp(deep, n * 1.1f - 0.15f, x, y);
            if (x % 16 == 0 && y % 16 == 0) c = pal('3');
            put(img, x, y, c);
        }
    return img;
}

static void starfield(Image &img, uint32_t seed, float density)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            float s = hash01((uint32_t)x, (uint32_t)y, seed);
            // Stars are the top slice of the hash. At density 0.012 the cut is 0.988; values above
            // 0.994 turn '6' and above 0.9982 turn 'w', so the brightest are the rarest.
            if (s > 1.0f - density) put(img, x, y, pal(s > 1.0f - density * 0.15f ? 'w' : (s > 1.0f - density * 0.5f ? '6' : '4')));
        }
}

// Space with a nebula band and a dithered gradient sky.
void paint_space(Image &img, uint32_t seed, const char *sky)
{
    std::vector<Color> grad = ramp_of(sky);
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            float n = fbm(x * 0.02f, y * 0.02f, seed, 4);
            // The level rises by 0.5 from top to bottom: with n = 0.5 it goes from 0.1 to 0.6. The
            // sky keys should therefore run from the top colour to the bottom one.
            float level = (float)y / (float)img.height * 0.5f + n * 0.7f - 0.25f;
            put(img, x, y, ramp(grad, level, x, y));
        }
    // Must follow the sky loop, which writes every pixel and would wipe the stars.
    starfield(img, seed + 1, 0.012f);
}

Image make_title_bg()
{
    Image img = new_canvas(427, 342, BLANK);
    paint_space(img, 31, "0012V");
    // The centre lies below the 342-row canvas, so just the upper cap shows, from row 400 - 190 =
    // 210. draw_planet does not clip its loops and counts on put to drop pixels outside the image.
    draw_planet(img, 330, 400, 190.0f, 3, 33);
    draw_planet(img, 70, 250, 14.0f, 7, 34);
    return img;
}

Image make_summary_bg()
{
    Image img = new_canvas(512, 410, BLANK);
    paint_space(img, 41, "00123");
    // Another planet cut by the lower edge: its top is at row 470 - 170 = 300 of 410. The sky has
    // to be painted before either planet.
    draw_planet(img, 80, 470, 170.0f, 2, 43);
    draw_planet(img, 440, 60, 20.0f, 6, 44);
    return img;
}
