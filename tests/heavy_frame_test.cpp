// heavy_frame_test.cpp -- the busiest map frame: the fill and draw-call savings leave its picture as it was.
#include <gtest/gtest.h>

#include "../tools/frame_bench/busy_map.h"
#include "shell/game_state.h"
#include "window_fixture.h"

#include "rlgl.h"   // Required for: rlDrawRenderBatchActive()

extern "C" void *glfwGetProcAddress(const char *name);

namespace {

class HeavyFrameTest : public WindowTest {
protected:
    void TearDown() override
    {
        lean_drawing = true;
        WindowTest::TearDown();
    }
};

// Fragments a frame rasterizes, counted by an occlusion query; -1 without one,
// with the entry point that is missing in `missing`.
long frame_fill(const char **missing)
{
    typedef void (*GenQueries)(int, unsigned *);
    typedef void (*Query)(unsigned, unsigned);
    typedef void (*EndQuery)(unsigned);
    typedef void (*QueryResult)(unsigned, unsigned, unsigned *);
    const char *const names[4] = { "glGenQueries", "glBeginQuery", "glEndQuery", "glGetQueryObjectuiv" };
    void *entry[4];
    for (int k = 0; k < 4; k++) {
        entry[k] = glfwGetProcAddress(names[k]);
        if (entry[k] == nullptr) {
            *missing = names[k];
            return -1;
        }
    }
    auto gen = (GenQueries)entry[0];
    auto begin = (Query)entry[1];
    auto end = (EndQuery)entry[2];
    auto result = (QueryResult)entry[3];
    static unsigned id = 0;
    if (id == 0) gen(1, &id);
    const unsigned SAMPLES_PASSED = 0x8914, QUERY_RESULT = 0x8866;
    rlDrawRenderBatchActive();
    begin(SAMPLES_PASSED, id);
    draw_frame();
    rlDrawRenderBatchActive();
    end(SAMPLES_PASSED);
    unsigned n = 0;
    result(id, QUERY_RESULT, &n);
    return (long)n;
}

// The composed picture (before the CRT copy) of one frame; flickering actors
// draw from the generator, so it starts from the same seed each time.
Image scene_picture()
{
    seed_random(1234);
    draw_frame();
    return LoadImageFromTexture(scene_target.texture);
}

TEST_F(HeavyFrameTest, FillSavingsLeaveTheBusiestMapPixelForPixelAsItWas)
{
    build_busy_map(100, true, true, nullptr);
    set_input_script(busy_input_at_60, nullptr);
    // Every third star flares, as a pulse ring passing through the view leaves them.
    for (int32_t layer = 0; layer < STAR_LAYERS; layer++)
        for (int32_t j = 0; j < STARS_PER_LAYER; j++) stars[layer][j].glow = j % 3 == 0 ? 0.99f - 0.001f * (float)(j % 97) : 0.0f;

    // The view at rest, zoomed out to the world's corner, and zoomed in off the
    // pixel grid: the composed background is sampled at other scales and phases.
    struct View { float zoom; Vector2 target; };
    const View views[] = {
        { 1.0f, camera.target },
        { 0.5f, Vector2{ 0.0f, 0.0f } },
        { 1.7f, Vector2{ camera.target.x + 13.37f, camera.target.y - 7.81f } },
    };
    for (const View &view : views) {
        SCOPED_TRACE(testing::Message() << "zoom " << view.zoom << " at " << view.target.x << ", " << view.target.y);
        camera.zoom = view.zoom;
        camera.target = view.target;

        const char *missing = nullptr;
        lean_drawing = false;
        long plain_fill = frame_fill(&missing);
        // The fill is counted by an occlusion query, core in the desktop GL the game
        // asks for: without one the saving would go unseen, a failure, not a pass.
        // GLX hands out an entry point even for a name it lacks: a query that
        // counts nothing fails the lean frame's check below.
        ASSERT_EQ(missing, nullptr) << "no occlusion query to count the fill: " << (missing ? missing : "")
                                    << " is missing";
        Image plain = scene_picture();
        int32_t plain_passes = actor_passes;
        lean_drawing = true;
        long lean_fill = frame_fill(&missing);
        Image lean = scene_picture();
        int32_t lean_passes = actor_passes;

        // The savings are really in play: one full picture less to fill, and
        // the sparks and glows in a few passes instead of one per run of them.
        EXPECT_GE(lean_fill, 1280L * 1024L) << "the lean frame filled less than one whole picture";
        EXPECT_EQ(plain_fill - lean_fill, 1280L * 1024L);
        EXPECT_LT(lean_passes * 3, plain_passes) << lean_passes << " passes, were " << plain_passes;

        ASSERT_EQ(plain.width, lean.width);
        ASSERT_EQ(plain.height, lean.height);
        const unsigned char *a = (const unsigned char *)plain.data, *b = (const unsigned char *)lean.data;
        long differing = 0, first = -1, lit = 0;
        for (long i = 0; i < (long)plain.width * plain.height; i++) {
            bool same = a[4 * i] == b[4 * i] && a[4 * i + 1] == b[4 * i + 1] && a[4 * i + 2] == b[4 * i + 2] &&
                        a[4 * i + 3] == b[4 * i + 3];
            if (!same && first < 0) first = i;
            differing += same ? 0 : 1;
            lit += a[4 * i] + a[4 * i + 1] + a[4 * i + 2] > 300 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "first at x " << first % plain.width << ", row " << first / plain.width
                                << " (from the bottom): " << (int)a[4 * first] << "," << (int)a[4 * first + 1] << ","
                                << (int)a[4 * first + 2] << "," << (int)a[4 * first + 3] << " became "
                                << (int)b[4 * first] << "," << (int)b[4 * first + 1] << "," << (int)b[4 * first + 2]
                                << "," << (int)b[4 * first + 3];
        // A scene worth comparing: bright stars, sparks, the fire and the HUD's text on the nebula.
        EXPECT_GT(lit, 2000) << "the frame drew next to nothing bright";
        UnloadImage(plain);
        UnloadImage(lean);
    }
}

}  // namespace
