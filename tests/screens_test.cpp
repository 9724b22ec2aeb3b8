// screens_test.cpp -- tutorial hint boxes, the cargo gift and the summary's layout rules.
#include <gtest/gtest.h>

#include <string.h>

#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/screens.h"
#include "window_fixture.h"

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_screens();
        for (int s = 0; s < MAX_SHIPS; s++) clear_ship((unsigned)s);
        game.screen = SCREEN_PLAY;
        game.tutorial = 1;
        ships[0].active = 1;
        ships[0].kind = PLAYER;
    }
};

TEST_F(TextBoxTest, BoxFadesInCountsAndHoldsWhileTheShipStays)
{
    ships[0].node = 0;
    tutorial_step();
    const TextBox &box = text_boxes[0];
    ASSERT_EQ(box.active, 1);
    EXPECT_EQ(box.w, 1152.0f);
    EXPECT_EQ(box.h, 225.0f);   // the hint's 225.28 is truncated
    EXPECT_STREQ(box.text, tutorial_texts[1]);

    int fade_ticks = 0;
    while (box.state == 0) { update_text_boxes(); tutorial_step(); fade_ticks++; }
    EXPECT_EQ(fade_ticks, 14);
    EXPECT_EQ(box.alpha, 1.0f);

    int len = (int)strlen(box.text);
    for (int i = 1; i <= len; i++) {
        update_text_boxes();
        tutorial_step();
        ASSERT_EQ(box.chars, i);
    }
    // Long after the text is out, the box stays while the ship is on the node.
    for (int i = 0; i < 200; i++) { update_text_boxes(); tutorial_step(); }
    EXPECT_EQ(box.state, 1);

    ships[0].node = 5;   // leaving the node withdraws keep; the box goes at once
    tutorial_step();
    update_text_boxes();
    EXPECT_EQ(box.state, 2);
    int out_ticks = 0;
    while (box.active) { update_text_boxes(); tutorial_step(); out_ticks++; }
    EXPECT_EQ(out_ticks, 14);
}

TEST_F(TextBoxTest, BoxClosesElevenTicksAfterItsLastCharacterAtTheEarliest)
{
    ships[0].node = 2;
    tutorial_step();
    ships[0].node = -1;   // the ship moves on straight away
    tutorial_step();
    const TextBox &box = text_boxes[2];
    int len = (int)strlen(box.text);
    int tick = 0, last_char_tick = -1, closing_tick = -1;
    while (box.active && tick < 1000) {
        update_text_boxes();
        tutorial_step();
        tick++;
        if (box.chars == len && last_char_tick < 0) last_char_tick = tick;
        if (box.state == 2 && closing_tick < 0) closing_tick = tick;
    }
    EXPECT_EQ(last_char_tick, 14 + len);
    EXPECT_EQ(closing_tick - last_char_tick, 11);
}

TEST_F(TextBoxTest, StandingOnNodeThirteenKeepsSixUnitsOfKindOne)
{
    ships[0].node = 13;
    ships[0].cargo[1] = 0;
    tutorial_step();
    EXPECT_EQ(ships[0].cargo[1], 6);
    ships[0].cargo[1] = 2;   // a drop-off on the node is refilled on the next frame
    tutorial_step();
    EXPECT_EQ(ships[0].cargo[1], 6);
    EXPECT_STREQ(text_boxes[13].text, tutorial_texts[14]);
    ships[0].node = 12;
    ships[0].cargo[1] = 2;
    tutorial_step();
    EXPECT_EQ(ships[0].cargo[1], 2);
}

TEST_F(TextBoxTest, HintsOnlyShowOnThePlayScreenAndHintsPastTheLastTextShowNoBox)
{
    ships[0].node = 0;
    game.screen = SCREEN_SUMMARY;
    tutorial_step();
    EXPECT_EQ(text_boxes[0].active, 0);
    game.screen = SCREEN_PLAY;
    ships[0].node = 25;   // hint 25 would be text 26: there is none
    tutorial_step();
    EXPECT_EQ(text_boxes[25].active, 0);
}

class TextBoxLayoutTest : public WindowTest {};

TEST_F(TextBoxLayoutTest, WordsSplitOnSpacesAndCommasAndWrapAtNineTenths)
{
    reset_screens();
    TextBox box = {};
    box.x = 640.0f; box.y = 170.0f; box.w = 1152.0f; box.h = 225.0f; box.alpha = 1.0f;
    box.text = "Green stations offer basic crew members, for a price.";
    BoxWord words[16];
    int32_t n = layout_text_box(&box, words, 16);
    ASSERT_EQ(n, 9);
    EXPECT_EQ(strncmp(box.text + words[5].start, "members", (size_t)words[5].length), 0);
    EXPECT_EQ(words[5].length, 7);   // the comma is not part of the word
    for (int k = 1; k < n; k++) EXPECT_GT(words[k].x, words[k - 1].x);   // one line

    // A first word wider than the line starts on the second line.
    float size = 3.0f * (float)menu_font.baseSize;
    float lh = MeasureTextEx(menu_font, " ", size, 3.0f).y;
    ASSERT_GT(lh, 0.0f);
    box.w = 100.0f;
    box.text = "Devastators also";
    n = layout_text_box(&box, words, 16);
    ASSERT_EQ(n, 2);
    float top = box.y - box.h / 2.0f;
    float first_line = top + box.h / 2.0f - (3.0f * lh + 0.5f * lh) / 2.0f;   // two breaks
    EXPECT_FLOAT_EQ(words[0].y, first_line + lh * 1.25f);
    EXPECT_FLOAT_EQ(words[1].y, first_line + 2.0f * lh * 1.25f);
}
