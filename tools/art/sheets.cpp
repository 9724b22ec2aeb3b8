// sheets.cpp -- the sprite sheets: grids from assets/art placed at the cells the game draws.
#include "art.h"

#include <math.h>   // Required for: sinf, cosf, sqrtf



// tex_8x: one 8-pixel cell per icon, in the order of their x positions.
static const char *const icons_8x[16] = {
    "icon_gloamer", "icon_psychocat", "icon_luvbot", "icon_siren",
    "icon_grunt", "icon_assault_bot", "icon_inquisitor", "icon_shield_goon",
    "cargo_poids", "cargo_bipeds", "cargo_catgirls", "cargo_ooze",
    nullptr, nullptr, "marker_wants", "marker_offers",
};

// Slot i lands at x = i * 8, so the array order is the sheet layout. The two nullptr slots leave
// clear cells and must stay, because they hold "marker_wants" (i = 14) at x = 112.
Image make_tex_8x(const std::vector<Sprite> &s)
{
    Image img = new_canvas(128, 8, BLANK);
    for (int i = 0; i < 16; i++)
        if (icons_8x[i]) stamp(img, find_sprite(s, icons_8x[i]), i * 8, 0);
    return img;
}

// Centres a grid in a cell.
static void stamp_centred(Image &img, const Sprite &sp, int cell_x, int cell_y, int size, bool flip = false)
{
    // Halves are cut to whole pixels, so an odd remainder goes to the right and bottom: a sprite
    // 13 wide in a 32 cell starts at 9 and leaves 10 after it. A sprite larger than the cell gets
    // a negative offset and runs over the neighbours.
    stamp(img, sp, cell_x + (size - sp.w) / 2, cell_y + (size - sp.h) / 2, flip);
}

// A ring station: hub, spokes, a lit ring in the station's colours.
static void draw_station(Image &img, int cx, int cy, const char *keys)
{
    // keys must hold at least three palette keys, in the order dark, mid, lit.
    Color dark = pal(keys[0]), mid = pal(keys[1]), lit = pal(keys[2]);
    for (int y = cy - 14; y <= cy + 14; y++)
        for (int x = cx - 14; x <= cx + 14; x++) {
            // Distances are taken from pixel centres, so (cx, cy) is the corner between four
            // pixels: columns cx - 1 and cx sit at -0.5 and +0.5. That keeps the circles
            // symmetric.
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = sqrtf(dx * dx + dy * dy);
            float a = atan2f(dy, dx);
            // The light comes from the upper left: dx = dy = -7 gives 1.0 and dx = dy = 7 gives
            // 0.0.
            float shade = 0.5f - (dx + dy) / 28.0f;
            if (d > 10.0f && d <= 13.5f) {
                Color c = ramp({ pal('k'), pal('h'), pal('g'), pal('d') }, shade, x, y);
                // Cuts the ring into 16 sectors and lights the first 35% of each. atan2f gives -PI
                // to PI, which scales to -8 to 8; the added 16 keeps fmodf from returning a
                // negative remainder.
                if (d > 11.0f && d < 12.6f && fmodf(a / (2 * PI) * 16.0f + 16.0f, 1.0f) < 0.35f) c = lit;
                put(img, x, y, c);
            } else if (d <= 10.0f && d > 9.0f) {
                put(img, x, y, pal('0'));
            } else if (d <= 5.0f) {
                put(img, x, y, d > 4.0f ? pal('0') : ramp({ dark, mid, lit, pal('w') }, shade + 0.2f, x, y));
            } else if (d < 9.0f && (fabsf(dx) < 1.0f || fabsf(dy) < 1.0f)) {
                // Only pixels between the hub and the inner outline get this far. With centres at
                // -0.5 and +0.5, the test makes each spoke two pixels wide.
                put(img, x, y, ramp({ pal('k'), pal('h'), pal('g') }, shade, x, y));
            }
            if (d > 13.5f && d <= 14.5f) put(img, x, y, pal('0'));
        }
    // Docking lights and a mast.
    fill_rect(img, cx - 1, cy - 16, 2, 3, pal('h'));
    put(img, cx, cy - 16, lit);
    fill_rect(img, cx - 1, cy - 1, 2, 2, pal('w'));
}

static void draw_spark(Image &img, int cx, int cy)
{
    draw_glow(img, cx, cy, 9.0f, WHITE, 1.2f);
}

// A soft halo behind each aura sign, so the additive copies read as a glow.
static void draw_aura(Image &img, const Sprite &sign, int cell)
{
    // The halo goes down first so the sign lies over it. Radius 15 around the cell's middle
    // touches offsets 1 to 31 only, so nothing leaks into the next cell.
    draw_glow(img, cell * 32 + 16, 16, 15.0f, with_alpha(WHITE, 0.5f), 0.0f);
    stamp_centred(img, sign, cell * 32, 0, 32);
}

Image make_tex_32x(const std::vector<Sprite> &s)
{
    // One row of 32 cells, each addressed as column * 32. Columns with no draw call, such as 0, 6,
    // 10 and 11, are left clear.
    Image img = new_canvas(32 * 32, 32, BLANK);
    draw_spark(img, 1 * 32 + 16, 16);
    stamp_centred(img, find_sprite(s, "shot_assault"), 2 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "shot_plain"), 3 * 32, 0, 32);
    // Column 4 (4 * 32 = 128), set against the cell's top left corner rather than centred.
    stamp(img, find_sprite(s, "health_frame"), 128, 0);
    stamp_centred(img, find_sprite(s, "player_ship"), 5 * 32, 0, 32);
    // The centre is at 17, not 16, to make room for the mast: its top is row 17 - 16 = 1, while
    // the body loop ends at row 17 + 14 = 31.
    draw_station(img, 7 * 32 + 16, 17, "DGn");
    draw_station(img, 8 * 32 + 16, 17, "Vum");
    draw_station(img, 9 * 32 + 16, 17, "Ooy");
    stamp_centred(img, find_sprite(s, "shot_siren"), 12 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "shot_psychocat"), 13 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "beacon"), 14 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "derelict"), 15 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "patrol_scout"), 16 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "patrol_interceptor"), 17 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "patrol_sentinel"), 18 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "patrol_devastator"), 19 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "shot_shield"), 20 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "shot_blaster"), 21 * 32, 0, 32);
    stamp_centred(img, find_sprite(s, "shot_luvbot"), 22 * 32, 0, 32);
    // The aura columns are not contiguous: 27 is skipped. make_tex_aura packs the same four signs,
    // in the same order, into columns 0 to 3, so a new sign has to be added in both places.
    draw_aura(img, find_sprite(s, "aura_attack_down"), 25);
    draw_aura(img, find_sprite(s, "aura_heal"), 26);
    draw_aura(img, find_sprite(s, "aura_defence_down"), 28);
    draw_aura(img, find_sprite(s, "aura_defence_up"), 29);
    return img;
}

Image make_tex_aura(const std::vector<Sprite> &s)
{
    Image img = new_canvas(128, 32, BLANK);
    const char *signs[4] = { "aura_attack_down", "aura_heal", "aura_defence_down", "aura_defence_up" };
    for (int i = 0; i < 4; i++) draw_aura(img, find_sprite(s, signs[i]), i);
    return img;
}

Image make_tex_64x()
{
    Image img = new_canvas(64 * 16, 64, BLANK);
    // The cell number doubles as the index into planet_looks. Looks 3 and 9 have rings that reach
    // 1.7 radii, so they use radius 17: 17 * 1.7 = 28.9 fits the 32-pixel half cell, where 25 *
    // 1.7 = 42.5 would not. Giving another look a ring means adding it to this test.
    for (int k = 1; k <= 10; k++) draw_planet(img, k * 64 + 32, 32, k == 3 || k == 9 ? 17.0f : 25.0f, k, 500u + (uint32_t)k);
    draw_warp_coil(img, 15 * 64 + 32, 32, 28.0f);
    return img;
}

// Crew frames. Cells: column and row of tex_crew for each crew type.
struct CrewCells {
    const char *sprite;
    int rest_col, rest_row;   // resting cell
    // Columns only: the row is always rest_row. Just the third entry may be -1, since
    // make_tex_crew uses the first two without a test.
    int fire_cols[3];         // firing frames in the order shown: flash, recoil, settle (-1 none)
    int dead_col, dead_row;
    // Names the first of two neighbouring cells; the second pose goes to dance_col + 1, which must
    // be free too.
    int dance_col, dance_row; // -1: no victory dance
};

// Every column must stay below 20 and every row below 4, the size of the canvas in make_tex_crew.
// Most firing frames run from right to left, ending beside the resting cell; "psychocat" has two
// and runs left to right.
static const CrewCells crew_cells[8] = {
    { "gloamer",      0, 0, { 3, 2, 1 },    4, 0,  0, 2 },
    { "psychocat",    5, 1, { 6, 7, -1 },   8, 1,  5, 3 },
    { "luvbot",       0, 1, { 3, 2, 1 },    4, 1,  0, 3 },
    { "siren",        5, 0, { 8, 7, 6 },    9, 0,  5, 2 },
    { "grunt",       10, 0, { 13, 12, 11 }, 14, 0, -1, 0 },
    { "assault_bot", 10, 1, { 13, 12, 11 }, 14, 1, -1, 0 },
    { "inquisitor",  15, 0, { 18, 17, 16 }, 19, 0, -1, 0 },
    { "shield_goon", 15, 1, { 18, 17, 16 }, 19, 1, -1, 0 },
};

// A pose pushed below the floor is cut at the cell's edge, never spilt into the next row.
static void crew_pose(Image &img, const Sprite &sp, int col, int row, int dx, int dy, bool flip = false)
{
    // The feet rest on the cell's bottom edge: a sprite 24 high starts 8 rows down. Only the
    // bottom is cut below, so a lift of 5 needs a sprite of at most 27 rows to stay out of the row
    // above.
    int x0 = col * 32 + (32 - sp.w) / 2 + dx, y0 = row * 32 + 32 - sp.h + dy;
    for (int y = 0; y < sp.h; y++)
        for (int x = 0; x < sp.w; x++) {
            Color c = sp.px[(size_t)y * sp.w + (flip ? sp.w - 1 - x : x)];
            if (c.a && y0 + y < row * 32 + 32) blend(img, x0 + x, y0 + y, c);
        }
}

// Knees bent: one row of the middle dropped, feet still on the floor.
static void crew_crouch(Image &img, const Sprite &sp, int col, int row)
{
    // For a sprite 24 high, mid is 16: row 16 is left out and rows 0 to 15 move down one, closing
    // the gap, while rows 17 to 23 keep their place.
    int x0 = col * 32 + (32 - sp.w) / 2, y0 = row * 32 + 32 - sp.h, mid = sp.h * 2 / 3;
    for (int y = 0; y < sp.h; y++) {
        if (y == mid) continue;
        for (int x = 0; x < sp.w; x++) {
            Color c = sp.px[(size_t)y * sp.w + x];
            if (c.a) blend(img, x0 + x, y0 + y + (y < mid ? 1 : 0), c);
        }
    }
}

// Finds the topmost opaque pixel in the rightmost column that has one, in sprite coordinates. The
// break leaves the inner loop and a non-zero mx then stops the outer one. A fully clear sprite
// gives (0, 0).
static void muzzle_of(const Sprite &sp, int &mx, int &my)
{
    mx = 0;
    my = 0;
    for (int x = sp.w - 1; x >= 0 && mx == 0; x--)
        for (int y = 0; y < sp.h; y++)
            if (sp.px[(size_t)y * sp.w + x].a) { mx = x; my = y; break; }
}

static void flash(Image &img, int x, int y, int size)
{
    // The arms span 2 * size + 1 pixels. Size 1 is a bare plus; larger sizes also fill the four
    // diagonal neighbours, giving a 3 by 3 core.
    for (int i = -size; i <= size; i++) {
        blend(img, x + i, y, WHITE);
        blend(img, x, y + i, WHITE);
    }
    if (size > 1) {
        blend(img, x + 1, y + 1, WHITE);
        blend(img, x + 1, y - 1, WHITE);
        blend(img, x - 1, y + 1, WHITE);
        blend(img, x - 1, y - 1, WHITE);
    }
}

// Lying on its back, in darker greys: turned a quarter, head to the left.
static void crew_dead(Image &img, const Sprite &sp, int col, int row)
{
    // The turn swaps the sides, so the height is used for centring and the width for resting on
    // the floor.
    int ox = col * 32 + (32 - sp.h) / 2, oy = row * 32 + 32 - sp.w;
    for (int y = 0; y < sp.h; y++)
        for (int x = 0; x < sp.w; x++) {
            Color c = sp.px[(size_t)y * sp.w + x];
            // Source row 0 becomes the left column and source column 0 the bottom row, so the side
            // that faced right now faces up.
            if (c.a) put(img, ox + y, oy + (sp.w - 1 - x), mix(c, pal('k'), 0.45f));
        }
}

Image make_tex_crew(const std::vector<Sprite> &s)
{
    Image img = new_canvas(32 * 20, 32 * 4, BLANK);
    for (const CrewCells &cc : crew_cells) {
        const Sprite &sp = find_sprite(s, cc.sprite);
        int mx, my;
        muzzle_of(sp, mx, my);
        // The same offsets as crew_pose with no shift, so bx + mx and by + my turn the muzzle
        // position into a place inside any cell.
        int bx = (32 - sp.w) / 2, by = 32 - sp.h;
        crew_pose(img, sp, cc.rest_col, cc.rest_row, 0, 0);
        // Firing: the first frame shown is the flash, then recoil, then settling.
        const int *f = cc.fire_cols;
        crew_pose(img, sp, f[0], cc.rest_row, -1, 0);
        // The body is shifted back one pixel but the flash is not: its left arm ends at mx + 3 - 3
        // = mx, right beside the muzzle, now at mx - 1.
        flash(img, f[0] * 32 + bx + mx + 3, cc.rest_row * 32 + by + my, 3);
        flash(img, f[0] * 32 + bx + mx + 3, cc.rest_row * 32 + by + my, 2);
        crew_pose(img, sp, f[1], cc.rest_row, -1, 0);
        flash(img, f[1] * 32 + bx + mx + 1, cc.rest_row * 32 + by + my, 1);
        if (f[2] >= 0) {
            crew_pose(img, sp, f[2], cc.rest_row, 0, 0);
            blend(img, f[2] * 32 + bx + mx + 2, cc.rest_row * 32 + by + my - 1, with_alpha(WHITE, 0.5f));
        }
        crew_dead(img, sp, cc.dead_col, cc.dead_row);
        // Skips the rest of the loop body, so anything needed by every crew type must come before
        // this.
        if (cc.dance_col < 0) continue;
        // Victory dance: a crouch, then a turn in the air.
        crew_crouch(img, sp, cc.dance_col, cc.dance_row);
        crew_pose(img, sp, cc.dance_col + 1, cc.dance_row, 0, -5, true);
        int sx = (cc.dance_col + 1) * 32;
        flash(img, sx + 4, cc.dance_row * 32 + 10, 1);
        flash(img, sx + 27, cc.dance_row * 32 + 6, 1);
    }
    return img;
}

Image make_pointer(const std::vector<Sprite> &s)
{
    const Sprite &sp = find_sprite(s, "pointer");
    Image img = new_canvas(sp.w, sp.h, BLANK);
    stamp(img, sp, 0, 0);
    return img;
}

// The logo: the square font's capitals blown up, extruded and lit in neon.
Image make_title(const std::vector<Sprite> &glyphs)
{
    const char *word = "ZORVANTIS";
    const int k = 6, gap = 2;
    int width = 0;
    // This sum must match the advance used while drawing. It adds every glyph whose name starts
    // with the letter, while drawing takes the last match, so each letter needs exactly one glyph.
    for (const char *c = word; *c; c++)
        for (auto &g : glyphs)
            if (g.name[0] == *c) width += g.w * k + gap * k / 2;
    Image img = new_canvas(width + 16, 5 * k + 22, BLANK);
    std::vector<Color> neon = { pal('y'), pal('Y'), pal('o'), pal('p'), pal('m') };
    // Each layer covers the whole word before the next starts: extrusion, outline, face. Done
    // letter by letter, one letter's outline could cut into the face before it.
    for (int layer = 0; layer < 3; layer++) {
        int x = 8;
        for (const char *c = word; *c; c++) {
            const Sprite *gp = nullptr;
            for (auto &g : glyphs) if (g.name[0] == *c) gp = &g;
            for (int gy = 0; gy < gp->h * k; gy++)
                for (int gx = 0; gx < gp->w * k; gx++) {
                    // Dividing by k turns each font pixel into a 6 by 6 block.
                    if (!gp->px[(size_t)(gy / k) * gp->w + gx / k].a) continue;
                    int px = x + gx, py = 6 + gy;
                    // Runs down six and right three. Later pixels overwrite most of the '0' ends
                    // with 'V', so the dark colour survives only along the outer edge.
                    if (layer == 0)
                        for (int e = 1; e <= 6; e++) put(img, px + e / 2, py + e, e == 6 ? pal('0') : pal('V'));
                    else if (layer == 1) {
                        // Fills clear pixels only, which keeps the extrusion from layer 0 visible.
                        for (int oy = -2; oy <= 2; oy++)
                            for (int ox = -2; ox <= 2; ox++)
                                if (get(img, px + ox, py + oy).a == 0) put(img, px + ox, py + oy, pal('0'));
                    } else {
                        float level = (float)gy / (float)(gp->h * k);
                        Color col = ramp(neon, level, px, py);
                        if (gy % k == 0 && gx % k < k - 2) col = mix(col, WHITE, 0.6f);
                        put(img, px, py, col);
                    }
                }
            x += gp->w * k + gap * k / 2;
        }
    }
    return img;
}
