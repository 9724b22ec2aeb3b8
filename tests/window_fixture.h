// window_fixture.h -- tests that need the real game window, started once per process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/game_state.h"
#include "shell/platform.h"

#include "rlgl.h"

// Opens the window, audio, log and every asset exactly as the game does.
inline void start_game_once()
{
    static bool started = false;
    if (started) return;
    started = true;
    startup();
}

// For tests of the game's rules rather than its pixels: every draw call of every
// frame still runs, but the rasterizer fills one pixel. In software GL the fill of
// the full-screen layers is nearly all of a frame's cost. ZV_TEST_FULL_FILL=1 keeps
// the whole picture, to watch such a test on a real display.
inline void fill_one_pixel(bool on)
{
    if (on && getenv("ZV_TEST_FULL_FILL") != nullptr) return;
    rlDrawRenderBatchActive();
    if (on) {
        rlEnableScissorTest();
        rlScissor(0, 0, 1, 1);
    } else {
        rlDisableScissorTest();
    }
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { start_game_once(); }
    void TearDown() override { set_input_script(nullptr, nullptr); }
};
