// art.h -- the art tool's picture makers, one per file of the game's gfx/ folder.
#pragma once

#include "canvas.h"

// space.cpp
void draw_planet(Image &img, int cx, int cy, float r, int look, uint32_t seed);   // look 1..10
void draw_warp_coil(Image &img, int cx, int cy, float r);
void draw_glow(Image &img, int cx, int cy, float r, Color c, float flare);
void paint_space(Image &img, uint32_t seed, const char *sky);
Image make_star();
Image make_voidstar();
Image make_celestial(bool red);
Image make_nebula(int w, int h);
Image make_stripes();
Image make_l_stripe();
Image make_box_tex();
Image make_title_bg();
Image make_summary_bg();

// sheets.cpp: sprite sheets drawn from the grids in assets/art.
Image make_tex_8x(const std::vector<Sprite> &s);
Image make_tex_32x(const std::vector<Sprite> &s);
Image make_tex_64x();
Image make_tex_crew(const std::vector<Sprite> &s);
Image make_tex_aura(const std::vector<Sprite> &s);
Image make_pointer(const std::vector<Sprite> &s);
Image make_title(const std::vector<Sprite> &glyphs);

// portraits.cpp
Image make_portrait(int number, const std::vector<Sprite> &s);

// fonts.cpp: a glyph sheet in the key-colour layout raylib's LoadFont reads.
Image make_font(const std::vector<Sprite> &glyphs, bool caps_only, int mono_width);   // 0: proportional

// maps.cpp: node and link pictures.
Image make_galaxy_map();
Image make_tutorial_map();

// icon.cpp: the desktop icon, not part of gfx/.
Image make_icon(const std::vector<Sprite> &s, int size);
