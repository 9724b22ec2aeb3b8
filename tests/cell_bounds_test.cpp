// cell_bounds_test.cpp -- drawing only a cell's visible box leaves the same picture.
#include <gtest/gtest.h>

#include <math.h>   // Required for: cosf(), sinf(), fabsf(), roundf()

#include "presentation/cell_bounds.h"
#include "shell/assets.h"
#include "window_fixture.h"

namespace {

class CellBoundsTest : public WindowTest {};

bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The measured sheets, each with a scale that keeps its cells about the size actors and the map draw them.
struct Sheet { const Texture2D *texture; int32_t cell; float scale; };
const Sheet sheet_list[] = {
    { &tex_32x, 32, 1.0f },          { &tex_8x, 8, 4.0f },          { &tex_crew, 32, 1.0f },
    { &tex_64x, 64, 0.5f },          { &tex_star, 64, 0.5f },       { &tex_voidstar, 128, 0.3f },
    { &tex_celestial_b, 173, 0.2f }, { &tex_celestial_r, 173, 0.2f },
};

TEST_F(CellBoundsTest, BoxHoldsTheVisibleTexelsAndWhatARippleReaches)
{
    // Two 8-texel cells: one texel inside the first, one on its right edge
    // next to the empty second cell, and one in the sheet's top left corner.
    Image image = GenImageColor(16, 8, BLANK);
    ImageDrawPixel(&image, 3, 4, WHITE);
    ImageDrawPixel(&image, 7, 5, WHITE);
    Texture2D texture = LoadTextureFromImage(image);
    measure_cells(image, texture, 8);

    struct Case { int32_t cell; bool wave; CellBox box; };
    const Case cases[] = {
        { 0, false, { 3, 4, 5, 2 } },
        { 0, true,  { 2, 3, 6, 4 } },   // the ripple reaches a texel round each
        { 1, false, { 0, 0, 0, 0 } },   // nothing visible
        { 1, true,  { 0, 4, 1, 3 } },   // but a ripple reads the neighbour's edge
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << (c.wave ? " wave" : " plain"));
        CellBox box;
        ASSERT_TRUE(cell_box(texture, 8, 8, c.cell, 0, c.wave, &box));
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
    }
    CellBox box;
    EXPECT_FALSE(cell_box(texture, 8, 8, 2, 0, false, &box)) << "no such cell";
    EXPECT_FALSE(cell_box(texture, 16, 16, 0, 0, false, &box)) << "not the measured cell size";
    EXPECT_FALSE(cell_box(tex_aura, 32, 32, 0, 0, false, &box)) << "a sheet not measured";
    UnloadTexture(texture);
    UnloadImage(image);
}

// Every cell of the measured sheets, drawn whole and drawn by its box, in the
// ways actors and the map draw them: the two pictures must be the same.
TEST_F(CellBoundsTest, EveryActorSheetDrawsTheSamePictureByItsBox)
{
    struct Way { float scale; float rotation; bool mirrored; bool wave; bool additive; };
    const Way ways[] = {
        { 4.0f,   0.0f, false, false, false },   // shots
        { 3.0f,  37.5f, true,  false, false },   // turning wrecks, mirrored crew
        { 1.37f, 200.0f, false, true, false },   // sparks through the wave shader
        { 2.5f,  90.0f, true,  true,  false },
        { 0.8f,   0.0f, false, false, false },   // map sprites at a fraction
        { 4.25f, 13.0f, false, false, true  },   // auras, added
    };
    const float WAVE_TIME = 1.7f;
    const float wave_settings[6] = { 10.0f, 10.0f, 4.0f, 4.0f, 18.0f, 18.0f };
    auto place = [](int32_t k) { return Vector2{ 50.3f + (float)(k % 15) * 82.0f, 60.7f + (float)(k / 15) * 110.0f }; };
    RenderTexture2D target = LoadRenderTexture(1280, 1024);
    auto draw_all = [&](const Sheet &sheet, const Way &way, bool by_box) {
        BeginDrawing();
        BeginTextureMode(target);
        ClearBackground(Color{ 10, 20, 30, 255 });
        if (way.wave) {
            const int *locs[6] = { &wave_loc_freq_x, &wave_loc_freq_y, &wave_loc_amp_x,
                                   &wave_loc_amp_y, &wave_loc_speed_x, &wave_loc_speed_y };
            for (int i = 0; i < 6; i++) SetShaderValue(wave_shader, *locs[i], &wave_settings[i], SHADER_UNIFORM_FLOAT);
            SetShaderValue(wave_shader, wave_loc_time, &WAVE_TIME, SHADER_UNIFORM_FLOAT);
            BeginShaderMode(wave_shader);
        }
        if (way.additive) BeginBlendMode(BLEND_ADDITIVE);
        int32_t columns = sheet.texture->width / sheet.cell, rows = sheet.texture->height / sheet.cell;
        float s = way.scale * sheet.scale, w = (float)sheet.cell;
        for (int32_t k = 0; k < columns * rows; k++) {
            Rectangle source = { (float)(k % columns) * w, (float)(k / columns) * w, way.mirrored ? -w : w, w };
            Vector2 at = place(k);
            Rectangle dest = { at.x, at.y, w * s, w * s };
            Vector2 origin = { (float)(sheet.cell / 2) * s, (float)(sheet.cell / 2) * s };
            Color tint = Fade(Color{ 255, 200, 120, 255 }, 0.6f);
            if (by_box) draw_cell_pro(*sheet.texture, source, dest, origin, way.rotation, tint, way.wave);
            else DrawTexturePro(*sheet.texture, source, dest, origin, way.rotation, tint);
        }
        if (way.additive) EndBlendMode();
        if (way.wave) EndShaderMode();
        EndTextureMode();
        EndDrawing();
        return LoadImageFromTexture(target.texture);
    };

    for (const Sheet &sheet : sheet_list) {
        int32_t columns = sheet.texture->width / sheet.cell, rows = sheet.texture->height / sheet.cell;
        ASSERT_GT(columns * rows, 0);
        int64_t box_area = 0;
        for (int32_t k = 0; k < columns * rows; k++) {
            CellBox box;
            ASSERT_TRUE(cell_box(*sheet.texture, sheet.cell, sheet.cell, k % columns, k / columns, false, &box));
            box_area += box.w * box.h;
        }
        EXPECT_LT(box_area, (int64_t)columns * rows * sheet.cell * sheet.cell) << "some cell is smaller than its box";
        for (const Way &way : ways) {
            SCOPED_TRACE(testing::Message() << "cell " << sheet.cell << " sheet " << sheet.texture->width
                                            << " wide, scale " << way.scale << ", turned " << way.rotation);
            Image whole = draw_all(sheet, way, false), boxed = draw_all(sheet, way, true);
            // Where a pixel's centre samples the sheet exactly on the edge
            // between two texels, the two quads may round either way: the
            // pictures may differ there and nowhere else. The read-back rows
            // run bottom up, as the wave shader's pixel rows do.
            float s = way.scale * sheet.scale, w = (float)sheet.cell;
            float c = cosf(way.rotation * DEG2RAD), sn = sinf(way.rotation * DEG2RAD);
            auto on_texel_edge = [&](int32_t x, int32_t row) {
                float px = (float)x + 0.5f, py = (float)(whole.height - 1 - row) + 0.5f;
                float shift_u = 0.0f, shift_v = 0.0f;
                if (way.wave) {
                    float fy = ((float)row + 0.5f) / (float)whole.height, fx = px / (float)whole.width;
                    shift_u = sinf(fy * wave_settings[0] + WAVE_TIME * wave_settings[4]) * wave_settings[2] * 0.25f;
                    shift_v = cosf(fx * wave_settings[1] + WAVE_TIME * wave_settings[5]) * wave_settings[3] * 0.25f;
                }
                for (int32_t k = 0; k < columns * rows; k++) {
                    Vector2 at = place(k);
                    float dx = px - at.x, dy = py - at.y;
                    float half = (float)(sheet.cell / 2) * s;
                    float lx = (dx * c + dy * sn + half) / s, ly = (-dx * sn + dy * c + half) / s;
                    if (lx < -0.01f || ly < -0.01f || lx > w + 0.01f || ly > w + 0.01f) continue;
                    float u = (float)(k % columns) * w + (way.mirrored ? w - lx : lx) + shift_u;
                    float v = (float)(k / columns) * w + ly + shift_v;
                    if (fabsf(u - roundf(u)) < 0.01f || fabsf(v - roundf(v)) < 0.01f) return true;
                }
                return false;
            };
            int32_t differing = 0, unexplained = 0;
            for (int32_t y = 0; y < whole.height; y++)
                for (int32_t x = 0; x < whole.width; x++) {
                    if (same(GetImageColor(whole, x, y), GetImageColor(boxed, x, y))) continue;
                    differing++;
                    if (!on_texel_edge(x, y)) unexplained++;
                }
            EXPECT_EQ(unexplained, 0) << "of " << differing << " pixels that differ";
            UnloadImage(whole);
            UnloadImage(boxed);
        }
    }
    UnloadRenderTexture(target);
}

// Actors drawn out of order rely on the reach to tell drawings that cannot
// touch: every pixel a boxed cell covers, turned, mirrored or rippled, lies in it.
TEST_F(CellBoundsTest, ReachHoldsEveryPixelABoxedCellCovers)
{
    struct Way { float scale; float rotation; bool mirrored; bool wave; };
    const Way ways[] = {
        { 4.0f, 0.0f, false, false }, { 3.0f, 37.5f, true, false }, { 1.37f, 200.0f, false, true },
        { 2.5f, 90.0f, true, true },  { 0.8f, 313.0f, false, false },
    };
    const int32_t SIDE = 256;
    RenderTexture2D target = LoadRenderTexture(SIDE, SIDE);
    for (const Sheet &sheet : sheet_list) {
        int32_t columns = sheet.texture->width / sheet.cell, rows = sheet.texture->height / sheet.cell;
        int32_t step = columns * rows / 10 > 1 ? columns * rows / 10 : 1;
        for (const Way &way : ways) {
            for (int32_t k = 0; k < columns * rows; k += step) {
                SCOPED_TRACE(testing::Message() << "cell " << k << " of a sheet of " << sheet.cell << "-texel cells, scale "
                                                << way.scale << ", turned " << way.rotation);
                float s = way.scale * sheet.scale, w = (float)sheet.cell;
                Rectangle source = { (float)(k % columns) * w, (float)(k / columns) * w, way.mirrored ? -w : w, w };
                Rectangle dest = { 128.37f, 127.61f, w * s, w * s };
                Vector2 origin = { (float)(sheet.cell / 2) * s, (float)(sheet.cell / 2) * s };
                BeginDrawing();
                BeginTextureMode(target);
                ClearBackground(BLANK);
                draw_cell_pro(*sheet.texture, source, dest, origin, way.rotation, WHITE, way.wave);
                EndTextureMode();
                EndDrawing();
                Image picture = LoadImageFromTexture(target.texture);
                Rectangle reach = cell_pro_reach(*sheet.texture, source, dest, origin, way.rotation, way.wave);
                int32_t outside = 0;
                for (int32_t row = 0; row < SIDE; row++)
                    for (int32_t x = 0; x < SIDE; x++) {
                        if (GetImageColor(picture, x, row).a == 0) continue;
                        // Read-back rows run bottom up.
                        Vector2 centre = { (float)x + 0.5f, (float)(SIDE - 1 - row) + 0.5f };
                        if (!CheckCollisionPointRec(centre, reach)) outside++;
                    }
                EXPECT_EQ(outside, 0) << "pixels outside the reach " << reach.x << ", " << reach.y << ", "
                                      << reach.width << " by " << reach.height;
                UnloadImage(picture);
            }
        }
    }
    UnloadRenderTexture(target);
}

} // namespace
