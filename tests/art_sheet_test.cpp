// art_sheet_test.cpp -- the loaded art: sizes, fonts, shaders, the drawing helpers'
// pixel rules, and a labelled contact sheet of everything, drawn by the game's own helpers.
#include "window_fixture.h"

#include <stdio.h>    // Required for: remove()
#include <stdlib.h>   // Required for: abs()
#include <string.h>   // Required for: strlen

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus/draw_helpers.h"
#include "shell/assets.h"
#include "rlgl.h"      // Required for: rlGetShaderIdDefault

namespace {

// Checks the game's loaded art in three suites that run on the shared window fixture: the loaded
// assets themselves, the placing rules of the text and sprite helpers, and four contact sheets.
// The tables below say where each cell sits, and the tests walk them instead of repeating
// coordinates. The contact sheet test draws off-screen, exports PNGs, loads them back and counts
// pixels at the places it drew to. Its bounds for the small cells come from the art's text grids
// or from drawn_shapes. Layout arithmetic appears once where a sheet is drawn and again where it
// is read, so both must change together.
struct SizeRow {
    const char *name;
    const Texture2D *texture;
    int width, height;
};

// The sizes the drawing code cuts cells from.
const SizeRow texture_sizes[] = {
    { "tex_title_bg",      &tex_title_bg,      427, 342 },
    { "tex_summary_bg",    &tex_summary_bg,    512, 410 },
    { "tex_8x",            &tex_8x,            128, 8 },
    { "tex_32x",           &tex_32x,           1024, 32 },
    { "tex_64x",           &tex_64x,           1024, 64 },
    { "box_tex",           &box_tex,           256, 64 },
    { "tex_crew",          &tex_crew,          640, 128 },
    { "tex_voidstar",      &tex_voidstar,      128, 128 },
    { "tex_celestial_r",   &tex_celestial_r,   173, 173 },
    { "tex_celestial_b",   &tex_celestial_b,   173, 173 },
    { "tex_star",          &tex_star,          64, 64 },
    { "tex_l_stripe",      &tex_l_stripe,      128, 32 },
    { "tex_stripes",       &tex_stripes,       64, 64 },
};

// Each number is an index into tex_port, and the gaps (0, 5, 8, 15 to 19, 26 to 28) are tested to
// be unloaded. The order sets the place on the portrait sheet, whose loops count to 25 by hand.
const int portrait_list[25] = { 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33, 34, 35 };

// Cells the game draws, as (x, y, w, h) in their sheets, with a label for the sheet
// and the grid in assets/art it is stamped from (none: drawn by the art tool's code), and
// the radius of the soft halo the art tool lays behind some grids (0 none).
struct CellRow {
    // Also the key that joins a cell without a grid to its drawn_shapes entry, so the two texts
    // must stay identical.
    const char *label;
    int x, y, w, h;
    const char *sprite;
    // Rows that leave this out get 0 from aggregate initialisation, which adds no halo allowance.
    int halo;
};

// The cells the art tool draws by code, and the ink their shapes must show at scale 1,
// worked out from the shapes themselves, never from the sheet under test. A station is a
// ring 10 to 13.5 pixels out (pi * (13.5^2 - 10^2): 258 pixels), a hub of 4 (50), four
// spokes 4 long and 2 wide (32) and a mast (6): 346, within about a seventh. The spark is
// a white glow 9 pixels in radius: at least its core of 3 (28), at most its disc (254).
struct DrawnShape { const char *label; int least, most; };
// Counts are in sheet pixels at scale 1; expected_ink multiplies them by the square of the drawing
// scale.
const DrawnShape drawn_shapes[] = {
    { "1 spark", 28, 254 },
    { "7 green stn", 300, 400 }, { "8 purple stn", 300, 400 }, { "9 orange stn", 300, 400 },
};

// The number in a label is the cell's column, so "12 siren shot" starts at 12 * 32 = 384; "bar
// frame" is the odd one, a 6 by 15 piece of column 4. The order sets the place on the contact
// sheet, twelve to a row. There is room for 24 entries: a 25th would land at y = 250, on top of
// the crew heading at 256.
const CellRow cells_32x[] = {
    { "1 spark", 32, 0, 32, 32, nullptr },                    { "2 assault shot", 64, 0, 32, 32, "shot_assault" },
    { "3 plain shot", 96, 0, 32, 32, "shot_plain" },          { "bar frame", 128, 0, 6, 15, "health_frame" },
    { "5 player", 160, 0, 32, 32, "player_ship" },            { "7 green stn", 224, 0, 32, 32, nullptr },
    { "8 purple stn", 256, 0, 32, 32, nullptr },              { "9 orange stn", 288, 0, 32, 32, nullptr },
    { "12 siren shot", 384, 0, 32, 32, "shot_siren" },        { "13 cat shot", 416, 0, 32, 32, "shot_psychocat" },
    { "14 marker", 448, 0, 32, 32, "beacon" },                { "15 derelict", 480, 0, 32, 32, "derelict" },
    { "16 scout", 512, 0, 32, 32, "patrol_scout" },           { "17 interceptor", 544, 0, 32, 32, "patrol_interceptor" },
    { "18 sentinel", 576, 0, 32, 32, "patrol_sentinel" },     { "19 devastator", 608, 0, 32, 32, "patrol_devastator" },
    { "20 goon shot", 640, 0, 32, 32, "shot_shield" },        { "21 blaster", 672, 0, 32, 32, "shot_blaster" },
    { "22 luvbot shot", 704, 0, 32, 32, "shot_luvbot" },      { "25 atk down", 800, 0, 32, 32, "aura_attack_down", 15 },
    { "26 heal", 832, 0, 32, 32, "aura_heal", 15 },           { "28 def down", 896, 0, 32, 32, "aura_defence_down", 15 },
    { "29 def up", 928, 0, 32, 32, "aura_defence_up", 15 },
};

// The contact sheet pairs these by index with its ten tints and loops to 10 by hand, so a new icon
// needs a tint and a new count there. It also cuts at y = 0 whatever the row says.
const CellRow cells_8x[] = {
    { "gloamer", 0, 0, 8, 8, "icon_gloamer" },     { "psychocat", 8, 0, 8, 8, "icon_psychocat" },
    { "luvbot", 16, 0, 8, 8, "icon_luvbot" },      { "siren", 24, 0, 8, 8, "icon_siren" },
    { "poids", 64, 0, 8, 8, "cargo_poids" },       { "bipeds", 72, 0, 8, 8, "cargo_bipeds" },
    { "catgirls", 80, 0, 8, 8, "cargo_catgirls" }, { "ooze", 88, 0, 8, 8, "cargo_ooze" },
    { "wants", 112, 0, 8, 8, "marker_wants" },     { "offers", 120, 0, 8, 8, "marker_offers" },
};

// Crew cells by type: rest, three firing frames, dead, dance (player types).
struct CrewRow {
    const char *name;
    // Columns and rows of 32-pixel cells. Rest and firing frames are the four cells from rest_col
    // on, and the two dance frames reuse rest_col and rest_col + 1 in dance_row: LUVBOT rests at
    // pixel (0, 32) and dances at (0, 96) and (32, 96).
    int rest_col, rest_row, dead_col, dead_row, dance_row;   // dance_row -1: none
    Color tint;
};

// On the contact sheet the first four entries fill the left half and the last four the right half,
// so the order is part of the layout.
const CrewRow crew_rows[8] = {
    { "GLOAMER",     0, 0, 4, 0, 2,  { 255, 140, 1, 255 } },
    { "PSYCHOCAT",   5, 1, 8, 1, 3,  { 0, 147, 231, 255 } },
    { "LUVBOT",      0, 1, 4, 1, 3,  { 171, 214, 0, 255 } },
    { "SIREN",       5, 0, 9, 0, 2,  { 234, 51, 255, 255 } },
    { "GRUNT",       10, 0, 14, 0, -1, { 246, 101, 125, 255 } },
    { "ASSAULT BOT", 10, 1, 14, 1, -1, { 255, 208, 39, 255 } },
    { "INQUISITOR",  15, 0, 19, 0, -1, { 235, 123, 217, 255 } },
    { "SHIELD GOON", 15, 1, 19, 1, -1, { 192, 192, 192, 255 } },
};

// Any alpha above 0 counts, so a faint glow is as good as solid colour here. That differs from
// grid_ink, which wants alpha above 127.
int opaque_pixels(const Image &img, int x, int y, int w, int h)
{
    int n = 0;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) n += GetImageColor(img, i, j).a > 0;
    return n;
}

// Draws into an off-screen page and returns it as an upright image.
template <typename F> Image render_page(int w, int h, Color clear, F draw)
{
    // Needs the fixture's graphics context. The page is freed before returning, but the image is a
    // copy in main memory that the caller must unload.
    RenderTexture2D page = LoadRenderTexture(w, h);
    BeginTextureMode(page);
    ClearBackground(clear);
    draw();
    // Ending texture mode flushes raylib's batch. Textures used by draw() must still be loaded at
    // this point, unless draw() flushed them itself.
    EndTextureMode();
    Image img = LoadImageFromTexture(page.texture);
    // OpenGL keeps a render texture with its bottom row first; without the flip, every y read back
    // would be mirrored.
    ImageFlipVertical(&img);
    UnloadRenderTexture(page);
    return img;
}

// Leftmost and rightmost columns with any lit pixel.
void lit_span(const Image &img, int &left, int &right)
{
    // Both stay -1 when nothing is lit, which no expected column matches.
    left = -1;
    right = -1;
    for (int x = 0; x < img.width; x++)
        for (int y = 0; y < img.height; y++)
            if (GetImageColor(img, x, y).r > 128) {
                // Columns are scanned left to right, so the first hit fixes the left edge and each
                // later one can only push the right edge outwards.
                if (left < 0) left = x;
                right = x;
            }
}

// A one-glyph font of a chosen width: its measured width is exactly that.
struct TestFont {
    // Points at rec and glyph in this same struct, so a TestFont must be filled in place and not
    // copied: a copy's font would still point into the original.
    Font font;
    Rectangle rec;
    GlyphInfo glyph;
};

void make_test_font(TestFont &t, float width)
{
    Image white = GenImageColor(16, 4, WHITE);
    // The width may be fractional, such as 11.5, and has to stay within the 16-pixel white
    // texture.
    t.rec = Rectangle{ 0, 0, width, 4 };
    // The zeroed glyph has advanceX 0, which makes raylib measure the text by the rectangle's
    // width instead.
    t.glyph = GlyphInfo{};
    t.glyph.value = 'A';
    t.font = Font{};
    t.font.baseSize = 4;
    t.font.glyphCount = 1;
    t.font.texture = LoadTextureFromImage(white);
    t.font.recs = &t.rec;
    t.font.glyphs = &t.glyph;
    UnloadImage(white);
}

const Color INK = { 255, 255, 255, 255 };
const Color LABEL = { 22, 230, 255, 255 };
// Both the background of the contact sheets and what drawn() takes as "nothing here", so art close
// to this colour is invisible to the counts.
const Color PAGE = { 11, 9, 24, 255 };

// At scale 2 the 9-pixel menu font is 18 pixels high, the height of the windows in which ink()
// later looks for labels.
void label(const char *text, int x, int y)
{
    draw_text_left(text, (float)x, (float)y, menu_font, LABEL, 2, 2);
}

// Alpha is ignored and the limit of 30 is exclusive: a red of 40 still matches PAGE's 11, and 41
// does not. The channels promote to int, so the differences can go negative before abs.
bool close_to(Color c, Color want)
{
    return abs(c.r - want.r) < 30 && abs(c.g - want.g) < 30 && abs(c.b - want.b) < 30;
}

// Pixels of the rectangle that are not the bare page: something was drawn there.
int drawn(const Image &img, int x, int y, int w, int h)
{
    int n = 0;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) n += !close_to(GetImageColor(img, i, j), PAGE);
    return n;
}

// Pixels of the rectangle in one colour: a label's or a font line's ink.
int ink(const Image &img, int x, int y, int w, int h, Color colour)
{
    // Blended edge pixels fall outside the colour tolerance, so this undercounts, and its callers
    // ask only for a modest minimum.
    int n = 0;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) n += close_to(GetImageColor(img, i, j), colour);
    return n;
}

// Pixels of a grid in assets/art that show on the page, read from the art's own
// text (palette.txt and the grid files), not from the sheet the build made of it.
// With "mirror" the rows given are the top half and the last one the centre row.
int grid_ink(const char *sprite)
{
    std::string dir = std::string(ZV_SOURCE_ROOT) + "/assets/art/";
    // Keys that the palette does not define stay false and count as no ink.
    bool shows[128] = {};
    std::ifstream palette(dir + "palette.txt");
    for (std::string line; std::getline(palette, line);) {
        char key = 0;
        unsigned rgb = 0, alpha = 255;
        char hex[16] = {};
        // Skips blank lines, comments and anything that is not a key followed by a colour. The
        // width 15 leaves room for the terminator in hex.
        if (line.empty() || line[0] == '#' || sscanf(line.c_str(), " %c %15s", &key, hex) != 2) continue;
        if (sscanf(hex, "%6x", &rgb) != 1) continue;
        // Six digits mean an opaque colour, and eight carry the alpha in the last two.
        if (strlen(hex) == 8) sscanf(hex + 6, "%2x", &alpha);
        Color c = { (unsigned char)(rgb >> 16), (unsigned char)(rgb >> 8), (unsigned char)rgb, (unsigned char)alpha };
        // Applies the same nearness test as drawn(), so a dark key is left out of both counts.
        // Alpha 80 hex (128) shows, 7f (127) does not. The mask keeps the index within the 128
        // entries.
        shows[key & 127] = alpha > 127 && !close_to(c, PAGE);
    }
    for (const char *file : { "ships.txt", "icons.txt", "crew.txt" }) {
        std::ifstream grids(dir + file);
        std::vector<int> rows;
        bool inside = false, mirror = false;
        for (std::string line; std::getline(grids, line);) {
            // A carriage return left in place would make a blank line look non-empty, and the
            // blank line is what ends a grid.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("sprite ", 0) == 0) {
                // The next header ends the wanted grid. Leaving with inside still true tells the
                // code after the loop that the sprite was found.
                if (inside) break;
                std::istringstream words(line.substr(7));
                std::string name, option;
                words >> name >> option;
                inside = name == sprite;
                mirror = option == "mirror";
                continue;
            }
            if (!inside) continue;
            if (line.empty() || line[0] == '#') break;
            int n = 0;
            for (char ch : line) n += ch != '.' && ch != ' ' && shows[ch & 127];
            rows.push_back(n);
        }
        if (!inside) continue;
        int ink = 0;
        // In a mirrored grid each row but the last stands for two: rows of 3, 5 and 7 pixels give
        // 6 + 10 + 7 = 23.
        for (size_t r = 0; r < rows.size(); r++) ink += rows[r] * (mirror && r + 1 < rows.size() ? 2 : 1);
        return ink;
    }
    // No file has the sprite. In expected_ink the integer division -1 * 9 / 10 then gives a least
    // of 0, which fails the sheet test's check for more than 0.
    return -1;
}

// The ink a cell should show on the page at a scale, least and most: its grid's (within a
// tenth, and at most its halo's disc more), or for a cell the art tool draws by code, its shape's.
void expected_ink(const CellRow &c, int scale, int *least, int *most)
{
    *least = *most = -1;
    if (c.sprite) {
        // A grid of 200 pixels at scale 2 may show 180 * 4 = 720 to 220 * 4 = 880. With a halo of
        // radius 15, whose disc is 706 pixels, the upper bound becomes (220 + 706) * 4 = 3704.
        int ink = grid_ink(c.sprite), halo = (int)(PI * c.halo * c.halo);
        *least = ink * 9 / 10 * scale * scale;
        *most = (ink * 11 / 10 + halo) * scale * scale;
        return;
    }
    // For the spark at scale 2 this gives 28 * 4 = 112 to 254 * 4 = 1016. A label with no entry
    // leaves both at -1, which the sheet test reports as no ink to expect.
    for (const DrawnShape &d : drawn_shapes)
        if (strcmp(d.label, c.label) == 0) {
            *least = d.least * scale * scale;
            *most = d.most * scale * scale;
        }
}

}  // namespace

class ArtCatalog : public WindowTest {};

TEST_F(ArtCatalog, EveryPictureIsLoadedAtTheSizeItsCellsAreCutFrom)
{
    // The table holds addresses of the globals, so the values are read now, after loading, and not
    // when the table was initialised.
    for (const SizeRow &row : texture_sizes) {
        EXPECT_NE(row.texture->id, 0u) << row.name;
        EXPECT_EQ(row.texture->width, row.width) << row.name;
        EXPECT_EQ(row.texture->height, row.height) << row.name;
    }
    // Scaled backgrounds must cover the window.
    EXPECT_GE(tex_title_bg.width * 3, 1280);
    // The margins are thin: 427 * 3 is 1281 and 342 * 3 is 1026, so a picture one pixel narrower
    // would leave the window's edge bare.
    EXPECT_GE(tex_title_bg.height * 3, 1024);
    // Multiplying before dividing keeps the half: 512 * 5 / 2 is exactly 1280, while 5 / 2 alone
    // would be 2.
    EXPECT_GE(tex_summary_bg.width * 5 / 2, 1280);
    EXPECT_GE(tex_summary_bg.height * 5 / 2, 1024);
    // The logo is drawn at twice its size from x = 640 - width: it must fit.
    EXPECT_NE(tex_title.id, 0u);
    EXPECT_LE(tex_title.width, 640);
    EXPECT_NE(tex_stars.id, 0u);
    EXPECT_NE(tex_aura.id, 0u);
    EXPECT_NE(tex_mouse_pointer.id, 0u);
    // The maps are images in main memory, not textures, so there is no id to test.
    EXPECT_EQ(map_1.width, 190);
    EXPECT_EQ(map_2.height, 190);
}

TEST_F(ArtCatalog, PortraitsExistExactlyForTheirPictureNumbers)
{
    bool listed[PORTRAIT_COUNT] = {};
    // Needs PORTRAIT_COUNT to be above the largest number listed, 35.
    for (int n : portrait_list) listed[n] = true;
    for (int n = 0; n < PORTRAIT_COUNT; n++) {
        if (listed[n]) {
            EXPECT_NE(tex_port[n].id, 0u) << n;
            EXPECT_EQ(tex_port[n].width, 160) << n;
            EXPECT_EQ(tex_port[n].height, 160) << n;
        } else {
            EXPECT_EQ(tex_port[n].id, 0u) << n;
        }
    }
}

TEST_F(ArtCatalog, FontsHoldEveryPrintableCharacter)
{
    struct { const char *name; const Font *font; int base; } fonts[] = {
        { "menu_font", &menu_font, 9 },
        { "square_font", &square_font, 5 },
    };
    for (auto &f : fonts) {
        // Stops the test on a mismatch, because the loop below indexes 95 glyphs and rectangles.
        ASSERT_EQ(f.font->glyphCount, 95) << f.name;
        EXPECT_EQ(f.font->baseSize, f.base) << f.name;
        for (int i = 0; i < 95; i++) {
            // Characters 32 to 126 in order are what make lookups such as recs['A' - 32] valid.
            EXPECT_EQ(f.font->glyphs[i].value, 32 + i) << f.name;
            EXPECT_GT(f.font->recs[i].width, 0.0f) << f.name << " '" << (char)(32 + i) << "'";
        }
        // Not raylib's default font: that one has 224 glyphs and base size 10.
        EXPECT_NE(f.font->texture.id, GetFontDefault().texture.id) << f.name;
    }
    // A capital is five pixels wide in both; the menu font has true lower case.
    EXPECT_EQ(menu_font.recs['A' - 32].width, 5.0f);
    EXPECT_EQ(square_font.recs['A' - 32].width, 5.0f);
    EXPECT_LT(menu_font.recs['i' - 32].width, menu_font.recs['m' - 32].width);
}

TEST_F(ArtCatalog, ShadersCompiledWithTheirUniforms)
{
    // When a shader fails to build, raylib falls back to its default one, so a non-zero id would
    // prove nothing.
    for (const Shader *s : { &wave_shader, &mosaic_shader, &crt_shader, &edge_fade_shader })
        EXPECT_NE(s->id, rlGetShaderIdDefault());
    // A location is -1 when the uniform is missing, and also when the GLSL compiler dropped it
    // because the shader does not use it.
    for (int loc : { wave_loc_time, wave_loc_freq_x, wave_loc_freq_y, wave_loc_amp_x, wave_loc_amp_y,
                     wave_loc_speed_x, wave_loc_speed_y, mosaic_loc_size, mosaic_loc_aspect })
        EXPECT_GE(loc, 0);
    EXPECT_GE(GetShaderLocation(wave_shader, "size"), 0);
    EXPECT_GE(GetShaderLocation(crt_shader, "size"), 0);
}

TEST_F(ArtCatalog, EveryCellTheGameDrawsHoldsAPicture)
{
    // Reads the picture file, not the loaded texture, because the count needs alpha, which is lost
    // once a cell is blended onto a page. The path is relative to the working directory.
    Image sheet = LoadImage("gfx/tex_32x.png");
    for (const CellRow &c : cells_32x) EXPECT_GT(opaque_pixels(sheet, c.x, c.y, c.w, c.h), 12) << c.label;
    UnloadImage(sheet);
    Image icons = LoadImage("gfx/tex_8x.png");
    for (const CellRow &c : cells_8x) EXPECT_GT(opaque_pixels(icons, c.x, c.y, c.w, c.h), 8) << c.label;
    UnloadImage(icons);
    Image planets = LoadImage("gfx/tex_64x.png");
    // The ten planets and the warp coil in column 15; each must fill more than 600 of its 4096
    // pixels.
    for (int col : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15 }) EXPECT_GT(opaque_pixels(planets, col * 64, 0, 64, 64), 600) << col;
    UnloadImage(planets);
    Image crew = LoadImage("gfx/tex_crew.png");
    for (const CrewRow &r : crew_rows) {
        for (int k = 0; k < 4; k++) EXPECT_GT(opaque_pixels(crew, (r.rest_col + k) * 32, r.rest_row * 32, 32, 32), 100) << r.name << " frame " << k;
        EXPECT_GT(opaque_pixels(crew, r.dead_col * 32, r.dead_row * 32, 32, 32), 100) << r.name << " dead";
        // A dance_row of -1 would turn into a negative y, so types without a dance are skipped.
        if (r.dance_row >= 0)
            for (int k = 0; k < 2; k++) EXPECT_GT(opaque_pixels(crew, (r.rest_col + k) * 32, r.dance_row * 32, 32, 32), 100) << r.name << " dance";
        // The top rows stay clear for the health bar drawn over the head.
        EXPECT_EQ(opaque_pixels(crew, r.rest_col * 32 + 14, r.rest_row * 32, 6, 8), 0) << r.name;
    }
    UnloadImage(crew);
}

class DrawHelpers : public WindowTest {};

TEST_F(DrawHelpers, CentringTruncatesTheHalfWidthButRightAlignmentDoesNot)
{
    struct Case {
        const char *what;
        float glyph_width;
        int kind;           // 0 centred, 1 right, 2 shadowed (shadow black), 3 centred on screen
        float x;
        int first_lit;      // first lit column
    };
    // The 11.5 rows tell the rules apart. Centred, half is 5.75, cut to 5, so the glyph starts at
    // 95 and not 94.25. Right-aligned, it starts at 88.5, whose left edge lies on the centre of
    // column 88 and lights it; a width cut to 11 would start at 89.
    const Case cases[] = {
        { "centred 11.0 starts 5 left",      11.0f, 0, 100.0f, 95 },
        { "centred 11.5 starts 5 left",      11.5f, 0, 100.0f, 95 },
        { "right 11.5 starts 11.5 left",     11.5f, 1, 100.0f, 88 },
        { "right 11.0 starts 11 left",       11.0f, 1, 100.0f, 89 },
        { "shadowed centres like centred",   11.0f, 2, 100.0f, 95 },
        { "screen centre 640 - 5",           11.0f, 3, 0.0f, 635 },
    };
    for (const Case &c : cases) {
        TestFont t;
        make_test_font(t, c.glyph_width);
        // The page is as wide as the game window so that the screen-centred case has its middle at
        // 640. The black shadow does not show on the black page and so cannot disturb the measured
        // edge.
        Image img = render_page(1280, 16, BLACK, [&]() {
            if (c.kind == 0) draw_text_centered("A", c.x, 4, t.font, INK, 1, 0);
            if (c.kind == 1) draw_text_right("A", c.x, 4, t.font, INK, 1, 0);
            if (c.kind == 2) draw_text_shadowed("A", c.x, 4, t.font, INK, BLACK, 4, 4, 1, 0);
            if (c.kind == 3) draw_text_centered_screen("A", 4, t.font, INK, 1.0f, 0.0f);
        });
        int left, right;
        lit_span(img, left, right);
        EXPECT_EQ(left, c.first_lit) << c.what;
        UnloadImage(img);
        // Only the texture is released: UnloadFont would try to free recs and glyphs, which here
        // are members of t.
        UnloadTexture(t.font.texture);
    }
}

TEST_F(DrawHelpers, SpritesAreCutByPixelsAndTurnAboutTheirIntegerCentre)
{
    Image white = GenImageColor(32, 32, WHITE);
    Texture2D tex = LoadTextureFromImage(white);
    UnloadImage(white);
    struct Case { const char *what; bool rotated; int w; float scale; int first, last; };
    // The origin is the halved whole width times the scale. For width 15 at scale 3 that is 7 * 3
    // = 21, so the 45 pixels run from 79 to 123; halving 45 itself would give 22.5. Width 16 at
    // scale 2 gives 8 * 2 = 16, hence 84 to 115.
    const Case cases[] = {
        { "top-left at dx",                      false, 15, 3.0f, 100, 144 },
        { "odd width 15 at scale 3: origin 21",  true,  15, 3.0f, 79, 123 },
        { "even width 16 at scale 2: origin 16", true,  16, 2.0f, 84, 115 },
    };
    for (const Case &c : cases) {
        // Eight rows suffice: a cell 2 high at scale 3 turns about an origin of 3, so from y = 4
        // it covers rows 1 to 6. The angle is 0 to keep the edges on whole columns.
        Image img = render_page(256, 8, BLACK, [&]() {
            if (c.rotated) draw_sprite_rotated(tex, 0, 0, 100, 4, c.w, 2, 0.0f, c.scale, INK);
            else draw_sprite(tex, 0, 0, 100, 0, c.w, 2, c.scale, INK);
        });
        int left, right;
        lit_span(img, left, right);
        EXPECT_EQ(left, c.first) << c.what;
        EXPECT_EQ(right, c.last) << c.what;
        UnloadImage(img);
    }
    UnloadTexture(tex);
}

class ArtContactSheet : public WindowTest {};

// Renders every cell, font size, portrait and map through the game's loaders and
// helpers into contact_sheet_*.png in the build folder, for a person to look at.
TEST_F(ArtContactSheet, RendersEveryCellFontPortraitAndMap)
{
    // The folder outlives the run: sheets left from an earlier one must not pass.
    for (int k = 1; k <= 4; k++) remove(TextFormat("../contact_sheet_%d.png", k));
    Image sheets = render_page(1600, 1200, PAGE, []() {
        label("tex_32x (scale 2)", 10, 6);
        for (int i = 0; i < (int)(sizeof cells_32x / sizeof cells_32x[0]); i++) {
            const CellRow &c = cells_32x[i];
            // Twelve cells to a row: entry 12 wraps to x = 10, y = 140. The read-back below
            // repeats this formula.
            int x = 10 + (i % 12) * 130, y = 30 + (i / 12) * 110;
            // The bar frame is only 6 by 15, so it is drawn at scale 4, as 24 by 60 pixels, which
            // still ends above its label at y + 70.
            draw_sprite(tex_32x, c.x, c.y, x, y, c.w, c.h, c.w < 32 ? 4.0f : 2.0f, WHITE);
            label(c.label, x, y + 70);
        }
        label("tex_crew (scale 2, tinted)", 10, 256);
        for (int r = 0; r < 8; r++) {
            const CrewRow &cr = crew_rows[r];
            int y = 280 + (r % 4) * 80, x0 = r < 4 ? 10 : 810;
            label(cr.name, x0, y + 66);
            for (int k = 0; k < 4; k++) draw_sprite(tex_crew, (cr.rest_col + k) * 32, cr.rest_row * 32, x0 + k * 66, y, 32, 32, 2.0f, cr.tint);
            draw_sprite(tex_crew, cr.dead_col * 32, cr.dead_row * 32, x0 + 4 * 66 + 10, y, 32, 32, 2.0f, cr.tint);
            if (cr.dance_row >= 0)
                for (int k = 0; k < 2; k++) draw_sprite(tex_crew, (cr.rest_col + k) * 32, cr.dance_row * 32, x0 + 5 * 66 + 30 + k * 66, y, 32, 32, 2.0f, cr.tint);
        }
        label("tex_8x (scale 4)", 10, 612);
        // Matched by index to cells_8x; white leaves the last two icons in their own colours.
        const Color icon_tints[10] = { { 255, 140, 1, 255 }, { 0, 147, 231, 255 }, { 171, 214, 0, 255 }, { 234, 51, 255, 255 },
                                       { 246, 101, 125, 255 }, { 255, 208, 39, 255 }, { 95, 238, 216, 255 }, { 116, 92, 237, 255 },
                                       WHITE, WHITE };
        for (int i = 0; i < 10; i++) {
            draw_sprite(tex_8x, cells_8x[i].x, 0, 10 + i * 110, 640, 8, 8, 4.0f, icon_tints[i]);
            label(cells_8x[i].label, 10 + i * 110, 676);
        }
        label("tex_64x (scale 1.5, planets 1-10, warp coil 15)", 10, 712);
        for (int i = 0; i < 11; i++) {
            int col = i < 10 ? i + 1 : 15;
            // The position is the centre here: 64 * 1.5 is 96, so the planet reaches 48 pixels
            // each way, which is the offset the read-back subtracts.
            draw_sprite_rotated(tex_64x, col * 64, 0, 60 + i * 120, 800, 64, 64, 0.0f, 1.5f, WHITE);
            label(TextFormat("%d", col), 50 + i * 120, 860);
        }
        label("tex_mouse_pointer (scale 4)", 10, 900);
        DrawTextureEx(tex_mouse_pointer, Vector2{ 20, 930 }, 0, 4.0f, WHITE);
        label("tex_l_stripe (scale 2)", 350, 900);
        draw_sprite(tex_l_stripe, 0, 0, 350, 930, 128, 32, 2.0f, Color{ 255, 109, 194, 190 });
        // 478 is the middle of the stripe, 350 plus half of its 256 drawn pixels.
        draw_text_centered("WANTED", 478, 942, menu_font, WHITE, 3, 6);
        label("tex_stripes (tiled, scale 2)", 650, 900);
        // The source is 400 wide but the texture only 64, so the picture repeats by texture
        // wrapping and covers 800 by 128 pixels.
        draw_sprite(tex_stripes, 0, 0, 650, 930, 400, 64, 2.0f, Color{ 246, 101, 125, 190 });
        label("box_tex", 10, 1070);
        draw_sprite(box_tex, 0, 0, 10, 1094, 256, 64, 1.0f, WHITE);
        label("tex_star", 300, 1070);
        draw_sprite(tex_star, 0, 0, 300, 1094, 64, 64, 1.0f, WHITE);
        label("tex_aura", 400, 1070);
        draw_sprite(tex_aura, 0, 0, 400, 1094, 128, 32, 2.0f, Color{ 0, 228, 48, 255 });
    });
    EXPECT_TRUE(ExportImage(sheets, "../contact_sheet_1.png"));
    UnloadImage(sheets);

    Image scenes = render_page(1600, 1200, PAGE, []() {
        label("tex_title_bg (scale 1) + tex_title (scale 1)", 10, 6);
        DrawTextureEx(tex_title_bg, Vector2{ 10, 30 }, 0, 1.0f, WHITE);
        DrawTextureEx(tex_title, Vector2{ 60, 60 }, 0, 1.0f, WHITE);
        label("tex_summary_bg (scale 1)", 460, 6);
        DrawTextureEx(tex_summary_bg, Vector2{ 460, 30 }, 0, 1.0f, WHITE);
        label("tex_stars (scale 0.5)", 1000, 6);
        DrawTextureEx(tex_stars, Vector2{ 1000, 30 }, 0, 0.5f, WHITE);
        label("voidstar (3 layers, as on the map)", 10, 460);
        for (int r = 0; r < 3; r++)
            draw_sprite_rotated(tex_voidstar, 0, 0, 90, 560, 128, 128, r * 120.0f, 1.0f, Fade(Color{ 255, 109, 194, 255 }, 0.35f));
        label("celestial fire (10 additive layers)", 300, 460);
        // Additive layers only brighten what lies under them, so the fire's centre builds up. The
        // mode has to end before the next label, or that would be blended the same way.
        BeginBlendMode(BLEND_ADDITIVE);
        for (int r = 0; r < 5; r++) {
            draw_sprite_rotated(tex_celestial_b, 0, 0, 400, 580, 173, 173, r * 60.0f, 1.0f, Fade(WHITE, r < 3 ? 0.3f : 0.2f));
            draw_sprite_rotated(tex_celestial_r, 0, 0, 400, 580, 173, 173, r * 60.0f + 180, 1.0f, Fade(WHITE, r < 3 ? 0.3f : 0.2f));
        }
        EndBlendMode();
        label("maps (scale 2)", 620, 460);
        // Temporary textures for this page alone. Drawing only queues them, so they have to
        // outlive the flush below.
        Texture2D maps[2] = { LoadTextureFromImage(map_1), LoadTextureFromImage(map_2) };
        DrawTextureEx(maps[0], Vector2{ 620, 490 }, 0, 2.0f, WHITE);
        DrawTextureEx(maps[1], Vector2{ 1010, 490 }, 0, 2.0f, WHITE);
        rlDrawRenderBatchActive();   // draw before the textures go
        UnloadTexture(maps[0]);
        UnloadTexture(maps[1]);
    });
    EXPECT_TRUE(ExportImage(scenes, "../contact_sheet_2.png"));
    UnloadImage(scenes);

    Image fonts = render_page(1600, 1200, PAGE, []() {
        // The three lines hold 32, 32 and 31 characters, together the 95 printable ones.
        const char *lines[3] = { " !\"#$%&'()*+,-./0123456789:;<=>?", "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
                                 "`abcdefghijklmnopqrstuvwxyz{|}~" };
        int y = 6;
        for (const Font *f : { &menu_font, &square_font })
            for (int scale : { 3, 4, 6 }) {
                label(TextFormat("%s at scale %d", f == &menu_font ? "menu_font" : "square_font", scale), 10, y);
                y += 22;
                for (const char *line : lines) {
                    draw_text_left(line, 10, (float)y, *f, WHITE, scale, scale);
                    // y is a running cursor: the menu font at scale 3 moves it 9 * 3 + 4 = 31 per
                    // line. The read-back must take the same steps, or it looks in the wrong rows.
                    y += f->baseSize * scale + 4;
                }
                y += 6;
            }
        // The lines above end near y = 792, so this sample stays clear of the strips that are
        // counted later.
        draw_text_shadowed("SAVED: 01234  ON HAND: 56789", 1200, 1120, square_font, Color{ 253, 249, 0, 255 }, BLACK, 4, 4, 4, 4);
    });
    EXPECT_TRUE(ExportImage(fonts, "../contact_sheet_3.png"));
    UnloadImage(fonts);

    Image portraits = render_page(1600, 1200, PAGE, []() {
        for (int i = 0; i < 25; i++) {
            // Eight portraits to a row. The 24 pixels above each hold its label, and 24 + 160 fits
            // in the row height of 200.
            int n = portrait_list[i], x = 10 + (i % 8) * 196, y = 10 + (i / 8) * 200;
            DrawTextureEx(tex_port[n], Vector2{ (float)x, (float)y + 24 }, 0, 1.0f, WHITE);
            label(TextFormat("tex_port_%d", n), x, y);
        }
    });
    EXPECT_TRUE(ExportImage(portraits, "../contact_sheet_4.png"));
    UnloadImage(portraits);

    // Read back from the files: each sheet holds what was drawn, where it was drawn.
    Image one = LoadImage("../contact_sheet_1.png");
    // Without the image there are no pixels to count, so the test stops here.
    ASSERT_NE(one.data, nullptr);
    EXPECT_EQ(one.width, 1600);
    for (int i = 0; i < (int)(sizeof cells_32x / sizeof cells_32x[0]); i++) {
        const CellRow &c = cells_32x[i];
        int x = 10 + (i % 12) * 130, y = 30 + (i / 12) * 110, scale = c.w < 32 ? 4 : 2;
        int least, most, seen = drawn(one, x, y, c.w * scale, c.h * scale);
        expected_ink(c, scale, &least, &most);
        // Catches a mistake in the tables before the bounds are used: least is 0 for a grid that
        // was not found and -1 for a label missing from drawn_shapes.
        EXPECT_GT(least, 0) << c.label << ": no ink to expect (grid " << (c.sprite ? c.sprite : "none") << ")";
        EXPECT_GE(seen, least) << c.label << ": " << seen << " pixels drawn, fewer than its " << least;
        EXPECT_LE(seen, most) << c.label << ": " << seen << " pixels drawn, more than its " << most;
        EXPECT_GT(ink(one, x, y + 70, 110, 18, LABEL), 20) << c.label << "'s label";
    }
    for (int r = 0; r < 8; r++) {
        int y = 280 + (r % 4) * 80, x0 = r < 4 ? 10 : 810;
        for (int k = 0; k < 4; k++) EXPECT_GT(drawn(one, x0 + k * 66, y, 64, 64), 100) << crew_rows[r].name << " frame " << k;
        EXPECT_GT(drawn(one, x0 + 4 * 66 + 10, y, 64, 64), 100) << crew_rows[r].name << " dead";
    }
    for (int i = 0; i < 10; i++) {
        int least, most, seen = drawn(one, 10 + i * 110, 640, 32, 32);
        // The factor at scale 4 is 16, so an icon of 30 grid pixels must show between 27 * 16 =
        // 432 and 33 * 16 = 528.
        expected_ink(cells_8x[i], 4, &least, &most);
        EXPECT_GT(least, 0) << cells_8x[i].label << ": no grid " << cells_8x[i].sprite;
        EXPECT_GE(seen, least) << cells_8x[i].label << ": " << seen << " pixels drawn, fewer than its " << least;
        EXPECT_LE(seen, most) << cells_8x[i].label << ": " << seen << " pixels drawn, more than its " << most;
    }
    for (int i = 0; i < 11; i++) EXPECT_GT(drawn(one, 60 + i * 120 - 48, 800 - 48, 96, 96), 2500) << "planet " << i;
    EXPECT_GT(drawn(one, 650, 930, 800, 128), 20000) << "tex_stripes";
    // Counts white alone, so the pink stripe behind the word does not help it pass.
    EXPECT_GT(ink(one, 420, 940, 120, 20, WHITE), 50) << "WANTED on tex_l_stripe";
    UnloadImage(one);

    Image two = LoadImage("../contact_sheet_2.png");
    ASSERT_NE(two.data, nullptr);
    EXPECT_GT(drawn(two, 10, 30, 427, 342), 427 * 342 / 2) << "tex_title_bg";
    EXPECT_GT(drawn(two, 460, 30, 512, 410), 512 * 410 / 2) << "tex_summary_bg";
    // A 120-pixel square around the drawing centre (90, 560), just inside the 128-pixel sprite.
    EXPECT_GT(drawn(two, 30, 500, 120, 120), 3000) << "voidstar";
    EXPECT_GT(drawn(two, 620, 490, 380, 380), 380 * 380 / 2) << "map 1";
    EXPECT_GT(drawn(two, 1010, 490, 380, 380), 380 * 380 / 2) << "map 2";
    UnloadImage(two);

    Image three = LoadImage("../contact_sheet_3.png");
    ASSERT_NE(three.data, nullptr);
    int y = 6;
    for (const Font *f : { &menu_font, &square_font })
        for (int scale : { 3, 4, 6 }) {
            EXPECT_GT(ink(three, 10, y, 400, 18, LABEL), 50) << "label above scale " << scale;
            y += 22;
            for (int line = 0; line < 3; line++) {
                // The minimum grows with the scale, since larger text covers more pixels.
                EXPECT_GT(ink(three, 10, y, 1580, f->baseSize * scale, WHITE), 100 * scale)
                    << (f == &menu_font ? "menu_font" : "square_font") << " at scale " << scale << ", line " << line;
                y += f->baseSize * scale + 4;
            }
            y += 6;
        }
    UnloadImage(three);

    Image four = LoadImage("../contact_sheet_4.png");
    ASSERT_NE(four.data, nullptr);
    for (int i = 0; i < 25; i++) {
        int x = 10 + (i % 8) * 196, y4 = 10 + (i / 8) * 200;
        // A quarter of the picture, 6400 pixels, must differ from the page, which leaves room for
        // dark portraits.
        EXPECT_GT(drawn(four, x, y4 + 24, 160, 160), 160 * 160 / 4) << "tex_port_" << portrait_list[i];
        EXPECT_GT(ink(four, x, y4, 160, 18, LABEL), 30) << "tex_port_" << portrait_list[i] << "'s label";
    }
    UnloadImage(four);
}
