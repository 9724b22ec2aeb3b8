// one_pixel_fill.h -- frames drawn in full, filled in one pixel, for tests that read the game's state.
#pragma once

#include <stdlib.h>

#include "rlgl.h"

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
