// actor_draw_test.cpp -- what the actor drawing puts on screen: health bars, flicker, hidden actors.
#include <gtest/gtest.h>

#include "actors/actor.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "window_fixture.h"

namespace {

// Checks the actor drawing by its pixels: each test puts one actor in a slot, runs the whole draw
// pass into an off-screen texture, and inspects the image read back. The fixture empties the actor
// pool before and after, so nothing else can colour the picture. Each image returned by draw_pass
// belongs to the test, which must unload it.
const int32_t SLOT = 5;
const int SIZE = 200;

class ActorDrawTest : public WindowTest {
protected:
    void SetUp() override
    {
        target = LoadRenderTexture(SIZE, SIZE);
        Image white = GenImageColor(32, 32, WHITE);
        plain = LoadTextureFromImage(white);
        // The pixels have been uploaded to the texture by now, so the copy in main memory can go.
        UnloadImage(white);
        for (Actor &a : actors) a = Actor{};
    }
    void TearDown() override
    {
        for (Actor &a : actors) a = Actor{};
        UnloadRenderTexture(target);
        UnloadTexture(plain);
        WindowTest::TearDown();
    }

    // An actor standing at (100, 150) with a plain white 32-pixel cell.
    Actor &standing_actor(int32_t draw_type)
    {
        Actor &a = actors[SLOT];
        a.in_use = 1;
        a.shown = 1;
        a.texture = plain;
        a.x = 100.0f;
        a.y = 150.0f;
        a.cell_w = a.cell_h = 32;
        a.scale = 1.0f;
        a.alpha = 1.0f;
        a.tint = WHITE;
        a.draw_type = draw_type;
        return a;
    }

    // Draws the whole actor pass into the test target and reads it back upright.
    Image draw_pass()
    {
        BeginDrawing();
        BeginTextureMode(target);
        ClearBackground(BLACK);
        // The list must be filled before it is sorted, and sorted before draw_actors uses it.
        fill_draw_order();
        sort_draw_order(0, DRAW_ORDER_SIZE - 1);
        draw_actors();
        EndTextureMode();
        EndDrawing();
        Image image = LoadImageFromTexture(target.texture);
        // OpenGL keeps a render texture's rows bottom up; without the flip, the y positions the
        // tests read would be mirrored.
        ImageFlipVertical(&image);
        return image;
    }

    RenderTexture2D target;
    Texture2D plain;
};

int32_t pixels_of(const Image &image, int32_t x, Color c)
{
    int32_t n = 0;
    for (int32_t y = 0; y < image.height; y++) {
        Color p = GetImageColor(image, x, y);
        // Needs an exact colour match and ignores alpha, so blended pixels are not counted.
        if (p.r == c.r && p.g == c.g && p.b == c.b) n++;
    }
    return n;
}

} // namespace

TEST_F(ActorDrawTest, HealthBarGrowsThreePixelsPerStepInItsBandColour)
{
    const Color bands[4] = { { 246, 101, 125, 255 }, { 255, 140, 1, 255 },
                             { 255, 208, 39, 255 },  { 171, 214, 0, 255 } };
    struct Case { int32_t health; int32_t band; int32_t pixels; };
    const Case cases[] = {
        { 100, 3, 30 },   // 10 steps, healthiest colour
        {  45, 1, 12 },   // 4 steps, second colour
        {  20, 0,  6 },
        {   0, 0,  0 },   // no bar
    };
    // Health 45 gives 4 whole steps of 10, so 4 * 3 = 12 pixels in the column. The other three
    // colours must be absent, which shows that the bar has a single colour.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.health);
        Actor &a = standing_actor(9);
        a.texture = tex_crew;
        a.health = c.health;
        Image image = draw_pass();
        EXPECT_EQ(pixels_of(image, 102, bands[c.band]), c.pixels);
        for (int32_t other = 0; other < 4; other++)
            if (other != c.band) EXPECT_EQ(pixels_of(image, 102, bands[other]), 0);
        UnloadImage(image);
    }
}

TEST_F(ActorDrawTest, FlickeringActorTakesANewOpacityEachFrameWithinItsBand)
{
    Actor &a = standing_actor(0);
    a.flicker = 1;
    int32_t lowest = 255, highest = 0;
    for (int frame = 0; frame < 12; frame++) {
        Image image = draw_pass();
        // y is the bottom of the cell, so the centre of a 32-pixel cell is at 150 - 16 = 134.
        // White over black makes the red value the opacity times 255.
        Color p = GetImageColor(image, 100, 134);   // centre of the cell, drawn over black
        UnloadImage(image);
        lowest = p.r < lowest ? p.r : lowest;
        highest = p.r > highest ? p.r : highest;
    }
    EXPECT_GE(lowest, 62);      // 0.25 of 255, less rounding
    EXPECT_LE(highest, 192);    // 0.749 of 255, plus rounding
    EXPECT_GT(highest - lowest, 10) << "the opacity changes from frame to frame";
}

TEST_F(ActorDrawTest, HiddenActorsAreListedButNeverDrawn)
{
    Actor &a = standing_actor(0);
    a.shown = 0;
    Image image = draw_pass();
    EXPECT_EQ(draw_order[DRAW_ORDER_SIZE - 1].actor, SLOT) << "listed and sorted last";
    Color p = GetImageColor(image, 100, 134);
    EXPECT_EQ(p.r + p.g + p.b, 0);
    UnloadImage(image);

    // The same actor must show up once the flag is set, which proves that the black pixel came
    // from shown and not from a wrong position.
    a.shown = 1;
    image = draw_pass();
    p = GetImageColor(image, 100, 134);
    EXPECT_EQ(p.r, 255);
    UnloadImage(image);
}
