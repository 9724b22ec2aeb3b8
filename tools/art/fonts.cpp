// fonts.cpp -- glyph sheets in the layout raylib reads from a font picture.
//
// NOTES: LoadFont on a PNG treats magenta as the key colour: the key fills the
// gaps, the first non-key pixel gives the left and top margins, and each run
// of non-key pixels along a glyph row's top edge is one glyph, in code order
// from the space. So every glyph box is drawn with a transparent background
// (not the key), all boxes share one height, and one key column parts them.
#include "art.h"

#include <stdio.h>    // Required for: fprintf
#include <stdlib.h>   // Required for: exit
#include <fstream>    // Required for: std::ifstream
#include <sstream>    // Required for: std::stringstream

static const Color KEY = { 255, 0, 255, 255 };
static const int PER_ROW = 16;

// Glyph lines: the character, a space, the rows joined by '/'.
std::vector<Sprite> load_glyphs(const std::string &path)
{
    std::ifstream in(path);
    if (!in) { fprintf(stderr, "art: no font %s\n", path.c_str()); exit(1); }
    std::vector<Sprite> out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 3 || line[1] != ' ' || line.find('/') == std::string::npos) continue;
        Sprite g;
        g.name = std::string(1, line[0]);
        std::vector<std::string> rows;
        std::stringstream ss(line.substr(2));
        std::string row;
        while (std::getline(ss, row, '/')) rows.push_back(row);
        g.h = (int)rows.size();
        g.w = (int)rows[0].size();
        g.px.assign((size_t)g.w * g.h, Color{ 0, 0, 0, 0 });
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w && x < (int)rows[(size_t)y].size(); x++)
                if (rows[(size_t)y][(size_t)x] == 'w') g.px[(size_t)y * g.w + x] = WHITE;
        out.push_back(g);
    }
    return out;
}

static const Sprite *glyph_for(const std::vector<Sprite> &glyphs, char c, bool caps_only)
{
    if (caps_only && c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    for (auto &g : glyphs)
        if (g.name[0] == c) return &g;
    fprintf(stderr, "art: font has no glyph '%c'\n", c);
    exit(1);
}

// Every glyph centred in a box `width` wide, so that each character advances
// alike: the HUD lays values over labels with leading spaces.
static std::vector<Sprite> monospaced(const std::vector<Sprite> &glyphs, int width)
{
    std::vector<Sprite> out;
    for (const Sprite &g : glyphs) {
        Sprite m = g;
        m.w = width;
        m.px.assign((size_t)width * g.h, Color{ 0, 0, 0, 0 });
        int left = (width - g.w) / 2;
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++) m.px[(size_t)y * width + left + x] = g.px[(size_t)y * g.w + x];
        out.push_back(m);
    }
    return out;
}

static bool column_inked(const Sprite &g, int x)
{
    for (int y = 0; y < g.h; y++)
        if (g.px[(size_t)y * g.w + x].a != 0) return true;
    return false;
}

// A proportional glyph's box must be exactly its ink: a blank edge column would
// widen the gap after it until it reads like a space between words.
static void check_boxes_are_ink(const std::vector<Sprite> &glyphs)
{
    for (const Sprite &g : glyphs) {
        if (g.name[0] == ' ') continue;
        if (!column_inked(g, 0) || !column_inked(g, g.w - 1)) {
            fprintf(stderr, "art: glyph '%c' has a blank edge column\n", g.name[0]);
            exit(1);
        }
    }
}

Image make_font(const std::vector<Sprite> &proportional, bool caps_only, int mono_width)
{
    if (mono_width == 0) check_boxes_are_ink(proportional);
    std::vector<Sprite> glyphs = mono_width > 0 ? monospaced(proportional, mono_width) : proportional;
    int height = glyph_for(glyphs, 'A', caps_only)->h;
    int rows = (95 + PER_ROW - 1) / PER_ROW;
    int width = 1;
    for (int r = 0; r < rows; r++) {
        int w = 1;
        for (int i = r * PER_ROW; i < (r + 1) * PER_ROW && i < 95; i++)
            w += glyph_for(glyphs, (char)(32 + i), caps_only)->w + 1;
        if (w > width) width = w;
    }
    Image img = new_canvas(width, 1 + rows * (height + 1), KEY);
    for (int i = 0; i < 95; i++) {
        const Sprite *g = glyph_for(glyphs, (char)(32 + i), caps_only);
        if (g->h != height) { fprintf(stderr, "art: glyph '%c' is %d rows, not %d\n", 32 + i, g->h, height); exit(1); }
    }
    for (int r = 0; r < rows; r++) {
        int x = 1, y = 1 + r * (height + 1);
        for (int i = r * PER_ROW; i < (r + 1) * PER_ROW && i < 95; i++) {
            const Sprite *g = glyph_for(glyphs, (char)(32 + i), caps_only);
            for (int j = 0; j < g->h; j++)
                for (int k = 0; k < g->w; k++) put(img, x + k, y + j, g->px[(size_t)j * g->w + k]);
            x += g->w + 1;
        }
    }
    return img;
}
