// cell_bounds.cpp -- measuring sprite-sheet cells and drawing only their visible box
#include "presentation/cell_bounds.h"

#include <math.h>   // Required for: fabsf(), sinf(), cosf()

// The sheets actors and the map draw turned and scaled: eight, and room to spare.
static const int32_t MAX_SHEETS = 12;
static const int32_t MAX_SHEET_CELLS = 128;

struct SheetCells {
    unsigned int texture_id;   // 0: slot free
    int32_t cell, columns, rows;
    CellBox plain[MAX_SHEET_CELLS];
    CellBox wave[MAX_SHEET_CELLS];
};

static SheetCells sheets[MAX_SHEETS];

static SheetCells *find_sheet(unsigned int texture_id)
{
    if (texture_id == 0) return nullptr;
    for (SheetCells &sheet : sheets)
        if (sheet.texture_id == texture_id) return &sheet;
    return nullptr;
}

// Grows a box, kept as inclusive corners while measuring, by one texel.
static void take(int32_t x, int32_t y, int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1)
{
    if (x < *x0) *x0 = x;
    if (y < *y0) *y0 = y;
    if (x > *x1) *x1 = x;
    if (y > *y1) *y1 = y;
}

static CellBox box_of(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x1 < x0) return CellBox{ 0, 0, 0, 0 };
    return CellBox{ (int16_t)x0, (int16_t)y0, (int16_t)(x1 - x0 + 1), (int16_t)(y1 - y0 + 1) };
}

void measure_cells(const Image &image, const Texture2D &texture, int32_t cell)
{
    if (image.data == nullptr || texture.id == 0 || cell <= 0) return;
    if (image.width != texture.width || image.height != texture.height) return;
    int32_t columns = image.width / cell, rows = image.height / cell;
    if (columns <= 0 || rows <= 0 || columns * rows > MAX_SHEET_CELLS) return;
    SheetCells *sheet = find_sheet(texture.id);
    for (int32_t k = 0; sheet == nullptr && k < MAX_SHEETS; k++)
        if (sheets[k].texture_id == 0) sheet = &sheets[k];
    if (sheet == nullptr) return;

    Color *pixels = LoadImageColors(image);
    if (pixels == nullptr) return;
    int32_t width = image.width, height = image.height;
    for (int32_t row = 0; row < rows; row++) {
        for (int32_t column = 0; column < columns; column++) {
            // The cell's visible texels, and those in the ring of texels round
            // it (textures repeat, so the ring wraps at the sheet's edges). A
            // ripple reaches one texel, so the wave box is the ring's box grown
            // by one and held to the cell.
            int32_t px0 = cell, py0 = cell, px1 = -1, py1 = -1;
            int32_t rx0 = cell + 1, ry0 = cell + 1, rx1 = -2, ry1 = -2;
            for (int32_t y = -1; y <= cell; y++) {
                for (int32_t x = -1; x <= cell; x++) {
                    int32_t tx = (column * cell + x + width) % width, ty = (row * cell + y + height) % height;
                    if (pixels[ty * width + tx].a == 0) continue;
                    take(x, y, &rx0, &ry0, &rx1, &ry1);
                    if (x >= 0 && y >= 0 && x < cell && y < cell) take(x, y, &px0, &py0, &px1, &py1);
                }
            }
            sheet->plain[row * columns + column] = box_of(px0, py0, px1, py1);
            CellBox &wave = sheet->wave[row * columns + column];
            wave = CellBox{ 0, 0, 0, 0 };
            if (rx1 >= rx0) {
                int32_t x0 = rx0 > 0 ? rx0 - 1 : 0, y0 = ry0 > 0 ? ry0 - 1 : 0;
                int32_t x1 = rx1 + 1 < cell ? rx1 + 1 : cell - 1, y1 = ry1 + 1 < cell ? ry1 + 1 : cell - 1;
                wave = box_of(x0, y0, x1, y1);
            }
        }
    }
    UnloadImageColors(pixels);
    sheet->texture_id = texture.id;
    sheet->cell = cell;
    sheet->columns = columns;
    sheet->rows = rows;
}

bool cell_box(const Texture2D &texture, int32_t cell_w, int32_t cell_h, int32_t cell_x, int32_t cell_y,
              bool wave, CellBox *box)
{
    const SheetCells *sheet = find_sheet(texture.id);
    if (sheet == nullptr || cell_w != sheet->cell || cell_h != sheet->cell) return false;
    if (cell_x < 0 || cell_x >= sheet->columns || cell_y < 0 || cell_y >= sheet->rows) return false;
    int32_t k = cell_y * sheet->columns + cell_x;
    *box = wave ? sheet->wave[k] : sheet->plain[k];
    return true;
}

// The quad draw_cell_pro sends: the cell's box when the sheet was measured,
// else the whole source. False when nothing of the cell can show.
struct CellPart {
    Rectangle source, dest;
    Vector2 origin;
};

static bool cell_part(const Texture2D &texture, Rectangle source, Rectangle dest, Vector2 origin, bool wave,
                      CellPart *part)
{
    *part = CellPart{ source, dest, origin };
    int32_t w = (int32_t)fabsf(source.width), h = (int32_t)source.height;
    CellBox box;
    bool whole_cells = w > 0 && h > 0 && (float)w == fabsf(source.width) && (float)h == source.height &&
                       (int32_t)source.x % w == 0 && (int32_t)source.y % h == 0 &&
                       (float)((int32_t)source.x) == source.x && (float)((int32_t)source.y) == source.y;
    if (!whole_cells || !cell_box(texture, w, h, (int32_t)source.x / w, (int32_t)source.y / h, wave, &box))
        return true;
    if (box.w == 0) return false;   // nothing of this cell can show
    bool mirrored = source.width < 0.0f;
    float sx = dest.width / (float)w, sy = dest.height / (float)h;
    // Where the box lies in the drawn cell: a mirrored cell shows it from the other side.
    float left = (float)(mirrored ? w - box.x - box.w : box.x), top = (float)box.y;
    part->source = Rectangle{ source.x + (float)box.x, source.y + (float)box.y,
                              (float)(mirrored ? -box.w : box.w), (float)box.h };
    part->dest = Rectangle{ dest.x, dest.y, (float)box.w * sx, (float)box.h * sy };
    part->origin = Vector2{ origin.x - left * sx, origin.y - top * sy };
    return true;
}

void draw_cell_pro(const Texture2D &texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation,
                   Color tint, bool wave)
{
    CellPart part;
    if (!cell_part(texture, source, dest, origin, wave, &part)) return;
    DrawTexturePro(texture, part.source, part.dest, part.origin, rotation, tint);
}

Rectangle cell_pro_reach(const Texture2D &texture, Rectangle source, Rectangle dest, Vector2 origin,
                         float rotation, bool wave)
{
    CellPart part;
    if (!cell_part(texture, source, dest, origin, wave, &part)) return Rectangle{ dest.x, dest.y, 0.0f, 0.0f };
    // The quad turns about (dest.x, dest.y) as DrawTexturePro turns it.
    float c = cosf(rotation * DEG2RAD), s = sinf(rotation * DEG2RAD);
    float x0 = -part.origin.x, y0 = -part.origin.y;
    float x1 = x0 + part.dest.width, y1 = y0 + part.dest.height;
    const float corners[4][2] = { { x0, y0 }, { x1, y0 }, { x0, y1 }, { x1, y1 } };
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    for (int k = 0; k < 4; k++) {
        float x = corners[k][0] * c - corners[k][1] * s, y = corners[k][0] * s + corners[k][1] * c;
        if (k == 0 || x < left) left = x;
        if (k == 0 || x > right) right = x;
        if (k == 0 || y < top) top = y;
        if (k == 0 || y > bottom) bottom = y;
    }
    return Rectangle{ dest.x + left - 1.0f, dest.y + top - 1.0f, right - left + 2.0f, bottom - top + 2.0f };
}
