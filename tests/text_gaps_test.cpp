// text_gaps_test.cpp -- text a player can read: the menu font's glyph boxes are their ink,
// the HUD font stays monospaced, and in every tutorial box as drawn each gap between words
// is wider than each gap between the letters of a word.
#include <gtest/gtest.h>

#include <string>

#include "shell/assets.h"
#include "shell/screens.h"
#include "window_fixture.h"

namespace {

// The font's picture as the GPU holds it, top row first.
Image font_picture(const Font &font)
{
    Image image = LoadImageFromTexture(font.texture);
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    return image;
}

bool column_inked(const Image &image, const Rectangle &rec, int x)
{
    const Color *px = (const Color *)image.data;
    for (int y = (int)rec.y; y < (int)(rec.y + rec.height); y++)
        if (px[y * image.width + x].a != 0) return true;
    return false;
}

// The white text's pixels of one drawn box (the box's pattern is faded, never pure white).
struct Drawn {
    Image image;
    bool ink(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
        const Color c = ((const Color *)image.data)[y * image.width + x];
        return c.r == 255 && c.g == 255 && c.b == 255;
    }
};

struct Gaps {
    int word_gaps = 0, letter_gaps = 0;
    int narrowest_word_gap = 1 << 20, widest_letter_gap = 0;
    std::string narrowest_word_at, widest_letter_at;
};

// Blank column runs of each line, told apart by where the layout put the words.
void measure_gaps(const Drawn &d, const TextBox &box, const BoxWord *words, int32_t count, float lh, Gaps &g)
{
    const int frame = 8;   // keep off the box's white border
    int left_edge = (int)(box.x - box.w / 2.0f) + frame, right_edge = (int)(box.x + box.w / 2.0f) - frame;
    for (int32_t first = 0; first < count;) {
        int32_t last = first;
        while (last + 1 < count && words[last + 1].y == words[first].y) last++;
        int top = (int)words[first].y, bottom = (int)(words[first].y + lh);
        auto inked = [&](int x) {
            for (int y = top; y <= bottom; y++)
                if (d.ink(x, y)) return true;
            return false;
        };
        int start = left_edge;
        while (start < right_edge && !inked(start)) start++;
        int end = right_edge;
        while (end > start && !inked(end)) end--;
        for (int x = start; x <= end;) {
            if (inked(x)) { x++; continue; }
            int run_start = x;
            while (x <= end && !inked(x)) x++;
            int width = x - run_start;
            int32_t next = -1;   // a word of this line that starts where the run ends
            for (int32_t k = first + 1; k <= last; k++)
                if (words[k].x >= (float)run_start - 0.5f && words[k].x <= (float)x + 0.5f) next = k;
            std::string where = std::string(box.text).substr(0, 40) + "... at x " + std::to_string(run_start);
            if (next >= 0) {
                g.word_gaps++;
                if (width < g.narrowest_word_gap) { g.narrowest_word_gap = width; g.narrowest_word_at = where; }
            } else {
                g.letter_gaps++;
                if (width > g.widest_letter_gap) { g.widest_letter_gap = width; g.widest_letter_at = where; }
            }
        }
        first = last + 1;
    }
}

} // namespace

class TextGaps : public WindowTest {};

TEST_F(TextGaps, MenuGlyphBoxesAreTheirInkAndTheSpaceIsWiderThanTheLetterSpacing)
{
    Image picture = font_picture(menu_font);
    for (int i = 1; i < menu_font.glyphCount; i++) {
        const Rectangle &rec = menu_font.recs[i];
        char c = (char)menu_font.glyphs[i].value;
        EXPECT_TRUE(column_inked(picture, rec, (int)rec.x)) << "'" << c << "' starts with a blank column";
        EXPECT_TRUE(column_inked(picture, rec, (int)(rec.x + rec.width) - 1)) << "'" << c << "' ends with a blank column";
    }
    UnloadImage(picture);
    // The tutorial boxes part words by the space's own width, letters by a spacing of
    // one font pixel: the space must be the wider of the two.
    EXPECT_GT(menu_font.recs[0].width, 1.0f);
}

TEST_F(TextGaps, SquareFontStaysMonospaced)
{
    ASSERT_EQ(square_font.glyphCount, 95);
    for (int i = 0; i < square_font.glyphCount; i++)
        EXPECT_EQ(square_font.recs[i].width, square_font.recs[0].width) << "'" << (char)(32 + i) << "'";
    Vector2 a = MeasureTextEx(square_font, "SAVED: 00042", 10.0f, 2.0f);
    Vector2 b = MeasureTextEx(square_font, "IIIIIIIIIIII", 10.0f, 2.0f);
    EXPECT_EQ(a.x, b.x);
}

TEST_F(TextGaps, InEveryTutorialBoxWordGapsAreWiderThanLetterGaps)
{
    RenderTexture2D target = LoadRenderTexture(1280, 1024);
    ASSERT_NE(target.id, 0u);
    float lh = MeasureTextEx(menu_font, " ", 3.0f * (float)menu_font.baseSize, 3.0f).y;
    Gaps all;
    for (int32_t text = 1; text < TUTORIAL_TEXT_COUNT; text++) {
        reset_screens();
        // Where the tutorial opens its boxes, at full size with its text counted in.
        open_text_box(0, 640, 170, 1152, 225, text, 0, 10);
        TextBox &box = text_boxes[0];
        for (int t = 0; t < 100 && !(box.state == 1 && box.chars > 0); t++) update_text_boxes();
        ASSERT_EQ(box.state, 1);
        ASSERT_FLOAT_EQ(box.alpha, 1.0f);

        BeginTextureMode(target);
        ClearBackground(BLACK);
        draw_text_box(0);
        EndTextureMode();
        Drawn d{ LoadImageFromTexture(target.texture) };
        ImageFlipVertical(&d.image);
        ImageFormat(&d.image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);

        BoxWord words[64];
        int32_t count = layout_text_box(&box, words, 64);
        int32_t lines = 1;
        for (int32_t k = 1; k < count; k++) lines += words[k].y != words[k - 1].y;
        Gaps g;
        measure_gaps(d, box, words, count, lh, g);
        UnloadImage(d.image);

        // Every neighbouring pair of words on a line was found as a gap of its own.
        EXPECT_EQ(g.word_gaps, count - lines) << tutorial_texts[text];
        // Letters sit one font pixel (three screen pixels) apart, evenly.
        EXPECT_LE(g.widest_letter_gap, 3) << "at " << g.widest_letter_at;
        EXPECT_GT(g.narrowest_word_gap, g.widest_letter_gap)
            << "word gap " << g.narrowest_word_gap << " at " << g.narrowest_word_at << "; letter gap "
            << g.widest_letter_gap << " at " << g.widest_letter_at;
        all.word_gaps += g.word_gaps;
        all.letter_gaps += g.letter_gaps;
        if (g.narrowest_word_gap < all.narrowest_word_gap) all.narrowest_word_gap = g.narrowest_word_gap;
        if (g.widest_letter_gap > all.widest_letter_gap) all.widest_letter_gap = g.widest_letter_gap;
    }
    UnloadRenderTexture(target);
    reset_screens();
    printf("[ gaps ] %d word gaps, narrowest %d px; %d letter gaps, widest %d px\n", all.word_gaps,
           all.narrowest_word_gap, all.letter_gaps, all.widest_letter_gap);
    EXPECT_GT(all.letter_gaps, 500);   // the letters really were told apart
}
