// cell_bounds.h -- the part of each sprite-sheet cell that can show, measured once at load
//
// NOTES: software OpenGL pays for every pixel a quad covers, and most of a
// cell is transparent: a shot is a thin streak in a 32-texel cell drawn four
// times larger, a spark a dot. A fully transparent texel changes nothing under
// alpha or additive blending, so drawing only the box around the cell's
// visible texels puts the same picture on screen for a fraction of the fill.
// The wave shader samples up to one texel away from where a pixel lies, so a
// cell drawn through it keeps every texel a ripple can reach into a visible
// one, across the cell's edge too.
#pragma once

#include <stdint.h>

#include "raylib.h"

// In texels, relative to the cell's corner; w 0 when nothing of the cell can show.
struct CellBox {
    int16_t x, y, w, h;
};

// Measures every cell (cell by cell texels) of a sheet while its pixels are at
// hand; a sheet with an unusable picture or too many cells is left unmeasured.
void measure_cells(const Image &image, const Texture2D &texture, int32_t cell);
// The box of one cell of a measured sheet; false when the sheet, the cell size
// or the cell is not one that was measured.
bool cell_box(const Texture2D &texture, int32_t cell_w, int32_t cell_h, int32_t cell_x, int32_t cell_y,
              bool wave, CellBox *box);
// DrawTexturePro of a whole cell (the source a cell's rectangle, its width
// negative when mirrored), putting the same picture on screen while covering
// only the cell's box when the sheet was measured.
void draw_cell_pro(const Texture2D &texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation,
                   Color tint, bool wave);
// A box holding every pixel that draw_cell_pro with the same arguments covers,
// one unit spare on each side; an empty box at dest's corner when it draws nothing.
Rectangle cell_pro_reach(const Texture2D &texture, Rectangle source, Rectangle dest, Vector2 origin,
                         float rotation, bool wave);
