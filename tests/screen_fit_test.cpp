// screen_fit_test.cpp -- the window's size on small screens, the letterboxed picture and the mouse mapped back.
#include <gtest/gtest.h>

#include "shell/platform.h"

TEST(ScreenFit, WindowIsThePictureWhenItFitsElseTheLargest5To4ThatDoes)
{
    struct Case { int usable_w, usable_h, w, h; };
    const Case cases[] = {
        { 1280, 1024, 1280, 1024 },   // exactly the picture: the window opens as it always did
        { 2560, 1440, 1280, 1024 },   // larger screens keep the 1280x1024 window
        { 1920, 1080, 1280, 1024 },
        { 1366,  768,  960,  768 },   // a laptop: height decides
        { 1920, 1040, 1280, 1024 },
        { 1920, 1016, 1270, 1016 },   // a panel and a title bar take the bottom rows
        { 1200, 1100, 1200,  960 },   // a narrow screen: width decides
        { 1279, 1024, 1278, 1023 },   // one pixel short: the shape is kept, to within a pixel
        {    2,    2,    5,    4 },   // absurdly small: still a window
    };
    for (const Case &c : cases) {
        int w = 0, h = 0;
        fit_window_size(c.usable_w, c.usable_h, &w, &h);
        EXPECT_EQ(w, c.w) << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(h, c.h) << c.usable_w << "x" << c.usable_h;
        EXPECT_LE(h, c.usable_h > 4 ? c.usable_h : 4);
    }
}

TEST(ScreenFit, PictureIsTheLargestCentred5To4RectangleInTheWindow)
{
    struct Case { int win_w, win_h; Rectangle r; bool whole; };
    const Case cases[] = {
        { 1280, 1024, {   0,   0, 1280, 1024 }, true  },   // no bars, nothing scaled
        { 2560, 2048, {   0,   0, 2560, 2048 }, true  },   // twice the size, texel for texel
        { 2560, 1440, { 380,   0, 1800, 1440 }, false },   // bars left and right
        { 1920, 1080, { 285,   0, 1350, 1080 }, false },
        { 1366,  768, { 203,   0,  960,  768 }, false },
        {  960,  768, {   0,   0,  960,  768 }, false },   // a fitted window: no bars
        { 1280, 1400, {   0, 188, 1280, 1024 }, true  },   // bars above and below
        {    0,    0, {   0,   0, 1280, 1024 }, true  },   // a minimised window maps nothing away
    };
    for (const Case &c : cases) {
        Rectangle r = picture_rect(c.win_w, c.win_h);
        EXPECT_FLOAT_EQ(r.x, c.r.x) << c.win_w << "x" << c.win_h;
        EXPECT_FLOAT_EQ(r.y, c.r.y) << c.win_w << "x" << c.win_h;
        EXPECT_FLOAT_EQ(r.width, c.r.width) << c.win_w << "x" << c.win_h;
        EXPECT_FLOAT_EQ(r.height, c.r.height) << c.win_w << "x" << c.win_h;
        EXPECT_EQ(picture_scale_whole(r), c.whole) << c.win_w << "x" << c.win_h;
    }
}

TEST(ScreenFit, MouseMapsBackToWhatIsDrawnUnderIt)
{
    // START GAME's place on the title, a PASS TIME corner and the picture's corners,
    // taken to the window at several sizes and back.
    const Vector2 spots[] = { { 640, 696 }, { 80, 976 }, { 1200, 976 }, { 0, 0 }, { 1280, 1024 } };
    const int windows[][2] = { { 1280, 1024 }, { 1366, 768 }, { 1920, 1080 }, { 2560, 1440 }, { 2560, 2048 }, { 700, 900 } };
    for (const auto &win : windows) {
        Rectangle r = picture_rect(win[0], win[1]);
        for (const Vector2 &s : spots) {
            Vector2 at = { r.x + s.x * r.width / PICTURE_WIDTH, r.y + s.y * r.height / PICTURE_HEIGHT };
            Vector2 back = window_to_picture(at, r);
            EXPECT_NEAR(back.x, s.x, 1e-3) << win[0] << "x" << win[1];
            EXPECT_NEAR(back.y, s.y, 1e-3) << win[0] << "x" << win[1];
        }
    }
    // At the picture's own size the mapping changes nothing.
    Vector2 same = window_to_picture(Vector2{ 123.5f, 987.25f }, picture_rect(1280, 1024));
    EXPECT_FLOAT_EQ(same.x, 123.5f);
    EXPECT_FLOAT_EQ(same.y, 987.25f);
    // A bar lies outside the picture: left of it maps below x 0, not onto the picture's edge.
    Vector2 bar = window_to_picture(Vector2{ 100.0f, 384.0f }, picture_rect(1366, 768));
    EXPECT_LT(bar.x, 0.0f);
}
